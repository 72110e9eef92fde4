#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <vector>

// Drives everything that runs "every frame". In the app a timer calls tick() with the
// real frame time; tests call tick(delta) by hand.
class FrameTicker : public QObject
{
    Q_OBJECT
public:
    static FrameTicker *Instance();

    // Registers a per-frame callback owned by ctx (required); it stops once ctx is destroyed.
    // Returns an id for remove().
    quint64 add(QObject *ctx, std::function<void(double)> fn);
    void remove(quint64 id);

    // Runs one frame of `delta` seconds.
    void tick(double delta);

    // Starts the frame timer (about 60 frames a second).
    void start_timer(int interval_ms = 16);
    void stop_timer();

signals:
    void ticked(double delta);

private:
    struct Entry
    {
        quint64 id;
        QPointer<QObject> ctx;
        std::function<void(double)> fn;
    };
    std::vector<Entry> _entries;
    quint64 _next_id = 1;
    QTimer _timer;
    QElapsedTimer _elapsed;
};
