#pragma once

#include "game/snakes_and_ladders/snl_fx_material.h"

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QSGGeometryNode>
#include <QSGMaterial>
#include <QSizeF>
#include <QVector4D>

class QQuickWindow;
class QSGTexture;

// The scene-graph side of the cave: the painted layers' shader materials, the flame's, and
// the textured quads every creature and prop is drawn with (on the shared sprite batches
// of SnlGpu, mixed or added).
namespace CaveGpu {

// One quad of `size` centred on c, turned by rot radians, showing uv (0..1) of its
// picture in colour col (alpha included; a tint past 1 brightens).
void quad(SnlGpu::Vertices &out, QPointF c, QSizeF size, double rot, const QRectF &uv, const QColor &col, double tint = 1.0);
// The same for a quad of four given corners.
void quad(SnlGpu::Vertices &out, const QPointF (&corners)[4], const QRectF &uv, const QColor &col);

// The uniforms every layer shader shares (one block, std140).
struct LayerParams
{
    float time = 0;
    float crystal_breath = 0, warm_flicker = 0, halo_breath = 0;
    float flare = 0, local_flare_t = 99, tap_ring_t = 99;
    QPointF glint_every{6, 20};
    QPointF local_flare_center{-9999, -9999}, tap_ring_center{-9999, -9999};
    QPointF shift{0, 0};
    QVector4D near_xf{0, 0, 1, 1};
    QSizeF view{1, 1};
    float split_x = 1280;
    float alpha_center = 0.93f, alpha_edge = 0.78f;
    // Where the plate's pool texture lies on the plate (0..1): its transparent margins are
    // not kept.
    QRectF pool_rect{0, 0, 1, 1};
    bool operator==(const LayerParams &) const = default;
};

class LayerMaterial : public QSGMaterial
{
public:
    enum Kind { Plain, Plate, Near, Dim };
    explicit LayerMaterial(Kind kind);
    QSGMaterialType *type() const override;
    QSGMaterialShader *createShader(QSGRendererInterface::RenderMode) const override;
    int compare(const QSGMaterial *other) const override;

    Kind kind() const { return _kind; }
    QSGTexture *texture = nullptr;
    QSGTexture *second = nullptr; // the plate's pool
    LayerParams params;

private:
    Kind _kind;
};

// Adds light: the flame's shader, its noise and its three parameters.
class FlameMaterial : public QSGMaterial
{
public:
    FlameMaterial();
    QSGMaterialType *type() const override;
    QSGMaterialShader *createShader(QSGRendererInterface::RenderMode) const override;
    int compare(const QSGMaterial *other) const override;

    QSGTexture *noise = nullptr;
    float time = 0, seed = 0, power = 1;
};

// A geometry node of one quad (two triangles) with position and texture coordinates.
class QuadNode : public QSGGeometryNode
{
public:
    explicit QuadNode(QSGMaterial *material);
    void set_rect(const QRectF &r, const QRectF &uv = QRectF(0, 0, 1, 1));
};

// A picture made into a window texture without keeping its pixels on the GUI side: the big
// layers are decoded, uploaded and let go. `scale` below 1 keeps fewer pixels (a soft
// layer); `trim` keeps only the rectangle round what is not transparent, and `rect` says
// where that lies in the picture (0..1). Shared by every item of the window that shows the
// same picture the same way; freed with the window's scene graph.
struct LayerTexture
{
    QSGTexture *texture = nullptr;
    QRectF rect{0, 0, 1, 1};
};
LayerTexture layer_texture(QQuickWindow *window, const QString &path, bool repeat = false, double scale = 1.0, bool trim = false);

} // namespace CaveGpu
