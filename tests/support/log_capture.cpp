/*
 * Installs one process-wide Qt message handler that appends each message to a shared list, which
 * captures read as copies. Captures may nest, but constructing or clearing one empties the list
 * for the others too.
 */
#include "support/log_capture.h"

#include "core/clock.h"

#include <QMutex>

namespace {
QMutex mutex;
QVector<LogCapture::Line> captured;
QtMessageHandler previous = nullptr;
int active = 0;

void handler(QtMsgType type, const QMessageLogContext &ctx, const QString &msg)
{
    {
        QMutexLocker lock(&mutex);
        captured.push_back({type, msg, Clock::monotonic_sec()});
    }
    // Forwarding happens after the lock is released, so the mutex covers just the append.
    if (previous)
        previous(type, ctx, msg);
}
} // namespace

LogCapture::LogCapture()
{
    QMutexLocker lock(&mutex);
    // Only the outermost capture installs the handler. A second install would return handler
    // itself as previous, and forwarding would then call itself without end.
    if (active++ == 0)
        previous = qInstallMessageHandler(handler);
    captured.clear();
}

LogCapture::~LogCapture()
{
    QMutexLocker lock(&mutex);
    if (--active == 0)
        qInstallMessageHandler(previous);
}

QVector<LogCapture::Line> LogCapture::lines() const
{
    QMutexLocker lock(&mutex);
    return captured;
}

QStringList LogCapture::texts(QtMsgType type) const
{
    QStringList out;
    for (const auto &l : lines())
        if (l.type == type)
            out << l.text;
    return out;
}

QVector<LogCapture::Line> LogCapture::matching(const QString &prefix) const
{
    QVector<Line> out;
    for (const auto &l : lines())
        if (l.text.startsWith(prefix))
            out << l;
    return out;
}

int LogCapture::count(const QString &text) const
{
    int n = 0;
    for (const auto &l : lines())
        n += l.text == text ? 1 : 0;
    return n;
}

void LogCapture::clear()
{
    QMutexLocker lock(&mutex);
    captured.clear();
}
