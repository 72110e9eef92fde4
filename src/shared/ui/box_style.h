#pragma once

#include <QColor>
#include <QMarginsF>
#include <QObject>
#include <QPointF>
#include <QString>
#include <QtQml/qqmlregistration.h>

// One packaged box style: the fill, border, corner radii, shadow and content margins
// that a panel, button, field or row is drawn with. Styles are loaded once per name
// (Design::stylebox) and shared; they never change after loading.
//
// File format (JSON, one object): colours are a token name ("B_CRYSTAL"), a token with an
// opacity ("B_CRYSTAL@0.4") or "#RRGGBB" / "#RRGGBBAA".
//   fill, fill_top (optional: a vertical gradient from fill_top to fill), draw_center (bool),
//   border, border_width (n or [l, t, r, b]), radius (n or [tl, tr, br, bl]),
//   shadow, shadow_size, shadow_offset ([x, y]), rim (a highlight line inside the top edge),
//   margins ([l, t, r, b], the content margins)
class BoxStyle : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Box styles come from Design.stylebox")
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QColor fill READ fill CONSTANT)
    Q_PROPERTY(QColor fill_top READ fill_top CONSTANT)
    Q_PROPERTY(bool draw_center READ draw_center CONSTANT)
    Q_PROPERTY(QColor border READ border CONSTANT)
    Q_PROPERTY(QColor shadow READ shadow CONSTANT)
    Q_PROPERTY(double shadow_size READ shadow_size CONSTANT)
    Q_PROPERTY(QColor rim READ rim CONSTANT)
    Q_PROPERTY(double margin_left READ margin_left CONSTANT)
    Q_PROPERTY(double margin_top READ margin_top CONSTANT)
    Q_PROPERTY(double margin_right READ margin_right CONSTANT)
    Q_PROPERTY(double margin_bottom READ margin_bottom CONSTANT)

public:
    // Reads a style file; nullptr (with a warning) when it cannot be read or parsed.
    static BoxStyle *load(const QString &path, const QString &name);
    // Builds a style from its JSON text; nullptr when the text is not a JSON object.
    static BoxStyle *from_json(const QByteArray &json, const QString &name, QString *error = nullptr);

    QString name() const { return _name; }
    QColor fill() const { return _fill; }
    QColor fill_top() const { return _fill_top; }
    bool draw_center() const { return _draw_center; }
    QColor border() const { return _border; }
    QMarginsF border_width() const { return _border_width; }
    // Corner radii: top-left, top-right, bottom-right, bottom-left.
    const double *radius() const { return _radius; }
    QColor shadow() const { return _shadow; }
    double shadow_size() const { return _shadow_size; }
    QPointF shadow_offset() const { return _shadow_offset; }
    QColor rim() const { return _rim; }
    QMarginsF margins() const { return _margins; }
    double margin_left() const { return _margins.left(); }
    double margin_top() const { return _margins.top(); }
    double margin_right() const { return _margins.right(); }
    double margin_bottom() const { return _margins.bottom(); }

    // How far the drawing reaches outside the box (the shadow).
    QMarginsF overhang() const;

    static QColor parse_color(const QString &text);

private:
    explicit BoxStyle(QObject *parent = nullptr) : QObject(parent) {}

    QString _name;
    QColor _fill = Qt::transparent;
    QColor _fill_top;
    bool _draw_center = true;
    QColor _border = Qt::transparent;
    QMarginsF _border_width;
    double _radius[4] = {0, 0, 0, 0};
    QColor _shadow = Qt::transparent;
    double _shadow_size = 0;
    QPointF _shadow_offset;
    QColor _rim;
    QMarginsF _margins;
};
