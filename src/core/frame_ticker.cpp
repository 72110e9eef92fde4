#include "core/frame_ticker.h"

#include <QPointer>

FrameTicker *FrameTicker::Instance()
{
    static FrameTicker *ticker = new FrameTicker();
    return ticker;
}

quint64 FrameTicker::add(QObject *ctx, std::function<void(double)> fn)
{
    const quint64 id = _next_id++;
    _entries.push_back(Entry{id, ctx, std::move(fn)});
    return id;
}

void FrameTicker::remove(quint64 id)
{
    for (auto it = _entries.begin(); it != _entries.end(); ++it) {
        if (it->id == id) {
            _entries.erase(it);
            return;
        }
    }
}

void FrameTicker::tick(double delta)
{
    // Work on a copy: a callback may add or remove entries.
    const auto entries = _entries;
    for (const auto &e : entries) {
        if (!e.ctx) {
            remove(e.id);
            continue;
        }
        e.fn(delta);
    }
    emit ticked(delta);
}

void FrameTicker::start_timer(int interval_ms)
{
    _timer.setTimerType(Qt::PreciseTimer);
    _timer.setInterval(interval_ms);
    QObject::disconnect(&_timer, nullptr, this, nullptr);
    connect(&_timer, &QTimer::timeout, this, [this] {
        const double delta = _elapsed.isValid() ? double(_elapsed.restart()) / 1000.0 : 0.0;
        tick(delta);
    });
    _elapsed.start();
    _timer.start();
}

void FrameTicker::stop_timer()
{
    _timer.stop();
}
