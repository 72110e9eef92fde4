#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointer>
#include <QQuickItem>
#include <QRectF>
#include <QVariantList>

#include "shared/ui/box_style.h"

// Redraws the cell numbers that snakes and ladders hide, on small chips where the board
// picture prints them.
class SnlNumberChips : public QQuickItem
{
    Q_OBJECT
    QML_NAMED_ELEMENT(SnlNumberChipsBase)
    Q_PROPERTY(BoxStyle *chip_style READ chip_style WRITE set_chip_style NOTIFY chips_changed)
    Q_PROPERTY(QFont font READ font WRITE set_font NOTIFY chips_changed)
    Q_PROPERTY(QColor font_color MEMBER _font_color NOTIFY chips_changed)
    Q_PROPERTY(double font_cell_fraction MEMBER _font_cell_fraction NOTIFY chips_changed)
    Q_PROPERTY(double pad_cell_fraction MEMBER _pad_cell_fraction NOTIFY chips_changed)
    Q_PROPERTY(bool has_font READ has_font WRITE set_has_font NOTIFY chips_changed)
    // One entry per chip for the numerals: {text, x, width, top, pixel_size, color, family, bold}.
    Q_PROPERTY(QVariantList numerals READ numerals NOTIFY chips_changed)

public:
    static constexpr double GRID = 963.7;
    static constexpr int CORNER_STEPS = 5;
    // x, y, width, height per cell, as fractions of the board side.
    static const double *const NUMBER_RECTS;

    explicit SnlNumberChips(QQuickItem *parent = nullptr);

    static QRectF number_rect_of(int n);
    Q_INVOKABLE QRectF number_rect(int n) const { return number_rect_of(n); }
    Q_INVOKABLE void set_cells(const QVariantList &cells);
    Q_INVOKABLE QVariantList get_cells() const;
    QList<int> cells() const { return _cells; }

    BoxStyle *chip_style() const { return _style; }
    void set_chip_style(BoxStyle *s);
    QFont font() const { return _font; }
    void set_font(const QFont &f);
    bool has_font() const { return _has_font; }
    void set_has_font(bool on);
    QVariantList numerals() const;
    // The chip rectangles in pixels at the current width.
    QList<QRectF> chip_rects() const;
    int font_pixel_size() const;
    // Triangles of the last mesh (for the look and the tests).
    int mesh_vertex_count() const { return _last_vertices; }

signals:
    void chips_changed();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;
    void geometryChange(const QRectF &now, const QRectF &old) override;

private:
    QList<int> _cells;
    QPointer<BoxStyle> _style;
    QFont _font;
    bool _has_font = true;
    QColor _font_color = QColor::fromRgbF(0.29, 0.17, 0.11);
    double _font_cell_fraction = 0.255;
    double _pad_cell_fraction = 0.035;
    int _last_vertices = 0;
};
