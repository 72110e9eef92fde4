#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <functional>

#include <QCoro/QCoroTask>

// Starts an asynchronous flow from a button handler and waits for it to end. A flow
// that cannot be called is not a silent no-op: it is logged, on_error is called and
// an alert is shown (through the alert the dialog service sets while it runs).
class AsyncSafe
{
public:
    static inline const QString ERROR_TITLE = QStringLiteral("خطا");

    using Alert = std::function<void(const QString &title, const QString &message)>;

    // work, on_error: callables (Callable::of / of_async, or JS functions).
    static QCoro::Task<> run(QVariant work, QVariant on_error = QVariant(), QString error_title = ERROR_TITLE);

    // Where the alert of a flow that cannot run goes; none until the dialog service starts.
    static void set_alert(Alert alert);
};

// AsyncSafe for QML: AsyncSafe.run(function() { ... }).
class AsyncSafeQml : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(AsyncSafe)
    QML_SINGLETON
public:
    explicit AsyncSafeQml(QObject *parent = nullptr) : QObject(parent) {}
    Q_INVOKABLE void run(const QVariant &work, const QVariant &on_error = QVariant(),
                         const QString &error_title = AsyncSafe::ERROR_TITLE);
};
