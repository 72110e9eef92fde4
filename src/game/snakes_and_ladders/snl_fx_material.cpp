/*
 * Draws batches of textured, tinted triangles in the Qt Quick scene graph. Callers build vertices
 * with vertex(), get a texture from Root::texture() and pass both to Root::set_batch(), which
 * keeps one geometry node per filled slot. Material carries the texture and the blend mode to the
 * shader. Decoded pictures are cached for the whole process and textures per window, each cache
 * under its own lock. Textures and nodes belong to the scene graph, so that work has to happen
 * while it is being updated.
 */
#include "game/snakes_and_ladders/snl_fx_material.h"

#include "core/asset_resolver.h"
#include "shared/ui/sg_uniforms.h"

#include <QMutex>
#include <QQuickWindow>
#include <QSGMaterialShader>
#include <QSGTexture>
#include <functional>

namespace SnlGpu {

namespace {

const char *VERT = ":/qt/qml/Torva/Game/Snakes/shaders/snl_tex.vert.qsb";
const char *FRAG = ":/qt/qml/Torva/Game/Snakes/shaders/snl_tex.frag.qsb";

class Shader : public QSGMaterialShader
{
public:
    explicit Shader(bool additive)
    {
        setShaderFileName(VertexStage, QLatin1String(VERT));
        setShaderFileName(FragmentStage, QLatin1String(FRAG));
        // Qt calls updateGraphicsPipelineState() just for shaders with this flag; without it the
        // usual premultiplied alpha blending stays.
        setFlag(UpdatesGraphicsPipelineState, additive);
    }

    bool updateUniformData(RenderState &state, QSGMaterial *, QSGMaterial *) override
    {
        QByteArray *buf = state.uniformData();
        bool changed = write_matrix_and_opacity(state, buf);
        return changed;
    }

    void updateSampledImage(RenderState &state, int binding, QSGTexture **texture, QSGMaterial *now,
                            QSGMaterial *) override
    {
        if (binding != 1)
            return;
        QSGTexture *t = static_cast<Material *>(now)->texture();
        // Queues a pending upload, which has to be recorded before the texture is sampled.
        if (t)
            t->commitTextureOperations(state.rhi(), state.resourceUpdateBatch());
        *texture = t;
    }

    bool updateGraphicsPipelineState(RenderState &, GraphicsPipelineState *ps, QSGMaterial *,
                                     QSGMaterial *) override
    {
        // Added light: the picture's colour on top of what is there, whatever its alpha.
        ps->blendEnable = true;
        ps->srcColor = GraphicsPipelineState::One;
        ps->dstColor = GraphicsPipelineState::One;
        return true;
    }
};

// Pictures may be asked for on the GUI thread and, for textures, on the render thread.
QMutex picture_lock;

QHash<QString, QImage> &pictures()
{
    static QHash<QString, QImage> cache;
    return cache;
}

// Textures are shared by every piece of a window, so pieces with the same picture can be
// drawn together; they go when the window's scene graph does.
QMutex texture_lock;

QHash<QQuickWindow *, QHash<QString, QSGTexture *>> &window_textures()
{
    static QHash<QQuickWindow *, QHash<QString, QSGTexture *>> all;
    return all;
}

QSGTexture *shared_texture(QQuickWindow *window, const QString &key, const std::function<QSGTexture *()> &make)
{
    if (!window)
        return nullptr;
    // Held while make() runs, so two requests for one key cannot create two textures. make() may
    // take picture_lock, so code holding picture_lock must not ask for this one.
    QMutexLocker lock(&texture_lock);
    auto &all = window_textures();
    // Tested before all[window] below creates the entry, so the handlers are connected when an
    // entry begins. Because take() empties the entry, a handler that runs later finds nothing to
    // delete twice.
    if (!all.contains(window)) {
        // The direct connection runs the handler in the emitting thread, while the graphics
        // resources can still be released; a queued one would come too late.
        QObject::connect(window, &QQuickWindow::sceneGraphInvalidated, window, [window] {
            QMutexLocker l(&texture_lock);
            qDeleteAll(window_textures().take(window));
        }, Qt::DirectConnection);
        // A window gone without an invalidation (the software path) must not leave its
        // address behind for the next window.
        QObject::connect(window, &QObject::destroyed, [window] {
            QMutexLocker l(&texture_lock);
            qDeleteAll(window_textures().take(window));
        });
    }
    QHash<QString, QSGTexture *> &mine = all[window];
    auto it = mine.constFind(key);
    if (it != mine.constEnd())
        return *it;
    QSGTexture *t = make();
    // A null result is stored too, so a failed picture is not tried again until the window's entry
    // goes.
    mine.insert(key, t);
    return t;
}

QString file_of(const QUrl &url)
{
    if (url.isLocalFile())
        return url.toLocalFile();
    return AssetResolver::resolve(url.toString());
}

} // namespace

const QSGGeometry::AttributeSet &attributes()
{
    // Order and sizes must match Vertex: two floats of position, two of texture coordinates, four
    // colour bytes. The array is static because the attribute set keeps just a pointer to it.
    static const QSGGeometry::Attribute attrs[] = {
        QSGGeometry::Attribute::createWithAttributeType(0, 2, QSGGeometry::FloatType, QSGGeometry::PositionAttribute),
        QSGGeometry::Attribute::createWithAttributeType(1, 2, QSGGeometry::FloatType, QSGGeometry::TexCoordAttribute),
        QSGGeometry::Attribute::createWithAttributeType(2, 4, QSGGeometry::UnsignedByteType, QSGGeometry::ColorAttribute),
    };
    static const QSGGeometry::AttributeSet set = {3, int(sizeof(Vertex)), attrs};
    return set;
}

Vertex vertex(QPointF p, QPointF uv, const QColor &c, double tr, double tg, double tb)
{
    // Premultiplied and halved: the shader doubles the channels again.
    const double a = c.alphaF();
    // Opaque white with factor 1 gives 127.5, rounded to 128; at half alpha it gives 64. A factor
    // of up to 2 still fits in the byte, so a tint can brighten. Alpha itself is not halved.
    auto ch = [a](double v, double t) { return uchar(std::clamp(qRound(v * t * a * 127.5), 0, 255)); };
    return {float(p.x()), float(p.y()), float(uv.x()), float(uv.y()), ch(c.redF(), tr), ch(c.greenF(), tg),
            ch(c.blueF(), tb), uchar(qRound(a * 255))};
}

QImage picture(const QUrl &url)
{
    if (url.isEmpty())
        return {};
    const QString key = url.toString();
    QMutexLocker lock(&picture_lock);
    auto it = pictures().constFind(key);
    if (it != pictures().constEnd())
        return *it;
    QImage img(file_of(url));
    // Premultiplied like the vertex colours, to suit the blending.
    if (!img.isNull())
        img = img.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    // A null image is remembered as well: a file that could not be read is not opened again.
    pictures().insert(key, img);
    return img;
}

bool has_picture(const QUrl &url) { return !picture(url).isNull(); }

// ---- material

Material::Material(SnlFxMaterial::Blend blend) : _blend(blend)
{
    // Puts the node among the blended ones; as an opaque one its transparent parts would not let
    // the background through.
    setFlag(Blending, true);
}

QSGMaterialType *Material::type() const
{
    // Qt shares one shader per type address and merges nodes of one type. The blend mode is fixed
    // in the shader, so the two modes need separate types.
    static QSGMaterialType mix, additive;
    return _blend == SnlFxMaterial::Additive ? &additive : &mix;
}

QSGMaterialShader *Material::createShader(QSGRendererInterface::RenderMode) const
{
    return new Shader(_blend == SnlFxMaterial::Additive);
}

// Qt compares materials of one type, which makes the cast valid and a check of the blend mode
// needless. Returning 0 lets nodes be drawn together; a missing texture counts as key 0.
int Material::compare(const QSGMaterial *other) const
{
    const auto *o = static_cast<const Material *>(other);
    if (_texture == o->_texture)
        return 0;
    const qint64 a = _texture ? _texture->comparisonKey() : 0, b = o->_texture ? o->_texture->comparisonKey() : 0;
    return a < b ? -1 : (a > b ? 1 : 0);
}

// ---- root

Root::Root(int count) : _slots(count, nullptr) {}

// The slot nodes are children and go with this node; the textures stay in the window's cache.
Root::~Root() = default;

QSGTexture *Root::texture(QQuickWindow *window, const QUrl &url, bool repeat)
{
    // The wrap mode is a setting of the shared texture, so the repeating one needs an entry of its
    // own.
    const QString key = url.toString() + (repeat ? QStringLiteral("#r") : QString());
    return shared_texture(window, key, [&]() -> QSGTexture * {
        const QImage img = picture(url);
        if (img.isNull())
            return nullptr;
        QSGTexture *t = window->createTextureFromImage(img, QQuickWindow::TextureHasAlphaChannel);
        t->setFiltering(QSGTexture::Linear);
        t->setHorizontalWrapMode(repeat ? QSGTexture::Repeat : QSGTexture::ClampToEdge);
        t->setVerticalWrapMode(QSGTexture::ClampToEdge);
        return t;
    });
}

// The image is read on the first request for a key; later ones get the stored texture whatever
// image they pass. A changed picture therefore needs a new key, and a key must not equal a URL
// used with the other overload.
QSGTexture *Root::texture(QQuickWindow *window, const QString &key, const QImage &image)
{
    return shared_texture(window, key, [&]() -> QSGTexture * {
        if (image.isNull())
            return nullptr;
        QSGTexture *t = window->createTextureFromImage(image, QQuickWindow::TextureHasAlphaChannel);
        t->setFiltering(QSGTexture::Linear);
        return t;
    });
}

void Root::set_batch(int slot, QSGTexture *texture, const Vertices &v, SnlFxMaterial::Blend blend,
                     const QList<quint16> *indices)
{
    if (slot < 0 || slot >= _slots.size())
        return;
    QSGGeometryNode *&node = _slots[slot];
    // With nothing to draw the slot becomes null again, which the search for a neighbour below
    // relies on.
    if (!texture || v.isEmpty()) {
        if (node) {
            removeChildNode(node);
            delete node;
            node = nullptr;
        }
        return;
    }
    // A material keeps its blend mode for life, so a change of mode needs a new node.
    if (node && static_cast<Material *>(node->material())->blend() != blend) {
        removeChildNode(node);
        delete node;
        node = nullptr;
    }
    if (!node) {
        node = new QSGGeometryNode;
        auto *geo = new QSGGeometry(attributes(), 0, 0, QSGGeometry::UnsignedShortType);
        geo->setDrawingMode(QSGGeometry::DrawTriangles);
        node->setGeometry(geo);
        node->setFlag(QSGNode::OwnsGeometry);
        node->setMaterial(new Material(blend));
        node->setFlag(QSGNode::OwnsMaterial);
        // In slot order: after the nearest filled slot before this one.
        QSGNode *before = nullptr;
        // With slots 0 and 3 filled, a node for slot 2 skips the empty slot 1 and lands after 0,
        // hence before 3. Later slots are drawn on top.
        for (int i = slot - 1; i >= 0 && !before; --i)
            before = _slots[i];
        if (before)
            insertChildNodeAfter(node, before);
        else
            prependChildNode(node);
    }
    auto *m = static_cast<Material *>(node->material());
    if (m->texture() != texture) {
        m->set_texture(texture);
        node->markDirty(QSGNode::DirtyMaterial);
    }
    QSGGeometry *geo = node->geometry();
    // Allocating discards the old contents, so the vertices and indices are copied in full.
    // Without indices, three vertices in a row make a triangle; 16-bit indices reach no further
    // than vertex 65535.
    geo->allocate(int(v.size()), indices ? int(indices->size()) : 0);
    std::copy(v.cbegin(), v.cend(), static_cast<Vertex *>(geo->vertexData()));
    if (indices)
        std::copy(indices->cbegin(), indices->cend(), geo->indexDataAsUShort());
    // Qt does not notice writes into the vertex memory; without the mark the old triangles would
    // stay on screen.
    node->markDirty(QSGNode::DirtyGeometry);
}

int Root::triangles(int slot) const
{
    if (slot < 0 || slot >= _slots.size() || !_slots[slot])
        return 0;
    const QSGGeometry *g = _slots[slot]->geometry();
    // A quad of 4 vertices and 6 indices counts as 2 triangles, as do 6 vertices without indices.
    return (g->indexCount() > 0 ? g->indexCount() : g->vertexCount()) / 3;
}

} // namespace SnlGpu
