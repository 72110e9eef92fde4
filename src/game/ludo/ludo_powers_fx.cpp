/*
 * Draws frost, shield, attack bolt and double dice effects as QML items on two layers, one above
 * and one below. Frost and shield state lives in shared records, held per key in `_frost` and
 * `_shield`; the public calls change a record at once and then start a coroutine that plays the
 * timed part. Since a record can be dropped or replaced while a coroutine waits, the coroutine
 * compares its own copy with the map before going on. Records and flying debris are moved by one
 * frame callback, which is registered while at least one of them exists. Sprites, bursts and
 * twinkles that need no record free themselves through tweens or timers.
 */
#include "game/ludo/ludo_powers_fx.h"

#include "core/asset_resolver.h"
#include "core/clock.h"
#include "core/frame_ticker.h"
#include "core/log.h"
#include "game/ludo/ludo_token.h"
#include "match/controller/match_controller_base.h"
#include "match/overlays/player_panel.h"
#include "shared/ui/tween.h"
#include "singletons/audio/audio_manager.h"

#include <QImageReader>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtMath>

namespace {
const QString SPRITE_SCENE = QStringLiteral("qrc:/qt/qml/Torva/Game/Ludo/FxSprite.qml");
const QString PARTICLE_SCENE = QStringLiteral("qrc:/qt/qml/Torva/Game/Ludo/PowersParticles.qml");
const QString FROST_SCENE = QStringLiteral("qrc:/qt/qml/Torva/Game/Ludo/FrostSprite.qml");

QVector4D rgba(double r, double g, double b, double a = 1) { return QVector4D(float(r), float(g), float(b), float(a)); }
// Clamps to 0..1 because a QColor is wanted here; gains above 1, such as 1.8, survive only on
// sprites, whose channels are separate numbers.
QColor to_color(QVector4D c)
{
    return QColor::fromRgbF(std::clamp(c.x(), 0.f, 1.f), std::clamp(c.y(), 0.f, 1.f), std::clamp(c.z(), 0.f, 1.f),
                            std::clamp(c.w(), 0.f, 1.f));
}
QVector4D with_alpha(QVector4D c, double a) { return QVector4D(c.x(), c.y(), c.z(), float(a)); }
// `t` is not clamped: 0 gives `a`, 1 gives `b`, and values outside that range run past them.
QVector4D mix(QVector4D a, QVector4D b, double t) { return a + (b - a) * float(t); }

// A pawn's frost (and crust tint); pawns of other kinds (a living board's) take none.
void set_pawn_frost(QQuickItem *token, double amount, std::optional<QVector4D> crust = std::nullopt)
{
    auto *pawn = qobject_cast<LudoToken *>(token);
    if (!pawn)
        return;
    // Without a crust value the pawn's crust tint stays as it was, so clear_frost resets the
    // amount alone.
    pawn->set_frost(amount);
    if (crust)
        pawn->set_crust_tint(*crust);
}

// A tint tween: the three colour channels and the opacity.
Tween *tint_to(Tween *t, QObject *s, QVector4D c, double d, QEasingCurve::Type e = QEasingCurve::Linear)
{
    // All four tracks join the tween's current step, so they run together; returning the tween
    // lets a caller add then() to start the next step.
    return t->track(s, "mr", c.x(), d, e)->track(s, "mg", c.y(), d, e)->track(s, "mb", c.z(), d, e)->track(s, "opacity", c.w(), d, e);
}

// Quadratic curve from `a` to `b`; the control point is the second argument. At t = 0.5 the
// weights are 0.25, 0.5 and 0.25, so the curve reaches half of the control point's offset from the
// chord.
QPointF bezier(QPointF a, QPointF c, QPointF b, double t)
{
    const double u = 1 - t;
    return a * (u * u) + c * (2 * u * t) + b * (t * t);
}

// Times from this clock are good for differences: a flight stores its start and subtracts it.
// Using the frame time gives everything drawn in one frame the same instant.
double frame_now() { return FrameTicker::Instance() ? FrameTicker::Instance()->frame_time() : Clock::monotonic_sec(); }

double len(QPointF p) { return std::hypot(p.x(), p.y()); }
// A vector too short to have a direction becomes (0, -1), which is up on screen, so callers always
// get a unit vector and no division by zero.
QPointF norm(QPointF p)
{
    const double l = len(p);
    return l > 1e-6 ? p / l : QPointF(0, -1);
}
} // namespace

PowersFx::PowersFx(QQuickItem *parent) : QQuickItem(parent)
{
    setAcceptedMouseButtons(Qt::NoButton);
}

PowersFx::~PowersFx()
{
    // The registered callback captures `this`, so it has to go before the object does.
    if (_frame_id && FrameTicker::Instance())
        FrameTicker::Instance()->remove(_frame_id);
}

void PowersFx::componentComplete()
{
    // QML has assigned the initial properties by now, so an under host given there is known before
    // the layers are built.
    QQuickItem::componentComplete();
    ensure_layers();
}

void PowersFx::set_match(MatchControllerBase *match)
{
    _match = match;
}

// The host is read when ensure_layers creates the under layer. Setting it later emits the signal
// but does not move a layer that already exists.
void PowersFx::set_under_host(QQuickItem *host)
{
    if (_under_host == host)
        return;
    _under_host = host;
    emit under_changed();
}

// Can be called any number of times, as it builds just what is missing. The effects call it
// themselves, so they do not depend on componentComplete having run.
void PowersFx::ensure_layers()
{
    if (!_under) {
        QQuickItem *host = _under_host;
        // With a host the layer lives in another item's coordinates, so positions meant for it
        // must be mapped, as place_frost does. Without one it is a child here with z -1, below the
        // Fx layer.
        _under = new QQuickItem(host ? host : this);
        _under->setObjectName(QStringLiteral("PowersUnderFx"));
        if (!host)
            _under->setZ(-1);
    }
    if (!_fx) {
        _fx = new QQuickItem(this);
        _fx->setObjectName(QStringLiteral("Fx"));
    }
}

QVector4D PowersFx::attack_color(const QString &kind)
{
    if (kind == u"freeze")
        return ICE;
    if (kind == u"reverse")
        return VIOLET;
    if (kind == u"swap")
        return rgba(0.5, 1.0, 0.88);
    if (kind == u"thief")
        return rgba(1.0, 0.62, 0.42);
    // Any kind not named above, an empty one included, gets gold.
    return GOLD;
}

// Turns a texture name into a URL and remembers it together with the image's width. A bare name
// such as "glow_dot" becomes FX_FOLDER + "glow_dot.png"; a name with a slash is used as the path
// itself.
QUrl PowersFx::tex(const QString &name)
{
    auto it = _textures.find(name);
    if (it != _textures.end())
        return *it;
    const QString path = name.contains(QLatin1Char('/')) ? name : FX_FOLDER + name + QStringLiteral(".png");
    const QUrl url = AssetResolver::exists(path) ? AssetResolver::resolve_url(path) : QUrl();
    // A missing file is cached too, as an empty URL, so the lookup is not repeated for a name that
    // failed.
    _textures.insert(name, url);
    // QImageReader::size asks for the dimensions without decoding the whole picture.
    if (!url.isEmpty())
        _tex_widths.insert(name, QImageReader(AssetResolver::resolve(path)).size().width());
    return url;
}

double PowersFx::tex_width(const QString &name)
{
    // Called for its side effect: it fills `_tex_widths` on the first use of a name.
    tex(name);
    const double w = _tex_widths.value(name, 0);
    // 64 stands in for a missing or unreadable image, which keeps the divisions by this width
    // valid.
    return w > 0 ? w : 64;
}

// Creates a QML item from a scene URL with its properties set before completion, and places it in
// `layer`. Returns null when there is no engine or layer or when the scene does not produce an
// item, so callers have to check.
QQuickItem *PowersFx::make(const QString &scene, QQuickItem *layer, const QVariantMap &props)
{
    QQmlEngine *engine = qmlEngine(this);
    if (!engine || !layer)
        return nullptr;
    QQmlComponent component(engine, QUrl(scene));
    QObject *obj = component.createWithInitialProperties(props, engine->rootContext());
    auto *item = qobject_cast<QQuickItem *>(obj);
    if (!item) {
        qWarning().noquote() << "PowersFx: cannot make" << scene << component.errorString();
        // Creation may have produced an object that is not a QQuickItem; it has no owner yet and
        // is deleted here. Deleting null is harmless.
        delete obj;
        return nullptr;
    }
    // Without C++ ownership the QML garbage collector could take an item that C++ still animates.
    // The layer becomes both its QObject parent and its visual parent.
    QQmlEngine::setObjectOwnership(item, QQmlEngine::CppOwnership);
    item->setParent(layer);
    item->setParentItem(layer);
    return item;
}

// A null `layer` means the Fx layer. The colour is split: red, green and blue go to the gain
// properties mr, mg and mb, which may pass 1, and the fourth component becomes the item's opacity.
QQuickItem *PowersFx::sprite(QQuickItem *layer, const QString &texture, QPointF pos, double scale, QVector4D colour,
                             bool additive)
{
    QQuickItem *s = make(SPRITE_SCENE, layer ? layer : _fx.data(),
                         {{QStringLiteral("source"), tex(texture)}, {QStringLiteral("additive"), additive},
                          {QStringLiteral("mr"), colour.x()}, {QStringLiteral("mg"), colour.y()},
                          {QStringLiteral("mb"), colour.z()}, {QStringLiteral("opacity"), colour.w()}});
    if (s) {
        s->setPosition(pos);
        s->setScale(scale);
    }
    return s;
}

QQuickItem *PowersFx::particles(QQuickItem *layer, QPointF pos, const QVariantMap &props)
{
    QQuickItem *p = make(PARTICLE_SCENE, layer ? layer : _fx.data(), props);
    if (p)
        p->setPosition(pos);
    return p;
}

void PowersFx::free_later(QQuickItem *item, double seconds)
{
    if (!item)
        return;
    // The item may be deleted by other means before the delay ends, for example together with its
    // layer, so the timer holds a guarded pointer.
    QPointer<QQuickItem> guard(item);
    Clock::call_later(seconds, item, [guard] {
        if (guard)
            guard->deleteLater();
    });
}

// Emits one batch of particles and frees the emitter afterwards. `speed` and `size` are pairs of
// minimum and maximum, and sizes are fractions of the texture's width: with a 64 px texture, {0.2,
// 0.5} gives 12.8 to 32 px.
void PowersFx::burst(QPointF pos, const QString &texture, QVector4D colour, int count, QPointF speed, QPointF size,
                     double life, QPointF gravity, double direction, double spread, QQuickItem *layer)
{
    const double w = tex_width(texture);
    QQuickItem *p = particles(layer, pos,
                              {{QStringLiteral("source"), tex(texture)}, {QStringLiteral("tint"), to_color(colour)},
                               {QStringLiteral("count"), count}, {QStringLiteral("speed_min"), speed.x()},
                               {QStringLiteral("speed_max"), speed.y()}, {QStringLiteral("size_min"), size.x() * w},
                               {QStringLiteral("size_max"), size.y() * w}, {QStringLiteral("life"), life},
                               {QStringLiteral("gravity"), gravity}, {QStringLiteral("direction"), direction},
                               {QStringLiteral("spread"), spread}, {QStringLiteral("burst_at_start"), true}});
    if (!p)
        return;
    // The extra 0.4 s keeps the emitter alive a little past the particles' nominal life.
    free_later(p, life + 0.4);
}

// The glow starts at 30% of its size and grows while it fades. With size 6 and the 64 px texture
// it goes from about 115 px to 384 px wide.
void PowersFx::flash(QPointF pos, QVector4D colour, double size, double duration, QQuickItem *layer)
{
    const double full = size; // size is the glow's scale (the texture is 64 px wide)
    QQuickItem *s = sprite(layer, QStringLiteral("glow_dot"), pos, 0.3 * full, colour, true);
    if (!s)
        return;
    Tween *t = Tween::create(s);
    t->track(s, "scale", full, duration, QEasingCurve::OutQuad)->track(s, "opacity", 0.0, duration, QEasingCurve::InQuad);
    t->on_finished([s] { s->deleteLater(); });
}

// An empty texture name picks one of sparkle_0 to sparkle_5, since bounded(6) excludes 6. The
// sprite pops up from scale 0 while turning 0.9 radians, about 52 degrees, then shrinks to nothing
// and is deleted.
void PowersFx::twinkle(QPointF pos, QVector4D colour, double size, QString texture, QQuickItem *layer)
{
    if (texture.isEmpty())
        texture = QStringLiteral("sparkle_%1").arg(_rng.bounded(6));
    QQuickItem *s = sprite(layer, texture, pos, 0.0, colour, true);
    if (!s)
        return;
    Tween *grow = Tween::create(s);
    grow->track(s, "scale", size, 0.2, QEasingCurve::OutBack)->track(s, "rotation", qRadiansToDegrees(0.9), 0.5);
    grow->then()->track(s, "scale", 0.0, 0.3);
    grow->on_finished([s] { s->deleteLater(); });
}

// Throws one sprite that frame() moves, instead of a tween. `velocity` is in pixels per second,
// `spin` in radians per second and `gravity` in pixels per second squared, positive being down.
void PowersFx::debris(const QString &texture, QPointF pos, QPointF velocity, double spin, double life, double gravity,
                      double size, QVector4D colour)
{
    QQuickItem *s = sprite(_fx, texture, pos, size, colour);
    if (!s)
        return;
    s->setRotation(rand(0, 360));
    // The colour's alpha is stored because frame() computes each opacity from it; the hook is
    // updated after the append so that a first piece starts the callback.
    _debris.append({s, velocity, spin, 0, life, gravity, colour.w()});
    update_frame_hook();
}

void PowersFx::sound(const QString &event)
{
    if (AudioManager *audio = AudioManager::Instance())
        audio->play_event(event);
}

void PowersFx::flare_arena()
{
    if (_match)
        _match->_flare_arena(true);
}

// Gives the card's rectangle in this item's coordinates. A card that is null, outside a window or
// without width is replaced by a rectangle of size CARD in the middle of this item, so callers get
// a usable area and a scale that does not come out as zero.
QRectF PowersFx::card_rect(QQuickItem *card) const
{
    if (!card || !card->window() || card->width() <= 0) {
        const QPointF c(width() / 2, height() / 2);
        return QRectF(c - QPointF(CARD.width() / 2, CARD.height() / 2), CARD);
    }
    const QRectF scene = card->mapRectToScene(QRectF(0, 0, card->width(), card->height()));
    return mapRectFromScene(scene);
}

// Finds where a bolt leaves a card: on the edge of its rectangle, grown by 8 px on each side, in
// the direction of `toward`. When `toward` is within 1 px of the centre there is no direction, and
// the centre itself is returned.
QPointF PowersFx::launch_point(QQuickItem *card, QPointF toward) const
{
    const QRectF r = card_rect(card).adjusted(-8, -8, 8, 8);
    const QPointF c = r.center();
    const QPointF d = toward - c;
    if (len(d) <= 1)
        return c;
    // Where the ray from the centre leaves the grown rectangle.
    const double tx = std::abs(d.x()) > 1e-9 ? (r.width() / 2) / std::abs(d.x()) : 1e18;
    // For a ray parallel to an axis the matching factor is set huge, so the other axis decides and
    // nothing is divided by zero.
    const double ty = std::abs(d.y()) > 1e-9 ? (r.height() / 2) / std::abs(d.y()) : 1e18;
    // The smaller factor belongs to the side hit first. With half sizes 100 and 150 and d = (300,
    // 200), tx is 0.33 and ty is 0.75, so the point lies at (100, 66.7) from the centre.
    return c + d * std::min(tx, ty);
}

// `fraction` runs from 0 to 1 over the pawn's rectangle, from its top left, so {0.5, 0.28} is the
// middle of the upper part. A token that is no LudoToken, or has an empty rectangle, gives the
// centre of this item.
QPointF PowersFx::pawn_point(QQuickItem *token, QPointF fraction) const
{
    QRectF r;
    if (auto *pawn = qobject_cast<LudoToken *>(token))
        r = pawn->pawn_global_rect();
    if (r.isEmpty())
        return QPointF(width() / 2, height() / 2);
    return mapFromScene(QPointF(r.x() + fraction.x() * r.width(), r.y() + fraction.y() * r.height()));
}

// A player panel that reports a shield point decides the place; otherwise the emblem sits near the
// card's top right corner, with insets that scale with the card.
QPointF PowersFx::emblem_position(QQuickItem *card) const
{
    if (auto *panel = qobject_cast<PlayerPanel *>(card); panel && panel->shield_point())
        return mapFromScene(*panel->shield_point());
    const QRectF r = card_rect(card);
    const double k = k_of(r);
    return QPointF(r.right() - 20 * k, r.top() + 16 * k);
}

// A disarmed shield still counts until its record is dropped, because its fade or block is not
// over.
bool PowersFx::is_active() const { return !_frost.isEmpty() || !_shield.isEmpty() || !_debris.isEmpty(); }

bool PowersFx::is_shield_armed(int key) const
{
    // value() yields a null record for an unknown key and adds nothing to the map, so these
    // queries are false or null for keys without an effect.
    const Shield s = _shield.value(key);
    return s && s->armed;
}

bool PowersFx::is_consuming(int key) const
{
    const Frost f = _frost.value(key);
    return f && f->consuming;
}

bool PowersFx::is_blocking(int key) const
{
    const Shield s = _shield.value(key);
    return s && s->blocking;
}

QQuickItem *PowersFx::emblem_of(int key) const
{
    const Shield s = _shield.value(key);
    return s ? s->emblem.data() : nullptr;
}

QQuickItem *PowersFx::frost_sprite_of(int key) const
{
    const Frost f = _frost.value(key);
    return f ? f->frost.data() : nullptr;
}

// --- Frame loop: runs only while a record or a debris piece lives. ---

void PowersFx::update_frame_hook()
{
    // Must be called after a change to the frost, shield or debris containers, since is_active is
    // worked out from them. `_frame_id` is 0 while nothing is registered, which keeps the callback
    // from being added twice.
    FrameTicker *ticker = FrameTicker::Instance();
    if (!ticker)
        return;
    if (is_active() && !_frame_id) {
        _frame_id = ticker->add(this, [this](double dt) { frame(dt); });
        ticker->wake();
    } else if (!is_active() && _frame_id) {
        ticker->remove(_frame_id);
        _frame_id = 0;
    }
}

// One tick: frosts follow their cards, idle shield emblems breathe, stray glints are thrown and
// debris flies. `dt` is the time since the last tick in seconds.
void PowersFx::frame(double dt)
{
    for (const Frost &f : std::as_const(_frost))
        place_frost(f);
    for (auto it = _shield.begin(); it != _shield.end(); ++it) {
        const Shield &s = it.value();
        // During a block run_block's tween moves the emblem, so the loop must leave it alone. A
        // disarmed one is fading out.
        if (!s->armed || s->blocking || !s->emblem)
            continue;
        s->t += dt;
        const QPointF p = emblem_position(s->card);
        // One breath takes about 3 s (2π / 2.1). The emblem's scale swings by 3.5% and the glow's
        // opacity between 0.22 and 0.46.
        const double b = std::sin(2.1 * s->t);
        s->emblem->setPosition(p);
        s->emblem->setScale(s->emblem_scale * (1 + 0.035 * b));
        if (s->glow) {
            s->glow->setPosition(p);
            s->glow->setOpacity(0.34 + 0.12 * b);
        }
        s->next_glint -= dt;
        if (s->next_glint <= 0) {
            s->next_glint = rand(2.6, 3.6);
            twinkle(p + QPointF(-11, -10), rgba(1, 0.93, 0.72), 0.42, QStringLiteral("gold_glint_1"));
        }
    }
    if (!_frost.isEmpty()) {
        // One timer serves all frosts: when it runs out, a random frost and one of its tokens are
        // picked, so glints do not become more frequent with more frozen seats.
        _glint_timer -= dt;
        if (_glint_timer <= 0) {
            _glint_timer = rand(0.5, 0.9);
            const QList<int> keys = _frost.keys();
            const Frost f = _frost.value(keys[_rng.bounded(int(keys.size()))]);
            // A frost that is breaking up gets no new glints, and bounded() needs a list that is
            // not empty.
            if (f && !f->consuming && !f->tokens.isEmpty()) {
                QQuickItem *t = f->tokens[_rng.bounded(int(f->tokens.size()))];
                if (t && t->isVisible())
                    twinkle(pawn_point(t, QPointF(rand(0.38, 0.62), rand(0.2, 0.6))), rgba(0.85, 0.96, 1.0, 0.9),
                            rand(0.28, 0.42));
            }
        }
    }
    // Runs from the back so that removeAt shifts only entries that have been handled already.
    for (int i = int(_debris.size()) - 1; i >= 0; --i) {
        Debris &d = _debris[i];
        d.age += dt;
        // The sprite can be gone before its life is up, for example with its layer; its record is
        // dropped in the same way as an expired one.
        if (!d.sprite || d.age >= d.life) {
            if (d.sprite)
                d.sprite->deleteLater();
            _debris.removeAt(i);
            continue;
        }
        // Velocity is updated before position. With gravity 900 and a tick of 0.016 s a piece
        // gains 14.4 px/s downwards.
        d.velocity += QPointF(0, d.gravity * dt);
        d.sprite->setPosition(d.sprite->position() + d.velocity * dt);
        d.sprite->setRotation(d.sprite->rotation() + qRadiansToDegrees(d.spin * dt));
        // The fade is slow at first: at half its life a piece still has 75% of its starting alpha,
        // and it reaches zero at the end.
        const double a = d.age / d.life;
        d.sprite->setOpacity(d.alpha * (1 - a * a));
    }
    // The last debris piece may have gone in this tick, so the hook is checked again and the
    // ticker is woken only if the callback stays registered.
    update_frame_hook();
    if (FrameTicker *ticker = FrameTicker::Instance(); ticker && _frame_id)
        ticker->wake();
}

// --- Freeze ---

PowersFx::Frost PowersFx::make_frost(int key, QQuickItem *card, const QList<QQuickItem *> &tokens, bool held)
{
    // Builds the record and all its items. With `held` they start in their settled look, frost at
    // progress 1 and emitters running; without it they start invisible or idle and run_freeze
    // brings them in.
    ensure_layers();
    // An older record under this key is cleared first. Coroutines still holding it then find
    // another record in the map and stop.
    clear_frost(key);
    Frost f = Frost::create();
    f->card = card;
    for (QQuickItem *t : tokens)
        f->tokens.append(t);
    // Two copies of one soft texture lie on the under layer: a dark pool and, added over it, a
    // fainter blue glow.
    f->pool = sprite(_under, QStringLiteral("soft_pool"), {}, 1, rgba(0, 0.03, 0.1, held ? 0.82 : 0));
    f->glow = sprite(_under, QStringLiteral("soft_pool"), {}, 1, rgba(0.35, 0.7, 1.0, held ? 0.2 : 0), true);
    f->frost = make(FROST_SCENE, _fx,
                    {{QStringLiteral("texture_source"), tex(QStringLiteral("frost_card"))},
                     {QStringLiteral("noise_source"), tex(QStringLiteral("noise"))},
                     {QStringLiteral("crack_source"), tex(QStringLiteral("frost_cracks"))},
                     {QStringLiteral("progress"), held ? 1.0 : 0.0},
                     {QStringLiteral("haze"), HAZE}});
    if (f->frost)
        f->frost->setObjectName(QStringLiteral("Frost_%1").arg(key));
    const QVariantMap common{{QStringLiteral("tint"), to_color(rgba(0.85, 0.95, 1.0, 0.85))},
                             {QStringLiteral("life"), 2.8},
                             {QStringLiteral("spin"), 40},
                             {QStringLiteral("emitting"), held}};
    QVariantMap snow = common;
    // The rate is the wanted number of live particles divided by their life: 12 / 2.8 is about 4.3
    // a second, which keeps some 12 in the air.
    snow.insert({{QStringLiteral("source"), tex(QStringLiteral("sparkle_1"))}, {QStringLiteral("rate"), 12 / 2.8},
                 {QStringLiteral("size_min"), 0.16 * tex_width(QStringLiteral("sparkle_1"))},
                 {QStringLiteral("size_max"), 0.36 * tex_width(QStringLiteral("sparkle_1"))},
                 {QStringLiteral("speed_min"), 3}, {QStringLiteral("speed_max"), 8}, {QStringLiteral("direction"), 90},
                 {QStringLiteral("box_w"), 212}, {QStringLiteral("box_h"), 372}, {QStringLiteral("outline"), true}});
    f->snow = particles(_fx, {}, snow);
    QVariantMap flakes = common;
    flakes.insert({{QStringLiteral("source"), tex(QStringLiteral("flake_1"))}, {QStringLiteral("rate"), 5 / 2.8},
                   {QStringLiteral("size_min"), 0.28 * tex_width(QStringLiteral("flake_1"))},
                   {QStringLiteral("size_max"), 0.42 * tex_width(QStringLiteral("flake_1"))},
                   {QStringLiteral("speed_min"), 10}, {QStringLiteral("speed_max"), 18},
                   {QStringLiteral("direction"), 90}, {QStringLiteral("spread"), 20}, {QStringLiteral("box_w"), 242},
                   {QStringLiteral("box_h"), 310}, {QStringLiteral("outline"), true}});
    f->flakes = particles(_fx, {}, flakes);
    // The record goes into the map before update_frame_hook, which would otherwise see nothing
    // active.
    _frost.insert(key, f);
    place_frost(f);
    update_frame_hook();
    return f;
}

// Fits all of a frost's items to the card's present rectangle. It runs once at creation and then
// every frame, so a card that moves or is resized keeps its frost.
void PowersFx::place_frost(const Frost &f)
{
    const QRectF r = card_rect(f->card);
    // Width and height have separate factors, so the frost covers a card whose proportions differ
    // from CARD.
    const double k = r.width() / CARD.width();
    const double ky = r.height() / CARD.height();
    if (f->frost) {
        f->frost->setPosition(r.topLeft() + QPointF(FROST_RECT.x() * k, FROST_RECT.y() * ky));
        f->frost->setSize(QSizeF(FROST_RECT.width() * k, FROST_RECT.height() * ky));
        // `jitter` acts as a switch: zero or more shakes, negative leaves the offsets alone. The
        // reach grows with the crack, from 1 at crack 0 to 3.5 at crack 1.
        if (f->jitter >= 0) {
            const double amp = 1 + 2.5 * f->frost->property("crack").toDouble();
            // The frost is an effect item this layer made and shakes each frame.
            f->frost->setProperty("jitter_x", rand(-amp, amp));
            f->frost->setProperty("jitter_y", rand(-amp, amp));
        }
    }
    const QPointF centre = r.center();
    // The under layer may belong to another host, so the centre is mapped from this item's
    // coordinates into the layer's.
    const QPointF under_centre = _under ? _under->mapFromItem(this, centre) : centre;
    const double pool_px = tex_width(QStringLiteral("soft_pool"));
    for (auto [item, sx, sy] : {std::tuple{f->pool.data(), 2.9, 3.8}, std::tuple{f->glow.data(), 1.7, 2.5}}) {
        if (!item)
            continue;
        // Sizes are counted in units of 64 px and divided by the texture's real width, so the pool
        // looks the same for any image resolution. At k = 1 the factor 2.9 means 185.6 px; with a
        // 128 px texture scale_x becomes 1.45.
        item->setPosition(under_centre);
        // The pool pieces are effect items this layer made and fits to the pawn each frame.
        item->setProperty("scale_x", sx * k * 64 / pool_px);
        item->setProperty("scale_y", sy * k * 64 / pool_px);
    }
    for (QQuickItem *p : {f->snow.data(), f->flakes.data()}) {
        if (!p)
            continue;
        p->setPosition(centre);
        // The snow emitters are effect items this layer made; their box follows the pawn.
        p->setProperty("box_w", (p == f->snow ? 212 : 242) * k);
        p->setProperty("box_h", (p == f->snow ? 372 : 310) * ky);
    }
}

void PowersFx::clear_frost(int key)
{
    // Taking the record out first is what stops coroutines waiting on it, as they compare their
    // copy with the map.
    const Frost f = _frost.take(key);
    if (!f)
        return;
    for (QQuickItem *s : {f->frost.data(), f->pool.data(), f->glow.data(), f->snow.data(), f->flakes.data()})
        if (s) {
            // deleteLater acts once control returns to the event loop, so the items are hidden now
            // to disappear at once.
            s->setVisible(false);
            s->deleteLater();
        }
    for (const auto &t : f->tokens)
        if (t)
            set_pawn_frost(t, 0.0);
    // This may have been the last active record, in which case the frame callback is removed.
    update_frame_hook();
}

// Starts the animated freeze. If the key has a frost in any state, even one breaking up, the call
// does nothing, so repeated calls do not restart it.
void PowersFx::freeze_apply(int key, QQuickItem *card, const QList<QQuickItem *> &tokens, QQuickItem *from_card)
{
    if (_frost.contains(key))
        return;
    Log::info(QStringLiteral("[ludo-powers] freeze_apply seat=%1").arg(key));
    sound(QStringLiteral("ui_tone"));
    const Frost f = make_frost(key, card, tokens, false);
    // The coroutine is started and not waited for. It takes the record by value and the attacking
    // card as a QPointer, so both can be used after its waits.
    run_freeze(key, f, from_card);
}

// Brings the frost to a wanted state without the opening animation. Switching on builds a settled
// frost, or just updates the card if one exists; its tokens then stay those of the first call.
void PowersFx::freeze_set_held(int key, QQuickItem *card, const QList<QQuickItem *> &tokens, bool on)
{
    const Frost f = _frost.value(key);
    if (on && !f) {
        make_frost(key, card, tokens, true);
        for (QQuickItem *t : tokens)
            if (t)
                set_pawn_frost(t, 1.0);
    } else if (on && f) {
        f->card = card;
    } else if (!on && f && !f->consuming) {
        // Reached only for a frost that is not being consumed; run_consume removes its own record
        // at the end, and clearing here would cut the shatter short.
        clear_frost(key);
    }
}

// Plays the opening: an optional bolt from the attacker, a flash at the card's top edge, then
// frost, pool, glow and snow fade in while the tokens ice over one by one.
QCoro::Task<> PowersFx::run_freeze(int key, Frost f, QPointer<QQuickItem> from_card)
{
    QPointer<PowersFx> self(this);
    const QRectF r = card_rect(f->card);
    const double k = k_of(r);
    const QPointF top(r.center().x(), r.top() + 4 * k);
    // Without an attacker, or when the card freezes itself, the bolt is left out and the impact
    // comes at once.
    if (from_card && from_card != f->card) {
        co_await bolt(launch_point(from_card, top), top, QStringLiteral("freeze"));
        // While the bolt flew the frost may have been cleared or made anew, and the old coroutine
        // must not animate the new one.
        if (!self || _frost.value(key) != f)
            co_return;
    }
    flash(top, rgba(0.75, 0.92, 1.0, 0.9), 6 * k, 0.45);
    burst(top, QStringLiteral("sparkle_0"), rgba(0.85, 0.96, 1.0), 16, {120, 300}, {0.2, 0.5}, 0.7);
    burst(top, QStringLiteral("flake_2"), rgba(0.9, 0.97, 1.0), 5, {60, 160}, {0.3, 0.5}, 0.9);
    flare_arena();
    if (f->frost)
        Tween::create(f->frost)->track(f->frost, "progress", 1.0, 1.3, QEasingCurve::OutSine);
    if (f->pool)
        Tween::create(f->pool)->track(f->pool, "opacity", 0.82, 1.0);
    if (f->glow)
        Tween::create(f->glow)->track(f->glow, "opacity", 0.2, 1.0);
    // Emitters this layer made, switched on and off by it.
    for (QQuickItem *p : {f->snow.data(), f->flakes.data()})
        if (p)
            p->setProperty("emitting", true);
    // The tokens start 0.14 s apart: the first after 0.3 s, the fourth after 0.72 s. The
    // crust_token coroutines are not awaited, so they overlap.
    for (int i = 0; i < f->tokens.size(); ++i) {
        if (f->tokens[i])
            set_pawn_frost(f->tokens[i], 0.0);
        crust_token(f, f->tokens[i], 0.3 + 0.14 * i);
    }
}

QCoro::Task<> PowersFx::crust_token(Frost f, QPointer<QQuickItem> token, double delay)
{
    QPointer<PowersFx> self(this);
    co_await Clock::sleep(delay);
    // Consuming ends the icing as well: otherwise these steps would put frost back on a pawn that
    // run_consume is melting. The same test follows every wait below.
    if (!self || !token || !f || f->consuming || !_frost.values().contains(f))
        co_return;
    twinkle(pawn_point(token, {0.5, 0.28}), rgba(0.9, 0.97, 1.0), 0.55);
    burst(pawn_point(token, {0.5, 0.6}), QStringLiteral("sparkle_4"), with_alpha(ICE, 0.9), 6, {30, 80}, {0.12, 0.26}, 0.45);
    // The frost rises with the crust bright, then the crust settles to white.
    const int steps = 7;
    // Seven steps of 0.05 s raise the frost from 1/7 to 1, with crust gains near 2 for a bright
    // look.
    for (int s = 1; s <= steps; ++s) {
        co_await Clock::sleep(0.35 / steps);
        if (!self || !token || !_frost.values().contains(f) || f->consuming)
            co_return;
        const double a = double(s) / steps;
        set_pawn_frost(token, a, rgba(1.8, 1.9, 2.0, 1));
    }
    // Six more steps of 0.05 s bring the gains down to 1; after the third the red gain is halfway,
    // at 1.4.
    for (int s = 1; s <= 6; ++s) {
        co_await Clock::sleep(0.3 / 6);
        if (!self || !token || !_frost.values().contains(f) || f->consuming)
            co_return;
        // As above: the handed-in pawn's crust settles back to white.
        if (auto *pawn = qobject_cast<LudoToken *>(token.data()))
            pawn->set_crust_tint(mix(rgba(1.8, 1.9, 2.0), rgba(1, 1, 1), s / 6.0));
    }
}

// Starts the shatter that ends a frost. `consuming` is set before the coroutine starts, so a
// second call is ignored and the glints and crust steps stop.
void PowersFx::freeze_consume(int key)
{
    const Frost f = _frost.value(key);
    if (!f || f->consuming)
        return;
    Log::info(QStringLiteral("[ludo-powers] freeze_consume seat=%1").arg(key));
    f->consuming = true;
    run_consume(key, f);
}

// Cracks the frost, shatters it into debris, fades what remains and removes the record. The map is
// checked after each wait because freeze_set_held or make_frost may meet the same key meanwhile.
QCoro::Task<> PowersFx::run_consume(int key, Frost f)
{
    QPointer<PowersFx> self(this);
    co_await Clock::sleep(0.3);
    if (!self || _frost.value(key) != f)
        co_return;
    // Zero turns on the shaking in place_frost, which grows by itself as the crack property rises.
    f->jitter = 0;
    if (f->frost) {
        Tween *t = Tween::create(f->frost);
        t->track(f->frost, "crack", 1.0, 0.55)->then()->track(f->frost, "flash", 0.7, 0.07);
        co_await *t;
    } else {
        // With no frost item to animate, the wait is as long as the two tween steps together, 0.55
        // + 0.07 s, so the burst comes at the same time.
        co_await Clock::sleep(0.62);
    }
    if (!self || _frost.value(key) != f)
        co_return;
    // The negative value stops place_frost from writing new offsets; the last ones are then set
    // back to zero by hand, or the frost would stay displaced.
    f->jitter = -1;
    if (f->frost) {
        // The frost this layer made stops shaking.
        f->frost->setProperty("jitter_x", 0.0);
        f->frost->setProperty("jitter_y", 0.0);
    }
    const QRectF r = card_rect(f->card);
    const double k = k_of(r);
    const QPointF c = r.center();
    flash(c, rgba(0.8, 0.95, 1.0, 0.85), 8 * k, 0.35);
    static const char *const chunks[] = {"chunk_big_0", "chunk_big_1", "chunk_big_2", "chunk_med_0",
                                         "chunk_med_1", "chunk_med_2", "chunk_med_3", "chunk_small_0",
                                         "chunk_small_1", "chunk_small_2", "chunk_small_3", "chunk_small_4"};
    const QRectF inner = r.adjusted(6, 6, -6, -6);
    // Spreads 18 chunks clockwise round the card's edge. The whole part of t is the side and the
    // rest the place along it: i = 7 gives t = 1.56, so side 1, the right edge, 56% of the way
    // down.
    for (int i = 0; i < 18; ++i) {
        const double t = 4.0 * i / 18;
        const int side = int(t);
        const double u = t - side;
        QPointF p;
        switch (side) {
        case 0: p = QPointF(inner.left() + u * inner.width(), inner.top()); break;
        case 1: p = QPointF(inner.right(), inner.top() + u * inner.height()); break;
        case 2: p = QPointF(inner.right() - u * inner.width(), inner.bottom()); break;
        default: p = QPointF(inner.left(), inner.bottom() - u * inner.height()); break;
        }
        p += QPointF(rand(-8, 8), rand(-8, 8));
        // There are 12 names for 18 pieces, so the first six are used twice.
        const QString name = QString::fromLatin1(chunks[i % 12]);
        const double size = (name.contains(u"big") ? 0.55 : name.contains(u"med") ? 0.6 : 0.7) * k * rand(0.8, 1.1);
        // Chunks fly outwards from the centre with an extra push upwards, negative y being up, and
        // gravity then pulls them down.
        const QPointF v = (norm(p - c) * rand(140, 380) + QPointF(rand(-40, 40), rand(-260, -90))) * k;
        debris(name, p, v, rand(-9, 9), rand(0.8, 1.15), 1100 * k, size, rgba(1, 1, 1));
    }
    burst(c, QStringLiteral("sparkle_0"), rgba(0.9, 0.97, 1.0), 14, {160, 380}, {0.2, 0.5}, 0.6);
    burst(c, QStringLiteral("flake_3"), rgba(1, 1, 1), 4, {80, 200}, {0.3, 0.5}, 0.9);
    // Tokens are guarded pointers: one that was destroyed during the freeze is skipped.
    for (const auto &token : f->tokens) {
        if (!token)
            continue;
        const QPointF pc = pawn_point(token, {0.5, 0.5});
        for (int j = 0; j < 4; ++j)
            debris(QStringLiteral("chunk_small_%1").arg(_rng.bounded(5)), pc + QPointF(rand(-12, 12), rand(-14, 14)),
                   QPointF(rand(-140, 140), rand(-240, -100)), rand(-10, 10), rand(0.5, 0.75), 900, rand(0.4, 0.6),
                   rgba(1, 1, 1));
        twinkle(pawn_point(token, {0.5, 0.3}), rgba(1, 1, 1), 0.5);
        // The pawn's frost is tweened to 0 here, so that by the time clear_frost sets it to 0
        // there is no visible jump.
        Tween::create(token)->track(token, "frost_amount", 0.0, 0.3);
    }
    flare_arena();
    // Emitters this layer made, switched off as the effect ends.
    for (QQuickItem *p : {f->snow.data(), f->flakes.data()})
        if (p)
            p->setProperty("emitting", false);
    if (f->frost)
        Tween::create(f->frost)->track(f->frost, "opacity", 0.0, 0.1);
    if (f->pool)
        Tween::create(f->pool)->track(f->pool, "opacity", 0.0, 0.7);
    if (f->glow)
        Tween::create(f->glow)->track(f->glow, "opacity", 0.0, 0.5);
    // Waits for the longest of the fades, the pool's 0.7 s, before the items are deleted.
    co_await Clock::sleep(0.7);
    if (self && _frost.value(key) == f)
        clear_frost(key);
}

// --- Attack bolt ---

QCoro::Task<> PowersFx::bolt(QPointF from, QPointF to, QString kind, double near_fraction, std::function<void()> near)
{
    // Charges a glow at `from`, then flies a glowing head with two particle trails along a curve
    // to `to`. The caller's co_await ends when the head arrives. `near` is called once, when the
    // flight has covered `near_fraction` of its time; a negative fraction turns it off.
    QPointer<PowersFx> self(this);
    ensure_layers();
    const QVector4D colour = attack_color(kind);
    QQuickItem *charge = sprite(_fx, QStringLiteral("glow_dot"), from, 1, with_alpha(colour, 0), true);
    burst(from, QStringLiteral("sparkle_2"), with_alpha(colour, 0.9), 10, {60, 140}, {0.18, 0.4}, 0.5);
    if (charge) {
        Tween *t = Tween::create(charge);
        t->track(charge, "scale", 3.6, 0.3)->track(charge, "opacity", 0.85, 0.3);
        co_await *t;
    } else {
        // Keeps the charge time at 0.3 s when the sprite could not be made.
        co_await Clock::sleep(0.3);
    }
    if (!self)
        co_return;
    const double w2 = tex_width(QStringLiteral("sparkle_2"));
    // As with the snow, rate times life is the number of live particles: 34 / 0.6 a second for 0.6
    // s keeps about 34.
    QQuickItem *trail = particles(_fx, from,
                                  {{QStringLiteral("source"), tex(QStringLiteral("sparkle_2"))},
                                   {QStringLiteral("tint"), to_color(with_alpha(colour, 0.9))},
                                   {QStringLiteral("rate"), 34 / 0.6}, {QStringLiteral("life"), 0.6},
                                   {QStringLiteral("speed_min"), 8}, {QStringLiteral("speed_max"), 46},
                                   {QStringLiteral("size_min"), 0.22 * w2}, {QStringLiteral("size_max"), 0.6 * w2},
                                   {QStringLiteral("spin"), 180}, {QStringLiteral("emitting"), true}});
    const QString second = kind == u"freeze" ? QStringLiteral("flake_2") : QStringLiteral("sparkle_5");
    const double w5 = tex_width(second);
    QQuickItem *trail2 = particles(_fx, from,
                                   {{QStringLiteral("source"), tex(second)},
                                    {QStringLiteral("tint"), to_color(rgba(1, 1, 1, 0.95))},
                                    {QStringLiteral("rate"), 8 / 0.8}, {QStringLiteral("life"), 0.8},
                                    {QStringLiteral("size_min"), 0.22 * w5}, {QStringLiteral("size_max"), 0.4 * w5},
                                    {QStringLiteral("emitting"), true}});
    QQuickItem *glow = sprite(_fx, QStringLiteral("glow_dot"), from, 3.4, with_alpha(colour, 0.9), true);
    QQuickItem *halo = sprite(_fx, QStringLiteral("glow_dot"), from, 6.5, with_alpha(colour, 0.35), true);
    QQuickItem *core = sprite(_fx, QStringLiteral("sparkle_0"), from, 1.3, rgba(1, 1, 1), true);
    QQuickItem *mark = sprite(_fx, kind == u"freeze" ? QStringLiteral("flake_0") : QStringLiteral("sparkle_3"), from, 0.85,
                              with_alpha(colour, 0.95));
    const QPointF chord = to - from;
    const double dist = len(chord);
    const QPointF mid = (from + to) / 2;
    const QPointF centre(width() / 2, height() / 2);
    // The chord turned by a right angle gives the direction in which the path bows out; for a
    // chord of no length, norm supplies a fixed upward one.
    QPointF normal(-chord.y(), chord.x());
    normal = norm(normal);
    // A path passing within 80 px of the middle bows upwards, since there "towards the centre"
    // would mean little. Any other path bows towards the centre: a negative dot product means the
    // normal points away, and it is flipped.
    if (len(mid - centre) <= 80) {
        if (normal.y() > 0)
            normal = -normal;
    } else if (QPointF::dotProduct(normal, centre - mid) < 0) {
        normal = -normal;
    }
    // The curve reaches half the control offset: at a distance of 500 the control lies 110 px off
    // the chord and the path bulges by 55. The limit of 170 takes hold from about 773 px.
    const QPointF control = mid + normal * std::min(170.0, 0.22 * dist);
    // Flies at about 1500 px per second within limits: 900 px takes 0.6 s, anything under 750 px
    // takes 0.5 s and anything over 1275 px takes 0.85 s.
    const double duration = std::clamp(dist / 1500.0, 0.5, 0.85);
    if (charge)
        Tween::create(charge)->track(charge, "opacity", 0.0, 0.4);
    QEasingCurve ease(QEasingCurve::InOutSine);
    const double began = frame_now();
    double t = 0;
    bool near_done = near_fraction < 0;
    // Progress comes from elapsed time, not from counting frames, so a slow frame rate gives
    // bigger steps and the same duration.
    while (t < duration) {
        // The ticker is woken before the wait so that a next frame comes even if nothing else asks
        // for one.
        if (FrameTicker *ticker = FrameTicker::Instance())
            ticker->wake();
        co_await next_frame();
        if (!self)
            co_return;
        t = frame_now() - began;
        // The clamp makes the last pass land exactly on `to`, however late the frame was.
        const double f = std::min(1.0, t / duration);
        const QPointF p = bezier(from, control, to, ease.valueForProgress(f));
        for (QQuickItem *s : {trail, trail2, glow, halo, core, mark})
            if (s)
                s->setPosition(p);
        if (mark)
            mark->setRotation(qRadiansToDegrees(7 * f));
        if (core)
            core->setRotation(qRadiansToDegrees(-4 * f));
        if (halo)
            halo->setOpacity(0.35 + 0.1 * std::sin(30 * t));
        // The flag is set before the call, so `near` runs once even though later frames also pass
        // the fraction.
        if (!near_done && f >= near_fraction) {
            near_done = true;
            if (near)
                near();
        }
        if (FrameTicker *ticker = FrameTicker::Instance())
            ticker->wake();
    }
    // The loop ends at progress 1, so this call is left for fractions above 1.
    if (!near_done && near)
        near();
    if (charge)
        charge->deleteLater();
    // Emitters this layer made, switched off as the effect ends.
    for (QQuickItem *p : {trail, trail2})
        if (p)
            p->setProperty("emitting", false);
    // The head vanishes on arrival, while the trails stay visible with their emission switched off
    // so that live particles can fade. All are freed 0.6 s later; free_later accepts null.
    for (QQuickItem *s : {glow, halo, core, mark})
        if (s)
            s->setVisible(false);
    for (QQuickItem *s : {trail, trail2, glow, halo, core, mark})
        free_later(s, 0.6);
}

// --- Shield ---

PowersFx::Shield PowersFx::make_shield(int key, QQuickItem *card)
{
    // Returns the key's record, making it if needed, so arming and blocking share one shield. A
    // new one starts invisible: emblem_in shows it, and a block without a prior arming leaves the
    // emblem unseen.
    ensure_layers();
    Shield s = _shield.value(key);
    if (s)
        return s;
    s = Shield::create();
    s->card = card;
    const QRectF r = card_rect(card);
    const double k = k_of(r);
    const double ew = tex_width(QStringLiteral("shield_emblem"));
    // The scale at which the emblem is drawn EMBLEM_W wide on a card of normal size, whatever the
    // texture's own width.
    s->emblem_scale = EMBLEM_W * k / ew;
    const QPointF p = emblem_position(card);
    s->glow = sprite(_fx, QStringLiteral("glow_dot"), p, 1.7 * k, with_alpha(GOLD, 0), true);
    s->emblem = sprite(_fx, QStringLiteral("shield_emblem"), p, s->emblem_scale, rgba(1, 1, 1, 0));
    // The ring is a child of the emblem, so its offset is divided by the emblem's scale: at scale
    // 0.5 it is 12 local units, which show as 6 px. The lower bound keeps the division valid for a
    // tiny scale.
    if (s->emblem) {
        s->emblem->setObjectName(QStringLiteral("ShieldEmblem_%1").arg(key));
        // The soft ring behind the emblem, 1.24 of its drawn width, 6 px below its centre.
        s->ring = sprite(s->emblem, QStringLiteral("soft_ring"), QPointF(0, 6 / std::max(1e-3, s->emblem_scale)),
                         0.62 * ew / 256 * 2, rgba(1.0, 0.82, 0.45, 0.85), true);
        // A child with negative z is drawn behind its parent. As a child the ring also fades,
        // moves and is deleted with the emblem, so no other code needs to handle it.
        if (s->ring)
            s->ring->setZ(-1);
    }
    _shield.insert(key, s);
    update_frame_hook();
    return s;
}

// Plays the emblem's entrance. It resets position, scale, gains and opacity first, because after a
// block the emblem was left at the dome with opacity 0.
void PowersFx::emblem_in(const Shield &s)
{
    if (!s->emblem)
        return;
    const QPointF p = emblem_position(s->card);
    s->emblem->setPosition(p);
    s->emblem->setScale(0.2 * s->emblem_scale);
    // The emblem is a sprite this layer made: its colour gain is set with it.
    for (auto [prop, v] : {std::pair{"mr", 1.8}, std::pair{"mg", 1.6}, std::pair{"mb", 1.2}})
        s->emblem->setProperty(prop, v);
    // The overbright gains are set while the emblem is invisible; tint_to then brings opacity up
    // to 1 and the gains down to 1 together.
    s->emblem->setOpacity(0);
    Tween *t = Tween::create(s->emblem);
    t->track(s->emblem, "scale", s->emblem_scale, 0.35, QEasingCurve::OutBack);
    tint_to(t, s->emblem, rgba(1, 1, 1, 1), 0.45);
    if (s->glow) {
        s->glow->setPosition(p);
        Tween::create(s->glow)->track(s->glow, "opacity", 0.4, 0.45);
    }
    twinkle(p + QPointF(-12, -12), rgba(1, 0.9, 0.6), 0.6, QStringLiteral("gold_glint_1"));
    burst(p, QStringLiteral("gold_glint_3"), GOLD, 6, {40, 110}, {0.15, 0.3}, 0.5);
}

// Fades the emblem and glow, then drops the record if it is still unwanted.
QCoro::Task<> PowersFx::emblem_out(int key, Shield s)
{
    QPointer<PowersFx> self(this);
    Tween *t = nullptr;
    if (s->emblem) {
        t = Tween::create(s->emblem);
        t->track(s->emblem, "opacity", 0.0, 0.3);
    }
    if (s->glow)
        Tween::create(s->glow)->track(s->glow, "opacity", 0.0, 0.3);
    // The wait also happens without an emblem, so the record lives equally long in both cases.
    if (t)
        co_await *t;
    else
        co_await Clock::sleep(0.3);
    if (!self || _shield.value(key) != s)
        co_return;
    // During the fade the shield may have been armed again or a block may have begun; either still
    // uses the record, so it stays.
    if (!s->armed && !s->blocking)
        drop_shield(key);
}

void PowersFx::drop_shield(int key)
{
    // Taken from the map before its items go, so that a waiting emblem_out or run_block no longer
    // recognises it and ends.
    const Shield s = _shield.take(key);
    if (!s)
        return;
    for (QQuickItem *i : {s->emblem.data(), s->glow.data()})
        if (i) {
            i->setVisible(false);
            i->deleteLater();
        }
    update_frame_hook();
}

// Sets the wanted state and can be repeated: animations start on a change from off to on or back,
// while the card is updated on every "on" call. While a block plays, only the flag changes and
// run_block acts on it at the end.
void PowersFx::shield_set_armed(int key, QQuickItem *card, bool on)
{
    if (on) {
        const Shield s = make_shield(key, card);
        s->card = card;
        if (!s->armed) {
            s->armed = true;
            if (!s->blocking)
                emblem_in(s);
        }
        return;
    }
    // Switching off looks the record up without making one, so a key with no shield is left alone.
    const Shield s = _shield.value(key);
    if (s && s->armed) {
        s->armed = false;
        if (!s->blocking)
            emblem_out(key, s);
    }
}

// Plays a block against `attack`. One block per key runs at a time, and further calls are ignored
// until it ends. The shield need not be armed, since make_shield supplies a record.
void PowersFx::shield_block(int key, QQuickItem *card, const QString &attack, QQuickItem *from_card)
{
    const Shield existing = _shield.value(key);
    if (existing && existing->blocking)
        return;
    Log::info(QStringLiteral("[ludo-powers] shield_block seat=%1 attack=%2").arg(key).arg(attack));
    sound(QStringLiteral("power_shield"));
    const Shield s = make_shield(key, card);
    s->card = card;
    // Set before the coroutine starts, so the frame loop stops placing the emblem and
    // shield_set_armed leaves the ending to run_block.
    s->blocking = true;
    run_block(key, s, attack, from_card);
}

// Sends a bolt at the card, raises a dome while it is in flight, shows the impact, shatters the
// dome and then restores or drops the shield. Position and size are measured once here, so all
// parts of the block agree.
QCoro::Task<> PowersFx::run_block(int key, Shield s, QString attack, QPointer<QQuickItem> from_card)
{
    QPointer<PowersFx> self(this);
    const QRectF r = card_rect(s->card);
    const double k = k_of(r);
    const QPointF centre = r.topLeft() + QPointF(100, 150) * k;
    const double w = 252 * k;
    const double dome_px = tex_width(QStringLiteral("shield_dome"));
    // The dome is drawn 252 px wide at k = 1; `full` is the scale that does this for the texture's
    // real width.
    const double full = w / dome_px;
    QQuickItem *dome = sprite(_fx, QStringLiteral("shield_dome"), centre, 0.35 * full, rgba(1, 1, 1, 0));
    if (dome)
        dome->setObjectName(QStringLiteral("ShieldDome_%1").arg(key));
    QQuickItem *halo = sprite(_fx, QStringLiteral("glow_dot"), centre + QPointF(0, 0.12 * w * DOME_ASPECT),
                              1.9 * w / 64, with_alpha(GOLD, 0), true);
    QPointF source = (from_card && from_card != s->card) ? launch_point(from_card, centre) : QPointF(width() / 2, height() / 2);
    // A source almost on top of the dome would leave the bolt no path or direction, so it is moved
    // 260 px straight above.
    if (len(source - centre) < 40)
        source = centre - QPointF(0, 260);
    // The bolt stops short of the centre, 0.4 of the width towards its source: 100.8 px out when w
    // is 252, so it strikes the dome's side.
    const QPointF aim = centre + norm(source - centre) * (0.4 * w);
    const QVector4D colour = attack_color(attack);
    // Run by bolt halfway through the flight, so the dome stands before the bolt lands. It
    // captures the record and points by value, because it is called after later waits. The emblem
    // rises into the dome and fades as the dome grows.
    auto rise = [this, s, dome, halo, centre, w, full]() {
        if (s->emblem) {
            Tween *t = Tween::create(s->emblem);
            t->track(s->emblem, "y", centre.y() - 0.32 * w * DOME_ASPECT, 0.18)
                ->track(s->emblem, "x", centre.x(), 0.18)
                ->track(s->emblem, "opacity", 0.0, 0.18);
        }
        if (s->glow)
            Tween::create(s->glow)->track(s->glow, "opacity", 0.0, 0.18);
        if (dome) {
            Tween::create(dome)->track(dome, "scale", full, 0.26, QEasingCurve::OutBack);
            Tween *c = Tween::create(dome);
            // then() closes the bright step, so the second tint starts after the first instead of
            // competing with it for the same properties.
            tint_to(c, dome, rgba(1.7, 1.5, 1.2, 1), 0.14)->then();
            tint_to(c, dome, rgba(1, 1, 1, 0.96), 0.22);
        }
        if (halo)
            Tween::create(halo)->track(halo, "opacity", 0.5, 0.18);
        flash(centre, with_alpha(GOLD, 0.75), 1.3 * w / 64, 0.4);
        burst(centre, QStringLiteral("gold_glint_4"), GOLD, 8, {80, 220}, {0.18, 0.36}, 0.6);
    };
    co_await bolt(source, aim, attack, 0.5, rise);
    if (!self || _shield.value(key) != s)
        co_return;
    // Impact.
    flash(aim, with_alpha(mix(colour, rgba(1, 1, 1), 0.4), 0.95), 4.2 * k, 0.35);
    // Sparks spray back the way the bolt came. The angle is in degrees with y pointing down, so a
    // source straight above gives -90.
    const QPointF back = source - aim;
    const double dir = qRadiansToDegrees(std::atan2(back.y(), back.x()));
    burst(aim, QStringLiteral("sparkle_0"), colour, 18, {200, 430}, {0.2, 0.48}, 0.6, {0, 260}, dir, 70);
    if (attack == u"freeze") {
        burst(aim, QStringLiteral("flake_2"), rgba(1, 1, 1), 5, {120, 260}, {0.28, 0.42}, 0.8, {0, 200}, dir, 80);
        const QPointF d = norm(back);
        for (int i = 0; i < 5; ++i) {
            const double a = rand(-0.9, 0.9);
            // Turns the unit vector by a random angle of up to 0.9 radians, about 52 degrees, to
            // either side, which fans the ice chunks out around the way back.
            const QPointF turned(d.x() * std::cos(a) - d.y() * std::sin(a), d.x() * std::sin(a) + d.y() * std::cos(a));
            debris(QStringLiteral("chunk_small_%1").arg(_rng.bounded(5)), aim, turned * rand(220, 380) + QPointF(0, -80),
                   rand(-10, 10), rand(0.5, 0.8), 900, rand(0.45, 0.65), rgba(1, 1, 1));
        }
    }
    if (QQuickItem *ring = sprite(_fx, QStringLiteral("soft_ring"), aim, 0.08, rgba(1.0, 0.86, 0.5, 0.95), true)) {
        Tween *t = Tween::create(ring);
        t->track(ring, "scale", 1.4 * w / 256, 0.4)->track(ring, "opacity", 0.0, 0.4);
        t->on_finished([ring] { ring->deleteLater(); });
    }
    if (dome) {
        // The dome is squashed wide and flat, overshoots to narrow and tall, then settles at 1;
        // each then() parts one stage from the next.
        Tween *wob = Tween::create(dome);
        tint_to(wob, dome, rgba(2.0, 1.8, 1.5, 0.96), 0.05);
        wob->track(dome, "scale_x", 1.04, 0.07)->track(dome, "scale_y", 0.95, 0.07)->then();
        wob->track(dome, "scale_x", 0.98, 0.09)->track(dome, "scale_y", 1.03, 0.09);
        tint_to(wob, dome, rgba(1.1, 1.05, 1.0, 0.96), 0.2)->then();
        wob->track(dome, "scale_x", 1.0, 0.12)->track(dome, "scale_y", 1.0, 0.12);
    }
    for (double at : {0.08, 0.18, 0.28}) {
        QPointer<PowersFx> g(this);
        Clock::call_later(at, this, [this, centre, w] {
            twinkle(centre + QPointF(rand(-0.38, 0.38) * w, rand(-0.36, 0.1) * w * DOME_ASPECT), rgba(1, 0.92, 0.7), 0.5,
                    QStringLiteral("gold_glint_%1").arg(2 + _rng.bounded(8)));
        });
    }
    // Leaves time for the wobble and for the glints, the last of which is due at 0.28 s, before
    // the dome breaks.
    co_await Clock::sleep(0.42);
    if (!self || _shield.value(key) != s) {
        if (dome)
            dome->deleteLater();
        if (halo)
            halo->deleteLater();
        co_return;
    }
    // The dome bursts.
    if (dome)
        dome->setVisible(false);
    flare_arena();
    flash(centre, with_alpha(GOLD, 0.95), 1.8 * w / 64, 0.5);
    // Fragments shrink with the dome but not below half size, so they stay visible on small cards.
    const double ks = std::max(w / 252, 0.5);
    for (int i = 0; i < 16; ++i) {
        // The angles run from π to 2π, the upper half on a screen with y down. Each fragment has
        // its own sixteenth of the arc plus a random part of it, which avoids both gaps and a
        // regular pattern.
        const double a = M_PI + M_PI * (i + rand(0, 1)) / 16;
        const QPointF p = centre + QPointF(0.44 * w * std::cos(a), 0.5 * w * DOME_ASPECT * std::sin(a) + 0.18 * w * DOME_ASPECT);
        const QPointF v = (norm(p - centre) * rand(220, 480) + QPointF(rand(-40, 40), -140)) * ks;
        // Ten fragment pictures serve 16 pieces, so the names repeat from the eleventh on.
        debris(QStringLiteral("gold_frag_%1").arg(i % 10), p, v, rand(-8, 8), rand(0.9, 1.3), 1000, rand(0.36, 0.55) * ks,
               rgba(1, 1, 1));
    }
    for (int i = 0; i < 6; ++i)
        Clock::call_later(0.06 * i, this, [this, centre, w, ks] {
            twinkle(centre + QPointF(rand(-0.6, 0.6) * w, rand(-0.5, 0.3) * w * DOME_ASPECT), rgba(1, 0.92, 0.7),
                    rand(0.5, 0.8) * ks, QStringLiteral("gold_glint_%1").arg(_rng.bounded(10)));
        });
    for (int i = 0; i < 2; ++i) {
        // The two orbs start 0.15 of the width to the left and right of the centre.
        if (QQuickItem *orb = sprite(_fx, QStringLiteral("gold_orb_%1").arg(i), centre + QPointF((i - 0.5) * 0.3 * w, -0.1 * w),
                                     0.3 * ks, rgba(1, 1, 1, 0.9), true)) {
            Tween *t = Tween::create(orb);
            t->track(orb, "scale", 1.3 * ks, 0.55)->track(orb, "opacity", 0.0, 0.55);
            t->on_finished([orb] { orb->deleteLater(); });
        }
    }
    if (halo) {
        Tween *t = Tween::create(halo);
        t->track(halo, "opacity", 0.0, 0.6);
        t->on_finished([halo] { halo->deleteLater(); });
    }
    if (dome)
        dome->deleteLater();
    // Matches the halo's 0.6 s fade, so the emblem does not return while the burst is still
    // glowing.
    co_await Clock::sleep(0.6);
    if (!self || _shield.value(key) != s)
        co_return;
    // Cleared first so the frame loop may move the emblem again. `armed` is read only now, which
    // takes in any arming or disarming during the block.
    s->blocking = false;
    if (s->armed)
        emblem_in(s);
    else
        drop_shield(key);
}

// --- Double dice ---

void PowersFx::double_dice_begin(QQuickItem *card, QPointF land)
{
    Log::info(QStringLiteral("[ludo-powers] double_dice_begin"));
    run_double_dice(card, land);
}

// Flies the icon from the card to the landing point. It keeps no record, so two runs can overlap
// without affecting each other.
QCoro::Task<> PowersFx::run_double_dice(QPointer<QQuickItem> card, QPointF land)
{
    QPointer<PowersFx> self(this);
    ensure_layers();
    QQuickItem *layer = _fx.data();
    const QRectF r = card_rect(card);
    const double k = r.width() / CARD.width();
    // Positions in this node's coordinates; the landing comes global.
    const QPointF start = r.center();
    const QPointF end = mapFromScene(land);
    flash(start, with_alpha(GOLD, 0.9), 7 * k, 0.5, layer);
    burst(start, QStringLiteral("gold_glint_3"), GOLD, 10, {80, 220}, {0.18, 0.36}, 0.6, {}, -90, 180, layer);
    if (QQuickItem *ring = sprite(layer, QStringLiteral("soft_ring"), start, 0.2 * k, rgba(1.0, 0.86, 0.5, 0.95), true)) {
        Tween *t = Tween::create(ring);
        t->track(ring, "scale", 1.3 * k, 0.5)->track(ring, "opacity", 0.0, 0.5);
        t->on_finished([ring] { ring->deleteLater(); });
    }
    const QUrl icon_url = tex(DOUBLE_DICE_ICON);
    // Without the picture the effect ends after the flash, burst and ring at the card.
    if (icon_url.isEmpty())
        co_return;
    // Draws the icon 120 px wide at k = 1; a 240 px texture gives a scale of 0.5.
    const double full = 120 * k / tex_width(DOUBLE_DICE_ICON);
    // The glow is twice as wide as the icon: 4 × 120 / 64 / 2 = 3.75 at k = 1, times the 64 px
    // texture is 240 px.
    QQuickItem *glow = sprite(layer, QStringLiteral("glow_dot"), start, 4 * full * tex_width(DOUBLE_DICE_ICON) / 64 / 2,
                              with_alpha(GOLD, 0.6), true);
    QQuickItem *icon = sprite(layer, DOUBLE_DICE_ICON, start, 0.3 * full, rgba(1.6, 1.4, 1.1, 0));
    if (!icon)
        co_return;
    icon->setObjectName(QStringLiteral("DoubleDiceFly"));
    Tween *grow = Tween::create(icon);
    grow->track(icon, "scale", full, 0.3);
    tint_to(grow, icon, rgba(1, 1, 1, 1), 0.3);
    co_await *grow;
    // The icon hangs at full size for a moment before it sets off.
    co_await Clock::sleep(0.25);
    if (!self || !icon)
        co_return;
    // The control point lies 160 px, scaled, above the middle of the chord, so the arc rises 80 px
    // above it at its halfway point.
    const QPointF control = (start + end) / 2 - QPointF(0, 160 * k);
    QEasingCurve ease(QEasingCurve::InOutSine);
    const double began = frame_now();
    double t = 0;
    while (t < 0.6) {
        if (FrameTicker *ticker = FrameTicker::Instance())
            ticker->wake();
        co_await next_frame();
        if (!self || !icon)
            co_return;
        t = frame_now() - began;
        // Time is capped at 1 before easing, so the last pass puts the icon on the landing point,
        // at 80% of its full size.
        const double f = ease.valueForProgress(std::min(1.0, t / 0.6));
        const QPointF p = bezier(start, control, end, f);
        icon->setPosition(p);
        icon->setScale(full * (1 - 0.2 * f));
        if (glow)
            glow->setPosition(p);
        if (FrameTicker *ticker = FrameTicker::Instance())
            ticker->wake();
    }
    flash(end, with_alpha(GOLD, 0.85), 6 * k, 0.45, layer);
    burst(end, QStringLiteral("gold_glint_4"), GOLD, 10, {80, 240}, {0.18, 0.36}, 0.6, {}, -90, 180, layer);
    for (int i = 0; i < 2; ++i)
        twinkle(end + QPointF((i - 0.5) * 60 * k, -20 * k), rgba(1, 0.92, 0.7), 0.6, QStringLiteral("gold_glint_%1").arg(i + 1), layer);
    Tween *fade = Tween::create(icon);
    fade->track(icon, "opacity", 0.0, 0.25);
    if (glow)
        fade->track(glow, "opacity", 0.0, 0.25);
    // Both sprites are freed together after the shared fade; the glow may not have been made, so
    // it is tested.
    fade->on_finished([icon, glow] {
        icon->deleteLater();
        if (glow)
            glow->deleteLater();
    });
}
