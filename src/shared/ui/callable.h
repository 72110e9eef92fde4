#pragma once

#include <QJSValue>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>

#include <QCoro/QCoroTask>

class QJSEngine;

// A callback that crosses into scenes: made in C++ from a function (optionally tied to a
// context object, after whose end it is no longer valid) or from a JS function, and
// called by C++ or QML (`cb.call([args])`, `cb.valid()`).
class Callable : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Callables are made by code")
public:
    using Fn = std::function<QVariant(const QVariantList &)>;
    using AsyncFn = std::function<QCoro::Task<QVariant>(QVariantList)>;

    // Each returns a QVariant holding the new Callable (unparented until someone adopts it).
    static QVariant of(std::function<void()> fn, QObject *ctx = nullptr);
    static QVariant of_args(Fn fn, QObject *ctx = nullptr);
    static QVariant of_async(AsyncFn fn, QObject *ctx = nullptr);

    // A Callable held in `v`, or one made from a JS function in `v` (then owned by `owner`).
    // Null for anything else.
    static Callable *from_variant(const QVariant &v, QObject *owner, QJSEngine *engine = nullptr);
    // True when `v` holds a callable that can be called now.
    static bool is_valid(const QVariant &v);

    Q_INVOKABLE bool valid() const;
    Q_INVOKABLE QVariant call(const QVariantList &args = {});
    // Awaits an asynchronous function; a plain one is just called.
    QCoro::Task<QVariant> call_async(QVariantList args = {});

private:
    explicit Callable(QObject *parent = nullptr);

    Fn _fn;
    AsyncFn _async;
    QJSValue _js;
    QJSEngine *_engine = nullptr;
    QPointer<QObject> _ctx;
    bool _has_ctx = false;
};
