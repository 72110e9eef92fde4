/*
 * Wraps a C++ function, an asynchronous C++ function or a JS function in one QObject that can
 * travel through a QVariant. Each object has one of the three slots filled, and a call checks
 * validity first and then uses that slot. Objects made from C++ functions start without a parent;
 * from_variant unwraps them and can give them one.
 */
#include "shared/ui/callable.h"

#include <QJSEngine>

Callable::Callable(QObject *parent) : QObject(parent) {}

QVariant Callable::of(std::function<void()> fn, QObject *ctx)
{
    // Checked before wrapping: the lambda below is never empty, so of_args could not notice an
    // empty fn and the later call would throw.
    if (!fn)
        return {};
    return of_args([fn = std::move(fn)](const QVariantList &) {
        fn();
        return QVariant();
    }, ctx);
}

QVariant Callable::of_args(Fn fn, QObject *ctx)
{
    if (!fn)
        return {};
    auto *c = new Callable();
    c->_fn = std::move(fn);
    c->_ctx = ctx;
    // _ctx is null both when no context was given and when the context has died; this flag tells
    // the two apart for valid().
    c->_has_ctx = ctx != nullptr;
    return QVariant::fromValue(c);
}

QVariant Callable::of_async(AsyncFn fn, QObject *ctx)
{
    if (!fn)
        return {};
    auto *c = new Callable();
    c->_async = std::move(fn);
    c->_ctx = ctx;
    c->_has_ctx = ctx != nullptr;
    return QVariant::fromValue(c);
}

Callable *Callable::from_variant(const QVariant &v, QObject *owner, QJSEngine *engine)
{
    if (!v.isValid())
        return nullptr;
    if (v.canConvert<QObject *>()) {
        if (auto *c = qobject_cast<Callable *>(v.value<QObject *>())) {
            // The first owner wins: a Callable that already has a parent keeps it, so its life
            // ends with that parent and not with a later owner.
            if (owner && !c->parent())
                c->setParent(owner);
            return c;
        }
    }
    if (v.metaType() == QMetaType::fromType<QJSValue>()) {
        const QJSValue js = v.value<QJSValue>();
        if (js.isCallable()) {
            auto *c = new Callable(owner);
            c->_js = js;
            c->_engine = engine;
            return c;
        }
        // A Callable passed through JS arrives as a wrapped QObject.
        if (js.isQObject()) {
            if (auto *c = qobject_cast<Callable *>(js.toQObject())) {
                if (owner && !c->parent())
                    c->setParent(owner);
                return c;
            }
        }
    }
    return nullptr;
}

bool Callable::is_valid(const QVariant &v)
{
    if (v.canConvert<QObject *>()) {
        if (auto *c = qobject_cast<Callable *>(v.value<QObject *>()))
            return c->valid();
    }
    if (v.metaType() == QMetaType::fromType<QJSValue>())
        return v.value<QJSValue>().isCallable();
    return false;
}

bool Callable::valid() const
{
    if (_has_ctx && !_ctx)
        return false;
    return bool(_fn) || bool(_async) || _js.isCallable();
}

QVariant Callable::call(const QVariantList &args)
{
    if (!valid())
        return {};
    if (_fn)
        return _fn(args);
    if (_async) {
        // Started and left to run; its result is not waited for here.
        _async(args);
        return {};
    }
    QJSValueList js_args;
    // Without an engine the arguments reach JS as text: the number 5 arrives as the string "5".
    for (const QVariant &a : args)
        js_args << (_engine ? _engine->toScriptValue(a) : QJSValue(a.toString()));
    QJSValue result = _js.call(js_args);
    return result.toVariant();
}

QCoro::Task<QVariant> Callable::call_async(QVariantList args)
{
    if (!valid())
        co_return QVariant();
    if (_async) {
        AsyncFn fn = _async; // the callable may go while we wait
        QVariant result = co_await fn(std::move(args));
        co_return result;
    }
    co_return call(args);
}
