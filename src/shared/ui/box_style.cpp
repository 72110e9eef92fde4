/*
 * Builds box styles from JSON and works out how far their shadows reach. load reads a file and
 * passes the bytes to from_json, which fills a new BoxStyle through parse_color and read_sides. An
 * unreadable file or a document that is not an object gives null, while an unknown colour costs a
 * warning and takes its fallback.
 */
#include "shared/ui/box_style.h"

#include "shared/ui/design.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlEngine>

namespace {

// Shared styles outlive every engine: they belong to the application, never to QML.
QObject *style_owner()
{
    // Made on the first call and destroyed at program exit, when it deletes the styles parented to
    // it.
    static QObject owner;
    return &owner;
}

// One number sets the four sides, and four numbers are left, top, right, bottom. [12, 6] gives 12,
// 6, 12, 6. Any other length, or a missing value, gives zero margins.
QMarginsF read_sides(const QJsonValue &v)
{
    if (v.isDouble())
        return QMarginsF(v.toDouble(), v.toDouble(), v.toDouble(), v.toDouble());
    const QJsonArray a = v.toArray();
    if (a.size() == 4)
        return QMarginsF(a[0].toDouble(), a[1].toDouble(), a[2].toDouble(), a[3].toDouble());
    if (a.size() == 2) // horizontal, vertical
        return QMarginsF(a[0].toDouble(), a[1].toDouble(), a[0].toDouble(), a[1].toDouble());
    return {};
}

} // namespace

// Takes #rrggbb, #rrggbbaa, a design token, or token@alpha; failure is an invalid colour.
QColor BoxStyle::parse_color(const QString &text)
{
    const QString t = text.trimmed();
    if (t.startsWith(u'#')) {
        const QString hex = t.mid(1);
        bool ok = false;
        const uint v = hex.toUInt(&ok, 16);
        if (!ok)
            return {};
        if (hex.size() == 6)
            return QColor::fromRgb((v >> 16) & 0xff, (v >> 8) & 0xff, v & 0xff);
        // Alpha comes last here, whereas Qt's own eight-digit form puts it first: #ff000080 is red
        // with alpha 128.
        if (hex.size() == 8)
            return QColor::fromRgb((v >> 24) & 0xff, (v >> 16) & 0xff, (v >> 8) & 0xff, v & 0xff);
        return {};
    }
    const int at = t.indexOf(u'@');
    QColor c = Design::token(at >= 0 ? t.left(at) : t);
    if (c.isValid() && at >= 0) {
        bool ok = false;
        const double alpha = t.mid(at + 1).toDouble(&ok);
        if (!ok)
            return {};
        // Multiplies the token's own alpha: 0.8 with @0.5 gives 0.4.
        c.setAlphaF(float(c.alphaF() * alpha));
    }
    return c;
}

BoxStyle *BoxStyle::from_json(const QByteArray &json, const QString &name, QString *error)
{
    QJsonParseError perr{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &perr);
    // Valid JSON with an array at the top is refused too, with the text "not an object".
    if (!doc.isObject()) {
        if (error)
            *error = perr.error != QJsonParseError::NoError ? perr.errorString() : QStringLiteral("not an object");
        return nullptr;
    }
    const QJsonObject o = doc.object();
    auto *s = new BoxStyle(style_owner());
    QQmlEngine::setObjectOwnership(s, QQmlEngine::CppOwnership);
    s->_name = name;
    auto color = [&](const char *key, QColor fallback) {
        const QJsonValue v = o.value(QLatin1String(key));
        // A missing or non-string value takes the fallback silently; a string that does not parse
        // also warns.
        if (!v.isString())
            return fallback;
        const QColor c = parse_color(v.toString());
        if (!c.isValid())
            qWarning().noquote() << QStringLiteral("BoxStyle: %1: unknown colour %2 for %3").arg(name, v.toString(), QLatin1String(key));
        return c.isValid() ? c : fallback;
    };
    s->_fill = color("fill", Qt::transparent);
    // Stays invalid when absent, which tells BoxPanel::paint_style to use a flat fill instead of a
    // gradient.
    s->_fill_top = color("fill_top", QColor());
    s->_draw_center = o.value(QLatin1String("draw_center")).toBool(true);
    s->_border = color("border", Qt::transparent);
    s->_border_width = read_sides(o.value(QLatin1String("border_width")));
    const QJsonValue r = o.value(QLatin1String("radius"));
    // One number rounds the four corners alike; an array must have exactly four, or the radii keep
    // their defaults.
    if (r.isDouble()) {
        for (double &x : s->_radius)
            x = r.toDouble();
    } else if (r.isArray() && r.toArray().size() == 4) {
        for (int i = 0; i < 4; ++i)
            s->_radius[i] = r.toArray()[i].toDouble();
    }
    s->_shadow = color("shadow", Qt::transparent);
    s->_shadow_size = qMax(0.0, o.value(QLatin1String("shadow_size")).toDouble());
    const QJsonArray off = o.value(QLatin1String("shadow_offset")).toArray();
    if (off.size() == 2)
        s->_shadow_offset = QPointF(off[0].toDouble(), off[1].toDouble());
    s->_rim = color("rim", QColor());
    s->_margins = read_sides(o.value(QLatin1String("margins")));
    return s;
}

BoxStyle *BoxStyle::load(const QString &path, const QString &name)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << QStringLiteral("BoxStyle: cannot read %1").arg(path);
        return nullptr;
    }
    QString error;
    BoxStyle *s = from_json(f.readAll(), name, &error);
    if (!s)
        qWarning().noquote() << QStringLiteral("BoxStyle: %1: %2").arg(path, error);
    return s;
}

QMarginsF BoxStyle::overhang() const
{
    // The same test by which paint_style skips the shadow, so an unpainted shadow takes no room.
    if (_shadow.alpha() == 0 || _shadow_size <= 0)
        return {};
    const double s = _shadow_size;
    // Size 8 with offset (0, 4) gives left 8, top 4, right 8, bottom 12. An offset larger than the
    // size would make a side negative, so it stops at 0.
    return QMarginsF(qMax(0.0, s - _shadow_offset.x()), qMax(0.0, s - _shadow_offset.y()),
                     qMax(0.0, s + _shadow_offset.x()), qMax(0.0, s + _shadow_offset.y()));
}
