/*
 * Runs one live preview at a time: dice thrown in a loop, an arena background, or pieces on a bead
 * skin's stand. show_item() stops what is running and tries the kinds in that order. Dice wait in
 * frame() until the host is large enough; after that each settled throw schedules the next through
 * two Tween pauses. The loop's steps check _kind before acting, so clearing it in stop() ends the
 * loop.
 */
#include "screens/shop/purchase_preview.h"

#include "core/frame_ticker.h"
#include "core/services/player_state.h"
#include "living/looks.h"
#include "living/actor.h"
#include "living/piece_preview.h"
#include "match/dice_throw/dice_throw.h"
#include "match/dice_throw/dice_themes.h"
#include "match/overlays/match_background.h"
#include "shared/catalog/cosmetic_catalog.h"
#include "shared/ui/tween.h"
#include "singletons/game_manager.h"

#include <QRandomGenerator>

PurchasePreview::PurchasePreview(QQuickItem *parent) : UiControl(parent)
{
    mark_scene_root();
    // The callback captures a bare this, so the id is kept for the destructor to unregister it;
    // otherwise the ticker could call into a destroyed object.
    _tick_id = FrameTicker::Instance()->add(this, [this](double) { frame(); });
}

PurchasePreview::~PurchasePreview()
{
    FrameTicker::Instance()->remove(_tick_id);
}

void PurchasePreview::_ready()
{
    _host = required_item(QStringLiteral("Host"));
    _dice = qobject_cast<DiceThrowBase *>(required_part(QStringLiteral("Dice")));
    _arena = qobject_cast<MatchBackground *>(required_part(QStringLiteral("Arena")));
    _stands = required_item(QStringLiteral("Stands"));
    if (_dice)
        connect(_dice, &DiceThrowBase::settled, this, [this] { on_settled(); });
}

QString PurchasePreview::friendly_id(const QJsonObject &item)
{
    const QString fid = CosmeticCatalog::friendly_id_of(item);
    return fid.isEmpty() ? item.value(QLatin1String("Id")).toString() : fid;
}

QStringList PurchasePreview::dice_themes_of(const QString &fid)
{
    QStringList out;
    if (fid.isEmpty())
        return out;
    for (const DiceThemeRow &row : DiceThemes::THEMES())
        if (row.pack == fid)
            out << row.key;
    return out;
}

QString PurchasePreview::arena_key_of(const QString &fid)
{
    if (fid.isEmpty())
        return {};
    for (const CosmeticCatalog::Arena &a : CosmeticCatalog::ARENAS)
        if (a.friendly_id == fid)
            return a.key;
    return {};
}

QString PurchasePreview::stand_key_of(const QString &fid)
{
    if (fid.isEmpty() || !PiecePreview::living_boards())
        return {};
    for (const CosmeticCatalog::BeadSkin &s : CosmeticCatalog::BEAD_SKINS)
        if (s.friendly_id == fid && Looks::SKINS.contains(s.key))
            return s.key;
    return {};
}

QString PurchasePreview::kind_of(const QJsonObject &item)
{
    // Tests the kinds in the same order as show_item(), but only by lookup. An arena that fails to
    // apply is still "arena" here, while show_item() moves on past it.
    const QString fid = friendly_id(item);
    if (!dice_themes_of(fid).isEmpty())
        return QStringLiteral("dice");
    if (!arena_key_of(fid).isEmpty())
        return QStringLiteral("arena");
    if (!stand_key_of(fid).isEmpty())
        return QStringLiteral("stand");
    return {};
}

void PurchasePreview::set_kind(const QString &kind)
{
    if (_kind == kind)
        return;
    _kind = kind;
    emit kind_changed();
}

bool PurchasePreview::show_item(const QJsonObject &item)
{
    // Clearing first means a failed lookup leaves the stage idle. Restarting the same kind also
    // passes through "", so kind_changed() fires twice.
    stop();
    const QString fid = friendly_id(item);
    const QStringList themes = dice_themes_of(fid);
    if (!themes.isEmpty()) {
        _themes = themes;
        _next_throw = 0;
        // Nothing is thrown yet, because the host may not have its size. The flag hands the first
        // throw to frame(), and wake() asks the ticker for a frame.
        _waiting = true;
        set_kind(QStringLiteral("dice"));
        FrameTicker::Instance()->wake();
        return true;
    }
    const QString arena = arena_key_of(fid);
    if (!arena.isEmpty() && _arena && _arena->apply_arena(arena, QStringLiteral("ludo"))) {
        _arena->set_follow_width(false);
        set_kind(QStringLiteral("arena"));
        return true;
    }
    const QString stand = stand_key_of(fid);
    if (!stand.isEmpty()) {
        const GameManager *gm = GameManager::Instance();
        // Without a game manager or player state the look is empty, and the pieces are still given
        // the stand.
        const QString look = gm && gm->PlayerState ? gm->PlayerState->avatar_url : QString();
        set_kind(QStringLiteral("stand"));
        if (_stands)
            for (QQuickItem *child : _stands->childItems())
                if (auto *piece = qobject_cast<PiecePreview *>(child))
                    piece->show_avatar(look, stand);
        return true;
    }
    return false;
}

void PurchasePreview::stop()
{
    // The kind goes first, so a settled signal or pause that ends during or after the cleanup
    // finds no dice preview and does not throw again.
    set_kind(QString());
    _waiting = false;
    _themes.clear();
    if (_sequence)
        _sequence->kill();
    _sequence = nullptr;
    if (_dice)
        _dice->clear();
    if (_arena)
        _arena->clear_arena();
}

QRectF PurchasePreview::host_rect() const
{
    return _host ? _host->mapRectToScene(_host->boundingRect()) : QRectF();
}

void PurchasePreview::frame()
{
    if (!_waiting)
        return;
    const QRectF r = host_rect();
    // Both sides must reach the minimum. The flag is cleared before throwing, so this path throws
    // once per show_item(); until then each frame requests another.
    if (r.width() >= MIN_HOST_PX && r.height() >= MIN_HOST_PX) {
        _waiting = false;
        throw_dice();
        return;
    }
    FrameTicker::Instance()->wake();
}

void PurchasePreview::throw_dice()
{
    if (_kind != u"dice" || _themes.isEmpty() || !window() || !_dice)
        return;
    const QRectF r = host_rect();
    const double die = _dice->die_px();
    // The landing area is 80 percent of the host's width; its height aims at 3.25 dice, kept 12
    // below the host's height but at least half of it. A 400 x 200 host with a die of 40 gives 320
    // x 130; a die of 80 is capped at 188.
    const QSizeF land(0.8 * r.width(), std::max(0.5 * r.height(), std::min(r.height() - 12.0, 3.25 * die)));
    const QRectF landing(r.center() - QPointF(land.width() / 2, land.height() / 2), land);
    _dice->set_view_center(r.center());
    // The upper bound of bounded() is excluded, so each die gets 1 to 6.
    const QList<int> values{int(QRandomGenerator::global()->bounded(1, 7)), int(QRandomGenerator::global()->bounded(1, 7))};
    // The counter keeps growing and the remainder wraps it: two themes alternate 0, 1, 0, 1.
    const QString theme = _themes.at(_next_throw % _themes.size());
    ++_next_throw;
    _dice->throw_values(values, theme, landing, QVariant(QPointF(r.left() + 0.18 * r.width(), r.bottom() + 60.0)));
}

void PurchasePreview::on_settled()
{
    if (_kind != u"dice")
        return;
    if (_sequence)
        _sequence->kill();
    QPointer<PurchasePreview> self(this);
    // The dice rest for 1.6 s, fade for 0.3 s and stay away 0.15 s more, so the next throw comes
    // about 2.05 s after settling. The QPointer covers the stage being destroyed during a pause.
    _sequence = Tween::create(this)->pause(HOLD_SEC)->on_finished([self] {
        if (!self || self->_kind != u"dice")
            return;
        if (self->_dice)
            self->_dice->fade_out(FADE_SEC);
        self->_sequence = Tween::create(self)->pause(FADE_SEC + REFIRE_GAP_SEC)->on_finished([self] {
            if (self)
                self->throw_dice();
        });
    });
}
