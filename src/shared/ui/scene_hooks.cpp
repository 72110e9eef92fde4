/*
 * Calls optional methods by name through Qt's meta-object system. call() picks one with
 * find_method(), fills the raw argument array and returns std::nullopt when no method fits or an
 * argument will not convert; a void method gives an engaged but invalid QVariant. has() ignores
 * parameter counts, so it can be true where call() finds nothing.
 */
#include "shared/ui/scene_hooks.h"

#include <QMetaMethod>
#include <QMetaObject>
#include <vector>

namespace SceneHooks {

namespace {

// The most derived method of that name taking at most `max_args` parameters, preferring
// the one with the most parameters.
int find_method(const QObject *obj, const char *name, int max_args)
{
    if (!obj)
        return -1;
    const QMetaObject *mo = obj->metaObject();
    const QByteArray wanted(name);
    int best = -1;
    int best_count = -1;
    // Derived methods have the higher indices, so counting down with a strict > lets them win a
    // tie.
    for (int i = mo->methodCount() - 1; i >= 0; --i) {
        const QMetaMethod m = mo->method(i);
        if (m.methodType() != QMetaMethod::Method && m.methodType() != QMetaMethod::Slot)
            continue;
        if (m.name() != wanted)
            continue;
        const int n = m.parameterCount();
        if (max_args >= 0 && n > max_args)
            continue;
        if (n > best_count) {
            best = i;
            best_count = n;
        }
    }
    return best;
}

} // namespace

bool has(const QObject *obj, const char *name)
{
    return find_method(obj, name, -1) >= 0;
}

std::optional<QVariant> call(QObject *obj, const char *name, const QVariantList &args)
{
    const int index = find_method(obj, name, int(args.size()));
    if (index < 0)
        return std::nullopt;
    const QMetaMethod m = obj->metaObject()->method(index);
    const int n = m.parameterCount();

    std::vector<QVariant> values;
    // argv points into these elements, so the vector must not reallocate while it fills.
    values.reserve(size_t(n));
    std::vector<void *> argv(size_t(n) + 1, nullptr);
    for (int i = 0; i < n; ++i) {
        const QMetaType type = m.parameterMetaType(i);
        if (type.id() == QMetaType::QVariant) {
            values.push_back(args.at(i));
            argv[size_t(i) + 1] = &values.back();
            continue;
        }
        QVariant v = args.at(i);
        if (v.metaType() != type) {
            // A null argument becomes the type's default value: 0.0 for a double parameter.
            if (!v.isValid() || v.isNull())
                v = QVariant(type);
            else if (!v.convert(type))
                return std::nullopt;
        }
        values.push_back(v);
        argv[size_t(i) + 1] = values.back().data();
    }

    QVariant result;
    const QMetaType rtype = m.returnMetaType();
    if (rtype.id() == QMetaType::QVariant) {
        // Slot 0 receives the return value; it stays null for a void method.
        argv[0] = &result;
    } else if (rtype.isValid() && rtype.id() != QMetaType::Void) {
        result = QVariant(rtype);
        argv[0] = result.data();
    }
    QMetaObject::metacall(obj, QMetaObject::InvokeMetaMethod, m.methodIndex(), argv.data());
    return result;
}

} // namespace SceneHooks
