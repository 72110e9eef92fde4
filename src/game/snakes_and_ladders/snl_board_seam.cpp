#include "game/snakes_and_ladders/snl_board_seam.h"

#include "core/log.h"
#include "shared/ui/scene_hooks.h"

#include <QJSValue>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSet>

namespace {

class SnlRelay : public QObject
{
    Q_OBJECT
public:
    SnlRelay(QObject *ctx, std::function<void(const QVariant &)> fn) : QObject(ctx), _fn(std::move(fn)) {}
public slots:
    void none() { _fn(QVariant()); }
    void whole(int v) { _fn(v); }
    void real(double v) { _fn(v); }
    // A value from a QML signal arrives wrapped in a JS value.
    void variant(const QVariant &v) { _fn(v.metaType() == QMetaType::fromType<QJSValue>() ? v.value<QJSValue>().toVariant() : v); }
    void list(const QVariantList &v) { _fn(v); }
    void text(const QString &v) { _fn(v); }
private:
    std::function<void(const QVariant &)> _fn;
};

} // namespace

namespace SnlCall {

bool has(const QObject *o, const char *name)
{
    return o && SceneHooks::has(o, name);
}

bool call(QObject *o, const char *name, const QVariantList &args, QVariant *result)
{
    if (!o)
        return false;
    const std::optional<QVariant> r = SceneHooks::call(o, name, args);
    if (r && result)
        *result = *r;
    return r.has_value();
}

QVariant get(const QObject *o, const char *property)
{
    return o ? o->property(property) : QVariant();
}

bool set(QObject *o, const char *property, const QVariant &value)
{
    // The seam writes a setting of a board piece it is handed, whichever skin the piece is.
    return o && o->metaObject()->indexOfProperty(property) >= 0 && o->setProperty(property, value);
}

QMetaObject::Connection connect(QObject *sender, const char *signal_name, QObject *ctx,
                                std::function<void(const QVariant &)> fn)
{
    if (!sender || !ctx)
        return {};
    const QMetaObject *mo = sender->metaObject();
    QMetaMethod sig;
    for (int i = 0; i < mo->methodCount(); ++i) {
        const QMetaMethod m = mo->method(i);
        if (m.methodType() == QMetaMethod::Signal && m.name() == signal_name) {
            sig = m;
            break;
        }
    }
    if (!sig.isValid())
        return {};
    auto *relay = new SnlRelay(ctx, std::move(fn));
    const char *slot = "none()";
    if (sig.parameterCount() > 0) {
        switch (sig.parameterMetaType(0).id()) {
        case QMetaType::Int: slot = "whole(int)"; break;
        case QMetaType::Double: slot = "real(double)"; break;
        case QMetaType::QVariant: slot = "variant(QVariant)"; break;
        case QMetaType::QVariantList: slot = "list(QVariantList)"; break;
        case QMetaType::QString: slot = "text(QString)"; break;
        default: break;
        }
    }
    const QMetaMethod target = relay->metaObject()->method(relay->metaObject()->indexOfSlot(slot));
    auto c = QObject::connect(sender, sig, relay, target);
    // The relay goes with the connection's sender too.
    QObject::connect(sender, &QObject::destroyed, relay, &QObject::deleteLater);
    return c;
}

QQuickItem *make(QQuickItem *parent, const QString &module, const QString &type)
{
    static QSet<QString> warned;
    QQmlEngine *engine = parent ? qmlEngine(parent) : nullptr;
    if (!engine) {
        if (!warned.contains(type)) {
            warned.insert(type);
            Log::warn(QStringLiteral("[SNL] cannot make {Type}: no QML engine"), {{"Type", type}});
        }
        return nullptr;
    }
    QQmlComponent c(engine);
    c.setData(QStringLiteral("import %1\n%2 {}\n").arg(module, type).toUtf8(),
              QUrl(QStringLiteral("qrc:/snl_make/%1.qml").arg(type)));
    QObject *o = c.isReady() ? c.beginCreate(qmlContext(parent) ? qmlContext(parent) : engine->rootContext()) : nullptr;
    auto *item = qobject_cast<QQuickItem *>(o);
    if (!item) {
        delete o;
        if (!warned.contains(type)) {
            warned.insert(type);
            Log::warn(QStringLiteral("[SNL] cannot make {Type}: {Error}"), {{"Type", type}, {"Error", c.errorString().trimmed()}});
        }
        return nullptr;
    }
    item->setParentItem(parent);
    item->setParent(parent);
    c.completeCreate();
    return item;
}

} // namespace SnlCall

#include "snl_board_seam.moc"
