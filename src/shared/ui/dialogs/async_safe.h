#pragma once

#include "shared/ui/dialogs/dialog_texts.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

// Starts an asynchronous flow from a button handler and waits for it to end. A flow
// that cannot be called is not a silent no-op: it is logged, on_error is called and
// an alert is shown.
class AsyncSafe
{
public:
    // work, on_error: callables (Callable::of / of_async, or JS functions).
    static QCoro::Task<> run(QVariant work, QVariant on_error = QVariant(),
                             QString error_title = DialogTexts::ERROR_TITLE);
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
                         const QString &error_title = DialogTexts::ERROR_TITLE);
};
