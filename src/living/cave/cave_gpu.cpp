/*
 * Draws textured quads with the cave's own shaders and keeps the textures they sample. A QuadNode
 * holds four vertices and a material; the material picks the shader, and the shader copies the
 * material's parameters into the uniform buffer at fixed byte offsets. layer_texture decodes a
 * picture once per window and set of options, then hands out the cached entry. The cache keeps
 * ownership of the textures until the window's scene graph is invalidated or the window is
 * destroyed. The quad functions serve batched drawing instead, by appending plain vertices to a
 * list.
 */
#include "living/cave/cave_gpu.h"

#include "core/asset_resolver.h"
#include "core/log.h"
#include "shared/ui/sg_uniforms.h"

#include <QHash>
#include <QImage>
#include <QMutex>
#include <QQuickWindow>
#include <QSGMaterialShader>
#include <QSGTexture>
#include <QtMath>

#include <cstring>

namespace CaveGpu {

namespace {

const char *LAYER_VERT = ":/qt/qml/Torva/Living/Cave/shaders/cave.vert.qsb";
// Indexed by LayerMaterial::Kind, so the order here must follow that enum.
const char *FRAG[] = {":/qt/qml/Torva/Living/Cave/shaders/plain.frag.qsb", ":/qt/qml/Torva/Living/Cave/shaders/plate.frag.qsb",
                      ":/qt/qml/Torva/Living/Cave/shaders/near.frag.qsb", ":/qt/qml/Torva/Living/Cave/shaders/dim.frag.qsb"};
const char *FLAME_VERT = ":/qt/qml/Torva/Living/Cave/shaders/flame.vert.qsb";
const char *FLAME_FRAG = ":/qt/qml/Torva/Living/Cave/shaders/flame.frag.qsb";

void put_f(QByteArray *buf, int at, float v) { memcpy(buf->data() + at, &v, 4); }
void put_2(QByteArray *buf, int at, QPointF v)
{
    const float f[2] = {float(v.x()), float(v.y())};
    memcpy(buf->data() + at, f, 8);
}

void bind(QSGMaterialShader::RenderState &state, QSGTexture **slot, QSGTexture *t)
{
    // Without a texture the slot keeps what it held.
    if (!t)
        return;
    // Uploads any pending pixels, which has to happen before the draw that samples them.
    t->commitTextureOperations(state.rhi(), state.resourceUpdateBatch());
    *slot = t;
}

class LayerShader : public QSGMaterialShader
{
public:
    explicit LayerShader(LayerMaterial::Kind kind)
    {
        setShaderFileName(VertexStage, QLatin1String(LAYER_VERT));
        setShaderFileName(FragmentStage, QLatin1String(FRAG[kind]));
    }

    bool updateUniformData(RenderState &state, QSGMaterial *now, QSGMaterial *) override
    {
        QByteArray *buf = state.uniformData();
        write_matrix_and_opacity(state, buf);
        const LayerParams &p = static_cast<LayerMaterial *>(now)->params;
        {
            // These offsets must match the uniform block in the shaders, member for member. They
            // follow std140: pairs start at multiples of 8 and groups of four at multiples of 16,
            // which is why pool_rect begins at 176 although alpha_edge ends at 164.
            put_f(buf, 68, p.time);
            put_f(buf, 72, p.crystal_breath);
            put_f(buf, 76, p.warm_flicker);
            put_f(buf, 80, p.halo_breath);
            put_f(buf, 84, p.flare);
            put_f(buf, 88, p.local_flare_t);
            put_f(buf, 92, p.tap_ring_t);
            put_2(buf, 96, p.glint_every);
            put_2(buf, 104, p.local_flare_center);
            put_2(buf, 112, p.tap_ring_center);
            put_2(buf, 120, p.shift);
            const float xf[4] = {p.near_xf.x(), p.near_xf.y(), p.near_xf.z(), p.near_xf.w()};
            memcpy(buf->data() + 128, xf, 16);
            put_2(buf, 144, QPointF(p.view.width(), p.view.height()));
            put_f(buf, 152, p.split_x);
            put_f(buf, 156, p.alpha_center);
            put_f(buf, 160, p.alpha_edge);
            const float pr[4] = {float(p.pool_rect.x()), float(p.pool_rect.y()), float(p.pool_rect.width()), float(p.pool_rect.height())};
            memcpy(buf->data() + 176, pr, 16);
        }
        return true;
    }

    void updateSampledImage(RenderState &state, int binding, QSGTexture **texture, QSGMaterial *now, QSGMaterial *) override
    {
        auto *m = static_cast<LayerMaterial *>(now);
        // Binding 1 is the main picture. Any other binding gets the second one, or the main
        // picture again when there is no second, so that the sampler still has something bound.
        bind(state, texture, binding == 1 ? m->texture : (m->second ? m->second : m->texture));
    }
};

class FlameShader : public QSGMaterialShader
{
public:
    FlameShader()
    {
        setShaderFileName(VertexStage, QLatin1String(FLAME_VERT));
        setShaderFileName(FragmentStage, QLatin1String(FLAME_FRAG));
        // Without this flag Qt would not call updateGraphicsPipelineState, and the flame would be
        // blended like ordinary transparent content.
        setFlag(UpdatesGraphicsPipelineState, true);
    }

    bool updateUniformData(RenderState &state, QSGMaterial *now, QSGMaterial *) override
    {
        QByteArray *buf = state.uniformData();
        write_matrix_and_opacity(state, buf);
        const auto *m = static_cast<FlameMaterial *>(now);
        put_f(buf, 68, m->time);
        put_f(buf, 72, m->seed);
        put_f(buf, 76, m->power);
        return true;
    }

    void updateSampledImage(RenderState &state, int binding, QSGTexture **texture, QSGMaterial *now, QSGMaterial *) override
    {
        if (binding == 1)
            bind(state, texture, static_cast<FlameMaterial *>(now)->noise);
    }

    bool updateGraphicsPipelineState(RenderState &, GraphicsPipelineState *ps, QSGMaterial *, QSGMaterial *) override
    {
        // One plus One adds the flame's colour to what is behind it: it can brighten the scene but
        // not darken it.
        ps->blendEnable = true;
        ps->srcColor = GraphicsPipelineState::One;
        ps->dstColor = GraphicsPipelineState::One;
        return true;
    }
};

// Guards the texture table. Windows may render on threads of their own, and the clean-up can come
// from yet another thread.
QMutex texture_lock;

QHash<QQuickWindow *, QHash<QString, LayerTexture>> &window_textures()
{
    static QHash<QQuickWindow *, QHash<QString, LayerTexture>> all;
    return all;
}

// Both window signals lead here. take empties the window's entry, so a second call finds nothing
// left to delete.
void drop(QQuickWindow *window)
{
    QMutexLocker l(&texture_lock);
    for (const LayerTexture &t : window_textures().take(window))
        delete t.texture;
}

// The smallest rectangle holding every pixel that is not transparent.
QRect opaque_bounds(const QImage &img)
{
    // The bounds start inside out, so the first visible pixel sets all four. If there is none, x1
    // stays at -1 and a single pixel is returned, which keeps the later crop from being empty.
    int x0 = img.width(), y0 = img.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < img.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(line[x]) != 0) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    }
    return x1 < 0 ? QRect(0, 0, 1, 1) : QRect(QPoint(x0, y0), QPoint(x1, y1));
}

} // namespace

// Turns the quad by rot radians about its centre c. The corners run top left, top right, bottom
// right, bottom left, and the indices 0 1 2 and 0 2 3 make two separate triangles, so many quads
// can share one list. A 10 by 4 quad at the origin without rotation has its first corner at (-5,
// -2).
void quad(SnlGpu::Vertices &out, QPointF c, QSizeF size, double rot, const QRectF &uv, const QColor &col, double tint)
{
    const double hw = size.width() / 2, hh = size.height() / 2;
    const double cs = std::cos(rot), sn = std::sin(rot);
    auto at = [&](double x, double y) { return QPointF(c.x() + x * cs - y * sn, c.y() + x * sn + y * cs); };
    const QPointF corners[4] = {at(-hw, -hh), at(hw, -hh), at(hw, hh), at(-hw, hh)};
    const QPointF t[4] = {uv.topLeft(), uv.topRight(), uv.bottomRight(), uv.bottomLeft()};
    for (int i : {0, 1, 2, 0, 2, 3})
        out << SnlGpu::vertex(corners[i], t[i], col, tint, tint, tint);
}

// The corners must come in the same order, from top left round to bottom left, or the picture is
// twisted.
void quad(SnlGpu::Vertices &out, const QPointF (&corners)[4], const QRectF &uv, const QColor &col)
{
    const QPointF t[4] = {uv.topLeft(), uv.topRight(), uv.bottomRight(), uv.bottomLeft()};
    for (int i : {0, 1, 2, 0, 2, 3})
        out << SnlGpu::vertex(corners[i], t[i], col);
}

LayerMaterial::LayerMaterial(Kind kind) : _kind(kind)
{
    // The shaders read the plate's own coordinates: the renderer must not merge the quad
    // into a batch of transformed vertices.
    setFlag(Blending, true);
    setFlag(RequiresFullMatrix, true);
}

QSGMaterialType *LayerMaterial::type() const
{
    // Qt keeps one shader per material type, so each kind needs an address of its own; with a
    // shared one, all kinds would be drawn with whichever shader was made first.
    static QSGMaterialType types[4];
    return &types[_kind];
}

QSGMaterialShader *LayerMaterial::createShader(QSGRendererInterface::RenderMode) const
{
    return new LayerShader(_kind);
}

int LayerMaterial::compare(const QSGMaterial *other) const
{
    // Every layer has its own parameters: never merged.
    return this == other ? 0 : (this < other ? -1 : 1);
}

FlameMaterial::FlameMaterial()
{
    setFlag(Blending, true);
}

QSGMaterialType *FlameMaterial::type() const
{
    static QSGMaterialType t;
    return &t;
}

QSGMaterialShader *FlameMaterial::createShader(QSGRendererInterface::RenderMode) const
{
    return new FlameShader();
}

int FlameMaterial::compare(const QSGMaterial *other) const
{
    // Each flame carries its own time, seed and power, so two different materials must not compare
    // equal. Comparing addresses also gives the renderer a steady order.
    return this == other ? 0 : (this < other ? -1 : 1);
}

// Geometry and material are freed with the node, so a material must not be given to two nodes. The
// vertices hold nothing useful until set_rect has been called.
QuadNode::QuadNode(QSGMaterial *material)
{
    auto *geo = new QSGGeometry(QSGGeometry::defaultAttributes_TexturedPoint2D(), 4);
    geo->setDrawingMode(QSGGeometry::DrawTriangleStrip);
    setGeometry(geo);
    setFlag(OwnsGeometry);
    setMaterial(material);
    setFlag(OwnsMaterial);
}

void QuadNode::set_rect(const QRectF &r, const QRectF &uv)
{
    QSGGeometry::updateTexturedRectGeometry(geometry(), r, uv);
    markDirty(DirtyGeometry);
}

// The scale is limited before it enters the key, so 0.01 and 0.05 share one entry, and NaN shares
// that of 1.
static QString texture_key(const QString &path, bool repeat, double scale, bool trim)
{
    return path + (repeat ? QStringLiteral("#r") : QString()) + (trim ? QStringLiteral("#t") : QString()) + QStringLiteral("#")
           + QString::number(std::clamp(std::isfinite(scale) ? scale : 1.0, 0.05, 1.0));
}

// The caller must not delete the texture. It should also ask again for each paint, as Camp does,
// since a pointer kept across a scene graph reset would dangle.
LayerTexture layer_texture(QQuickWindow *window, const QString &path, bool repeat, double scale, bool trim)
{
    if (!window || path.isEmpty())
        return {};
    QMutexLocker l(&texture_lock);
    auto &all = window_textures();
    if (!all.contains(window)) {
        // The threaded render loop emits this signal on the render thread. The direct connection
        // deletes the textures there and then, while their graphics resources still exist; a
        // queued one would come too late.
        QObject::connect(window, &QQuickWindow::sceneGraphInvalidated, window, [window] { drop(window); }, Qt::DirectConnection);
        QObject::connect(window, &QObject::destroyed, [window] { drop(window); });
    }
    QHash<QString, LayerTexture> &mine = all[window];
    const QString key = texture_key(path, repeat, scale, trim);
    // Must be the same limit as in texture_key, or a key would stand for pixels of another size.
    scale = std::clamp(std::isfinite(scale) ? scale : 1.0, 0.05, 1.0);
    auto it = mine.constFind(key);
    if (it != mine.constEnd())
        return *it;
    LayerTexture made;
    {
        // The decoded pixels live only until the texture has them.
        QImage img(AssetResolver::resolve(path));
        if (img.isNull()) {
            // The empty result is stored below as well, so a broken picture is decoded and
            // reported once per key, not at every frame.
            Log::warn(QStringLiteral("Cave: cannot decode {path}"), {{QStringLiteral("path"), path}});
        } else {
            const QSizeF full = img.size();
            if (trim) {
                const QRect keep = opaque_bounds(img);
                img = img.copy(keep);
                // Tells the caller which part of the full picture was kept, as fractions. If a
                // picture 200 wide is opaque from x 50 to 149, the rectangle has x 0.25 and width
                // 0.5.
                made.rect = QRectF(keep.x() / full.width(), keep.y() / full.height(), keep.width() / full.width(),
                                   keep.height() / full.height());
            }
            if (scale < 1.0)
                img = img.scaled(std::max(1, int(img.width() * scale)), std::max(1, int(img.height() * scale)),
                                 Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            made.texture = window->createTextureFromImage(img, QQuickWindow::TextureHasAlphaChannel);
            made.texture->setFiltering(QSGTexture::Linear);
            made.texture->setHorizontalWrapMode(repeat ? QSGTexture::Repeat : QSGTexture::ClampToEdge);
            made.texture->setVerticalWrapMode(repeat ? QSGTexture::Repeat : QSGTexture::ClampToEdge);
        }
    }
    mine.insert(key, made);
    return made;
}

} // namespace CaveGpu
