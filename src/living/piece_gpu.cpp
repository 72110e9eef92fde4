/*
 * Draws textured quads through the Qt Quick scene graph with two shaders and shares their textures
 * within a window. A QuadNode owns its geometry and its Material; the Material points at a sheet,
 * a mask and a Paint, which Shader turns into samplers and uniform bytes at render time. Those
 * texture pointers are not owned: they come from a per-window table where acquire adds a reference
 * and release drops one. The table deletes a texture at zero references or when the window's scene
 * graph goes. Pixels come from SheetImages if they were put there beforehand, otherwise from the
 * resolved file.
 */
#include "living/piece_gpu.h"

#include "core/asset_resolver.h"
#include "core/log.h"
#include "shared/ui/sg_uniforms.h"

#include <QHash>
#include <QImage>
#include <QMutex>
#include <QQuickWindow>
#include <QSGMaterialShader>
#include <QSGTexture>

#include <cstring>
#include <functional>

namespace PieceGpu {

namespace {

const char *VERT = ":/qt/qml/Torva/Living/shaders/piece.vert.qsb";
const char *SEAT_FRAG = ":/qt/qml/Torva/Living/shaders/seat.frag.qsb";
const char *STAND_FRAG = ":/qt/qml/Torva/Living/shaders/stand.frag.qsb";

class Shader : public QSGMaterialShader
{
public:
    explicit Shader(Material::Kind kind) : _kind(kind)
    {
        setShaderFileName(VertexStage, QLatin1String(VERT));
        setShaderFileName(FragmentStage, QLatin1String(kind == Material::Seat ? SEAT_FRAG : STAND_FRAG));
    }

    // Rewrites the paint only when the previous material is absent or painted differently, as the
    // buffer keeps its contents in between. The offsets must match the uniform block of both
    // shaders: the first 68 bytes are left to matrix and opacity, three scalars take 68 to 79, and
    // four vec4 values follow at 80, 96, 112 and 128, ending at byte 144.
    bool updateUniformData(RenderState &state, QSGMaterial *now, QSGMaterial *old) override
    {
        QByteArray *buf = state.uniformData();
        bool changed = write_matrix_and_opacity(state, buf);
        const Paint &p = static_cast<Material *>(now)->paint;
        if (!old || !(static_cast<Material *>(old)->paint == p)) {
            const float scalars[3] = {p.frost, p.team_keep, p.grey};
            memcpy(buf->data() + 68, scalars, 12);
            const float team[4] = {p.team.x(), p.team.y(), p.team.z(), p.team.w()};
            const float lin[4] = {p.lin.x(), p.lin.y(), p.lin.z(), p.masked ? 1.0f : 0.0f};
            const float quad[4] = {p.quad.x(), p.quad.y(), p.quad.z(), 0.0f};
            const float geo[4] = {float(p.sheet.width()), float(p.sheet.height()), float(p.mask_cols), 0.0f};
            memcpy(buf->data() + 80, team, 16);
            memcpy(buf->data() + 96, lin, 16);
            memcpy(buf->data() + 112, quad, 16);
            memcpy(buf->data() + 128, geo, 16);
            changed = true;
        }
        return changed;
    }

    void updateSampledImage(RenderState &state, int binding, QSGTexture **texture, QSGMaterial *now,
                            QSGMaterial *) override
    {
        auto *m = static_cast<Material *>(now);
        // A material without a mask gets its sheet at binding 2 as well, so that sampler still has
        // a texture bound.
        QSGTexture *t = binding == 1 ? m->texture : (binding == 2 ? (m->mask ? m->mask : m->texture) : nullptr);
        if (!t)
            return;
        // Queues a pending upload into this frame's resource updates; without it the first draw
        // could sample a texture that has no pixels yet.
        t->commitTextureOperations(state.rhi(), state.resourceUpdateBatch());
        *texture = t;
    }

private:
    Material::Kind _kind;
};

struct Entry
{
    QSGTexture *texture = nullptr;
    int refs = 0;
    qint64 bytes = 0;
};

// Guards the window table and everything in it. It is not recursive and stays locked while make()
// runs its image callback, so a callback must not call acquire, release, bytes, count or made.
// decode() takes image_lock under it, so code holding image_lock must not take this one.
QMutex texture_lock;

// Two indexes over the same textures: by_key finds one to share, key_of leads from a pointer back
// to its entry on release. They must change together.
struct WindowTextures
{
    QHash<QString, Entry> by_key;
    QHash<QSGTexture *, QString> key_of;
};

QHash<QQuickWindow *, WindowTextures> &all_windows()
{
    static QHash<QQuickWindow *, WindowTextures> all;
    return all;
}

// Takes the whole table out before deleting, so a later release() of one of these textures finds
// no entry and does nothing. Running again for the same window just gets an empty table.
void drop_window(QQuickWindow *window)
{
    QMutexLocker l(&texture_lock);
    WindowTextures w = all_windows().take(window);
    for (const Entry &e : std::as_const(w.by_key))
        delete e.texture;
}

// The caller must hold texture_lock. The cleanup is connected when the window has no table yet,
// before the first texture can enter it.
WindowTextures &textures_of(QQuickWindow *window)
{
    auto &all = all_windows();
    if (!all.contains(window)) {
        // A direct connection cleans up on the emitting thread while graphics resources can still
        // be freed; a queued call would come too late.
        QObject::connect(window, &QQuickWindow::sceneGraphInvalidated, window, [window] { drop_window(window); },
                         Qt::DirectConnection);
        QObject::connect(window, &QObject::destroyed, [window] { drop_window(window); });
    }
    return all[window];
}

QImage decode(const QString &path)
{
    QImage img = SheetImages::take(path);
    if (img.isNull())
        img = QImage(AssetResolver::resolve(path));
    if (img.isNull())
        Log::warn(QStringLiteral("Looks: cannot decode {path}"), {{QStringLiteral("path"), path}});
    return img;
}

// On a hit only the count rises and the image callback is not run. A null or empty image, or a
// failed creation, records nothing, so the next acquire of that key tries again.
QSGTexture *make(QQuickWindow *window, const QString &key, const std::function<QImage()> &image, bool mipmaps,
                 bool nearest)
{
    if (!window)
        return nullptr;
    QMutexLocker l(&texture_lock);
    WindowTextures &mine = textures_of(window);
    auto it = mine.by_key.find(key);
    if (it != mine.by_key.end()) {
        ++it->refs;
        return it->texture;
    }
    const QImage img = image();
    if (img.isNull() || img.width() < 1 || img.height() < 1)
        return nullptr;
    QQuickWindow::CreateTextureOptions opts = QQuickWindow::TextureHasAlphaChannel;
    if (mipmaps)
        opts |= QQuickWindow::TextureHasMipmaps;
    QSGTexture *t = window->createTextureFromImage(img, opts);
    if (!t)
        return nullptr;
    t->setFiltering(nearest ? QSGTexture::Nearest : QSGTexture::Linear);
    t->setMipmapFiltering(mipmaps ? QSGTexture::Linear : QSGTexture::None);
    t->setHorizontalWrapMode(QSGTexture::ClampToEdge);
    t->setVerticalWrapMode(QSGTexture::ClampToEdge);
    // Mip levels add a quarter, a sixteenth and so on, about a third in total: a 1024 by 1024
    // sheet counts 4194304 bytes plain and 5592405 with mipmaps.
    const qint64 base = qint64(img.width()) * img.height() * 4;
    mine.by_key.insert(key, Entry{t, 1, mipmaps ? base * 4 / 3 : base});
    mine.key_of.insert(t, key);
    return t;
}

} // namespace

const QSGGeometry::AttributeSet &attributes()
{
    // Position, texture coordinate and colour must follow the order and float counts of Vertex.
    // Both objects are static because each QSGGeometry keeps a reference to the set.
    static const QSGGeometry::Attribute attrs[] = {
        QSGGeometry::Attribute::createWithAttributeType(0, 2, QSGGeometry::FloatType, QSGGeometry::PositionAttribute),
        QSGGeometry::Attribute::createWithAttributeType(1, 2, QSGGeometry::FloatType, QSGGeometry::TexCoordAttribute),
        QSGGeometry::Attribute::createWithAttributeType(2, 4, QSGGeometry::FloatType, QSGGeometry::ColorAttribute),
    };
    static const QSGGeometry::AttributeSet set = {3, int(sizeof(Vertex)), attrs};
    return set;
}

Material::Material(Kind kind) : _kind(kind)
{
    setFlag(Blending, true);
}

QSGMaterialType *Material::type() const
{
    // The renderer caches shaders by this pointer, so each kind needs its own; with a shared one,
    // both kinds would draw with whichever shader was made first.
    static QSGMaterialType seat, stand;
    return _kind == Seat ? &seat : &stand;
}

QSGMaterialShader *Material::createShader(QSGRendererInterface::RenderMode) const
{
    return new Shader(_kind);
}

// Zero lets the renderer merge two nodes into one batch, so it is returned only when texture, mask
// and paint all agree. Paint has no natural order, so differing paints are ordered by material
// address.
int Material::compare(const QSGMaterial *other) const
{
    const auto *o = static_cast<const Material *>(other);
    auto key = [](const QSGTexture *t) { return t ? t->comparisonKey() : 0; };
    if (texture != o->texture)
        return key(texture) < key(o->texture) ? -1 : 1;
    if (mask != o->mask)
        return key(mask) < key(o->mask) ? -1 : 1;
    if (!(paint == o->paint))
        return this < o ? -1 : 1;
    return 0;
}

QuadNode::QuadNode(Material::Kind kind)
{
    auto *geo = new QSGGeometry(attributes(), 0);
    geo->setDrawingMode(QSGGeometry::DrawTriangles);
    setGeometry(geo);
    setFlag(OwnsGeometry);
    setMaterial(new Material(kind));
    setFlag(OwnsMaterial);
}

// Replaces all vertices; an empty list leaves nothing to draw. The data is copied, so the list
// need not outlive the call.
void QuadNode::set_quads(const QList<Vertex> &v)
{
    QSGGeometry *geo = geometry();
    geo->allocate(int(v.size()));
    if (!v.isEmpty())
        memcpy(geo->vertexData(), v.constData(), sizeof(Vertex) * size_t(v.size()));
    markDirty(DirtyGeometry);
}

namespace SheetTextures {

QSGTexture *acquire(QQuickWindow *window, const QString &path)
{
    if (path.isEmpty())
        return nullptr;
    return make(window, path, [&] { return decode(path); }, true, false);
}

QSGTexture *acquire_mask(QQuickWindow *window, const QString &path, double mask_max)
{
    if (path.isEmpty())
        return nullptr;
    // Half of mask_max on the 0 to 255 scale: 1.0 gives 128 and 0.5 gives 64. The lower bound of 1
    // keeps black pixels out even when mask_max is 0.
    const int threshold = std::clamp(int(std::lround(mask_max * 255 * 0.5)), 1, 255);
    // The threshold is part of the key because the same picture cut at another level has different
    // bits. made() relies on the '#' right after the path.
    const QString key = path + QStringLiteral("#bits") + QString::number(threshold);
    // Made without mipmaps and with nearest filtering, since blending neighbouring texels would
    // scramble the packed bits.
    return make(window, key, [&] {
        const QImage m = decode(path).convertToFormat(QImage::Format_Grayscale8);
        if (m.isNull())
            return QImage();
        // 24 pixels a texel: eight in each of red, green and blue; alpha stays opaque so no
        // premultiplying touches the bits.
        const int cols = mask_cols(m.width());
        QImage packed(cols, m.height(), QImage::Format_RGBA8888_Premultiplied);
        packed.fill(QColor(0, 0, 0, 255));
        for (int y = 0; y < m.height(); ++y) {
            const uchar *src = m.constScanLine(y);
            uchar *dst = packed.scanLine(y);
            // Pixel 45 lands in texel 1 (45 / 24), channel 2, blue (21 / 8), bit 5 (45 % 8), which
            // is byte 6 of the row.
            for (int x = 0; x < m.width(); ++x)
                if (src[x] >= threshold)
                    dst[(x / 24) * 4 + (x % 24) / 8] |= uchar(1u << (x % 8));
        }
        return packed;
    }, false, true);
}

// The pointer serves only as a lookup key until its entry is found, so a texture already dropped
// with its window is ignored. Each successful acquire needs exactly one release.
void release(QQuickWindow *window, QSGTexture *texture)
{
    if (!texture)
        return;
    QMutexLocker l(&texture_lock);
    auto w = all_windows().find(window);
    if (w == all_windows().end())
        return;
    const QString key = w->key_of.value(texture);
    auto it = w->by_key.find(key);
    if (key.isEmpty() || it == w->by_key.end())
        return;
    if (--it->refs > 0)
        return;
    delete it->texture;
    w->by_key.erase(it);
    w->key_of.remove(texture);
}

qint64 bytes(QQuickWindow *window)
{
    // value() yields an empty table for an unknown window instead of inserting one, which would
    // make textures_of() skip connecting the cleanup.
    QMutexLocker l(&texture_lock);
    qint64 n = 0;
    for (const Entry &e : all_windows().value(window).by_key)
        n += e.bytes;
    return n;
}

int count(QQuickWindow *window)
{
    QMutexLocker l(&texture_lock);
    return int(all_windows().value(window).by_key.size());
}

bool made(const QString &path)
{
    QMutexLocker l(&texture_lock);
    // Matching the path together with '#' finds its masks without also matching a longer path that
    // merely begins the same way.
    const QString masked = path + QLatin1Char('#');
    for (const WindowTextures &w : std::as_const(all_windows()))
        for (auto it = w.by_key.constBegin(); it != w.by_key.constEnd(); ++it)
            if (it.key() == path || it.key().startsWith(masked))
                return true;
    return false;
}

} // namespace SheetTextures

namespace SheetImages {

namespace {
QMutex image_lock;
QHash<QString, QImage> &images()
{
    static QHash<QString, QImage> all;
    return all;
}
} // namespace

// A null image is ignored, so a failed decode leaves the path absent; a second put for a path
// replaces the first.
void put(const QString &path, const QImage &image)
{
    if (image.isNull())
        return;
    QMutexLocker l(&image_lock);
    images().insert(path, image);
}

bool has(const QString &path)
{
    QMutexLocker l(&image_lock);
    return images().contains(path);
}

// Removes the picture as it hands it over, so only one caller gets it; a path not held gives a
// null image.
QImage take(const QString &path)
{
    QMutexLocker l(&image_lock);
    return images().take(path);
}

} // namespace SheetImages

} // namespace PieceGpu
