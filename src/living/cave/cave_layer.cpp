/*
 * Fills the item's rectangle with one shader-drawn picture and keeps the numbers its shader reads.
 * Setters that change which textures are needed only raise _source_dirty, and the loading waits
 * for updatePaintNode. The four breathing setters pass through sync_breath, which turns unset
 * values into drawable ones, while the values written as the scene runs go through put and emit no
 * signal. Both kinds end up in _p, which is copied whole into the material at each paint.
 */
#include "living/cave/cave_layer.h"

#include <QQuickWindow>

CaveLayer::CaveLayer(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents, true);
}

void CaveLayer::set_source(const QString &s)
{
    if (_source == s)
        return;
    _source = s;
    _source_dirty = true;
    emit source_changed();
    update();
}

void CaveLayer::set_pool(const QString &s)
{
    if (_pool == s)
        return;
    _pool = s;
    _source_dirty = true;
    emit source_changed();
    update();
}

void CaveLayer::set_kind(Kind k)
{
    if (_kind == k)
        return;
    _kind = k;
    _source_dirty = true;
    emit source_changed();
    update();
}

// Clamped before the comparison, so 3 and 1 count as the same value and cause no reload. NaN is
// replaced first because std::clamp would let it through.
void CaveLayer::set_resolution(double r)
{
    r = std::isfinite(r) ? std::clamp(r, 0.05, 1.0) : 1.0;
    if (r == _resolution)
        return;
    _resolution = r;
    _source_dirty = true;
    emit source_changed();
    update();
}

// The properties keep NaN so that a scene can still read them as unset; just the copies in _p are
// made finite. A glint range with one bad coordinate falls back as a whole to (6, 20).
void CaveLayer::sync_breath()
{
    // An unset parameter draws as none.
    auto or0 = [](double v) { return std::isfinite(v) ? float(v) : 0.0f; };
    _p.crystal_breath = or0(_crystal);
    _p.warm_flicker = or0(_warm);
    _p.halo_breath = or0(_halo);
    _p.glint_every = std::isfinite(_glint.x()) && std::isfinite(_glint.y()) ? _glint : QPointF(6, 20);
    emit params_changed();
    update();
}

void CaveLayer::set_crystal_breath(double v)
{
    if (v == _crystal)
        return;
    _crystal = v;
    sync_breath();
}

void CaveLayer::set_warm_flicker(double v)
{
    if (v == _warm)
        return;
    _warm = v;
    sync_breath();
}

void CaveLayer::set_halo_breath(double v)
{
    if (v == _halo)
        return;
    _halo = v;
    sync_breath();
}

void CaveLayer::set_glint_every(QPointF v)
{
    if (v == _glint)
        return;
    _glint = v;
    sync_breath();
}

// put takes one type for both the field and the value, hence the casts to float. They also make
// the comparison a float one, so a change too small for a float asks for no repaint.
void CaveLayer::set_time(double t) { put(_p.time, float(t)); }
void CaveLayer::set_flare(double v) { put(_p.flare, float(v)); }
void CaveLayer::set_local_flare(QPointF centre, double t)
{
    put(_p.local_flare_center, centre);
    put(_p.local_flare_t, float(t));
}
void CaveLayer::set_local_flare_t(double t) { put(_p.local_flare_t, float(t)); }
void CaveLayer::set_tap_ring(QPointF centre, double t)
{
    put(_p.tap_ring_center, centre);
    put(_p.tap_ring_t, float(t));
}
void CaveLayer::set_tap_ring_t(double t) { put(_p.tap_ring_t, float(t)); }
void CaveLayer::set_shift(double left, double right, double split_x)
{
    put(_p.shift, QPointF(left, right));
    put(_p.split_x, float(split_x));
}
void CaveLayer::set_near_xf(double x, double y, double sx, double sy, QSizeF view)
{
    put(_p.near_xf, QVector4D(float(x), float(y), float(sx), float(sy)));
    put(_p.view, view);
}
void CaveLayer::set_alpha(double centre, double edge)
{
    put(_p.alpha_center, float(centre));
    put(_p.alpha_edge, float(edge));
}

// Runs while the scene graph syncs with the GUI thread held, so the item's fields can be read here
// without a lock.
QSGNode *CaveLayer::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    auto *node = static_cast<CaveGpu::QuadNode *>(old);
    auto *mat = node ? static_cast<CaveGpu::LayerMaterial *>(node->material()) : nullptr;
    // A material's kind is fixed when it is built, so a new kind needs a new node and material.
    if (node && (!mat || int(mat->kind()) != int(_kind))) {
        delete node;
        node = nullptr;
    }
    if (!node) {
        // The cast holds as long as both Kind enums list their values in the same order.
        node = new CaveGpu::QuadNode(new CaveGpu::LayerMaterial(CaveGpu::LayerMaterial::Kind(_kind)));
        mat = static_cast<CaveGpu::LayerMaterial *>(node->material());
        // A new material starts with null textures, so they must be fetched even if the source did
        // not change.
        _source_dirty = true;
    }
    if (_source_dirty) {
        mat->texture = CaveGpu::layer_texture(window(), _source, false, _resolution).texture;
        // Just the plate has a pool, kept at full resolution whatever _resolution says. The other
        // kinds get a null texture and the full 0..1 rectangle.
        const CaveGpu::LayerTexture pool = _kind == Plate ? CaveGpu::layer_texture(window(), _pool, false, 1.0, true) : CaveGpu::LayerTexture();
        mat->second = pool.texture;
        _p.pool_rect = pool.rect;
        _source_dirty = false;
    }
    // Without a texture nothing is drawn; the flag goes back up so that the next paint tries to
    // load again.
    if (!mat->texture) {
        delete node;
        _source_dirty = true;
        return nullptr;
    }
    mat->params = _p;
    node->set_rect(QRectF(0, 0, width(), height()));
    // The scene graph does not notice changed params by itself; without this mark the old values
    // could stay on screen.
    node->markDirty(QSGNode::DirtyMaterial);
    return node;
}
