/*
 * Finds a method by name in an object's meta-object and calls it with a list of QVariants. call
 * first picks an overload through find, then converts all arguments, and only then takes pointers
 * to them for the invocation. Only methods known to Qt's meta-object system, such as slots,
 * signals and Q_INVOKABLE ones, can be reached.
 */
#include "game/ludo/ludo_calls.h"

#include <QMetaMethod>

namespace LudoCalls {

namespace {
// Searches from the highest index down, so methods of the most derived class come before inherited
// ones. An exact arity wins; otherwise the first method met that takes more arguments is used. A
// negative arity accepts any overload.
int find(const QObject *obj, const char *method, int arity)
{
    const QMetaObject *mo = obj->metaObject();
    int any = -1;
    for (int i = mo->methodCount() - 1; i >= 0; --i) {
        const QMetaMethod m = mo->method(i);
        if (m.name() != method)
            continue;
        if (arity < 0 || m.parameterCount() == arity)
            return i;
        if (any < 0 && m.parameterCount() > arity)
            any = i;
    }
    return arity < 0 ? -1 : any;
}
} // namespace

bool has(const QObject *obj, const char *method) { return obj && find(obj, method, -1) >= 0; }

QVariant call(QObject *obj, const char *method, const QVariantList &args)
{
    if (!obj)
        return {};
    const int index = find(obj, method, int(args.size()));
    if (index < 0)
        return {};
    const QMetaMethod m = obj->metaObject()->method(index);
    // QMetaMethod::invoke takes at most ten arguments here, which is also the size of the array
    // below.
    if (m.parameterCount() > 10 || m.parameterCount() < args.size())
        return {};
    // Arguments converted to the parameter types; defaults of trailing parameters are not
    // reachable through the meta-object, so a shorter list only matches an exact arity.
    QVariantList converted;
    for (int i = 0; i < m.parameterCount(); ++i) {
        QVariant v = i < args.size() ? args[i] : QVariant();
        const QMetaType type = m.parameterMetaType(i);
        if (type.id() != QMetaType::QVariant && v.metaType() != type) {
            // A missing or invalid argument becomes a default-constructed value of the parameter's
            // type, such as 0 for an int. One that can't be converted cancels the call.
            if (!v.isValid())
                v = QVariant(type);
            else if (!v.convert(type))
                return {};
        }
        converted.append(v);
    }
    // These hold bare pointers into converted, so the list must be complete and stay unchanged
    // until invoke returns.
    QGenericArgument a[10];
    for (int i = 0; i < converted.size(); ++i) {
        if (m.parameterMetaType(i).id() == QMetaType::QVariant)
            a[i] = QGenericArgument("QVariant", &converted[i]);
        else
            a[i] = QGenericArgument(converted[i].typeName(), converted[i].constData());
    }
    const QMetaType rt = m.returnMetaType();
    const bool returns_variant = rt.id() == QMetaType::QVariant;
    const bool returns = rt.isValid() && rt.id() != QMetaType::Void && rt.id() != QMetaType::UnknownType;
    // Built with the return type up front, because invoke writes the result straight into this
    // storage.
    QVariant result = returns && !returns_variant ? QVariant(rt) : QVariant();
    QGenericReturnArgument ret;
    if (returns_variant)
        ret = QGenericReturnArgument("QVariant", &result);
    else if (returns)
        ret = QGenericReturnArgument(result.typeName(), result.data());
    const bool ok = m.invoke(obj, Qt::DirectConnection, ret, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9]);
    if (!ok)
        return {};
    // A void method gives true, so the caller can tell a call that ran from one that was skipped.
    return returns ? result : QVariant(true);
}

} // namespace LudoCalls
