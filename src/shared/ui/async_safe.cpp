/*
 * Runs a callable as a coroutine and, when it can't be called, reports that to the log, then to
 * on_error, then to the process-wide alert.
 */
#include "shared/ui/async_safe.h"

#include "shared/ui/callable.h"

#include <QQmlEngine>
#include <memory>

namespace {

AsyncSafe::Alert &alert_sink()
{
    static AsyncSafe::Alert alert;
    return alert;
}

void report(const QString &title, const QString &message, Callable *on_error)
{
    qCritical("[AsyncSafe] %s: %s", qPrintable(title), qPrintable(message));
    if (on_error && on_error->valid())
        on_error->call({message});
    // Empty until set_alert() is called, and calling an empty std::function would throw.
    if (alert_sink())
        alert_sink()(title, message);
}

} // namespace

void AsyncSafe::set_alert(Alert alert)
{
    alert_sink() = std::move(alert);
}

// The arguments are taken by value because references could dangle once the coroutine suspends and
// the caller goes on.
QCoro::Task<> AsyncSafe::run(QVariant work, QVariant on_error, QString error_title)
{
    // Holds the callables for as long as the flow runs.
    auto owner = std::make_unique<QObject>();
    Callable *w = Callable::from_variant(work, owner.get());
    if (w && w->valid()) {
        co_await w->call_async();
        co_return;
    }
    qCritical("[AsyncSafe] %s: work callable is invalid", qPrintable(error_title));
    report(error_title, QString(), Callable::from_variant(on_error, owner.get()));
}

void AsyncSafeQml::run(const QVariant &work, const QVariant &on_error, const QString &error_title)
{
    // The returned task is dropped: QML gets control back at the first suspension and the flow
    // goes on by itself.
    AsyncSafe::run(work, on_error, error_title);
}
