/*
 * Edits one look, held in _config, and derives the grid, the expression row, the tier tiles and
 * the buy and save states from it. Opening shows a locally known look at once; the stored profile
 * and the shop's items arrive later through coroutines and redraw the screen. Choices change
 * _config and end in redraw(), which also corrects a tier the character cannot show. Buying passes
 * through a confirm dialog before purchase(), while saving leaves the screen only on success.
 * After a wait, each coroutine checks that the controller still exists and is in the tree before
 * touching it.
 */
#include "screens/cosmetics/avatar_build_controller.h"

#include "core/backend/backend_catalog.h"
#include "core/backend/backend_profile.h"
#include "core/backend/backend_session.h"
#include "core/backend/backend_user.h"
#include "core/services/player_state.h"
#include "living/actor.h"
#include "living/piece_preview.h"
#include "screens/cosmetics/avatar_build_texts.h"
#include "screens/shop/avatar_wear.h"
#include "shared/catalog/cosmetic_catalog.h"
#include "shared/ui/async_safe.h"
#include "shared/ui/callable.h"
#include "shared/ui/design.h"
#include "shared/ui/dialogs/dialog_manager.h"
#include "shared/ui/navigation/routes.h"
#include "shared/ui/navigation/scene_router.h"
#include "shared/ui/ui_tree.h"
#include "singletons/game_manager.h"

#include <QDebug>
#include <QJsonArray>

namespace {

// May be null; callers here test it and then treat the player as signed out or owning nothing.
GameManager *gm()
{
    return GameManager::Instance();
}

QString expression_name(const QString &key)
{
    if (key == u"neutral")
        return AvatarBuildTexts::EXPR_NEUTRAL;
    if (key == u"angry")
        return AvatarBuildTexts::EXPR_ANGRY;
    if (key == u"thinking")
        return AvatarBuildTexts::EXPR_THINKING;
    // An expression without a text of its own is shown under its key, so a new catalog entry still
    // gets a label.
    return key;
}

QString locked_warning(const QString &tier)
{
    // Meant for locked looks only: any tier other than "vip" gets the gem message, which would be
    // wrong for "normal".
    return tier == u"vip" ? AvatarBuildTexts::TOAST_NEEDS_VIP : AvatarBuildTexts::TOAST_BUY_WITH_GEMS;
}

} // namespace

AvatarBuildController::AvatarBuildController(QQuickItem *parent)
    : ScreenBase(parent),
      _characters(new RecordListModel({"key", "name", "look", "badge_shown", "badge_text", "badge_owned", "gem_shown", "selected"}, this)),
      _expressions(new RecordListModel({"key", "name", "pressed"}, this)),
      _tiles(new RecordListModel({"tier", "look", "title", "badge", "badge_color", "is_price", "locked", "selected", "shown"}, this))
{
}

QVariant AvatarBuildController::texts() const
{
    return AvatarBuildTexts::all();
}

bool AvatarBuildController::piece_shown() const
{
    return PiecePreview::living_boards();
}

// Without a game manager or player state, both "vip" and "premium" count as locked. Premium
// ownership is per character: owning one character's avatar does not unlock another's, while VIP
// unlocks its tier for all of them.
bool AvatarBuildController::is_locked(const AvatarConfiguration &look)
{
    const GameManager *g = gm();
    const PlayerState *ps = g ? g->PlayerState : nullptr;
    if (look.Tier == u"vip")
        return !ps || !ps->vip_active;
    if (look.Tier == u"premium")
        return !ps || !ps->owns_avatar(look.Character);
    return false;
}

bool AvatarBuildController::buy_shown() const
{
    // Being locked is not enough: a "vip" look without VIP is locked too, but gems do not buy it,
    // so no buy button appears.
    return is_locked(_config) && _config.Tier == u"premium";
}

void AvatarBuildController::_ready()
{
    _return_to = return_scene.isEmpty() ? routes::PROFILE : return_scene;
    // Cleared once read, so a later opening that sets no scene returns to the profile, not to this
    // visit's target.
    return_scene.clear();
    AvatarCatalog::configure_from_economy();
    load_prices();
    const GameManager *g = gm();
    // The session's saved look goes first; the player state's is used only when that one is empty.
    QString start = g && g->Session ? g->Session->saved_avatar_url : QString();
    if (start.isEmpty() && g && g->PlayerState)
        start = g->PlayerState->avatar_url;
    const AvatarConfiguration stored = AvatarConfiguration::from_config_string(start);
    // An empty or invalid string leaves _config at its default.
    if (!start.isEmpty() && stored.is_valid())
        _config = stored;
    build_grid();
    build_expressions();
    redraw();
    // Signed out, the screen keeps the look chosen above and does not ask for a profile.
    if (g && g->IsLoggedIn)
        load_stored_look();
}

void AvatarBuildController::build_grid()
{
    const GameManager *g = gm();
    const PlayerState *ps = g ? g->PlayerState : nullptr;
    QList<QVariantMap> rows;
    for (const QString &character : AvatarCatalog::characters()) {
        const bool owned = ps && ps->owns_avatar(character);
        // An owned avatar keeps its premium portrait and badge even when it is no longer for sale.
        // For example, not for sale but owned gives the owned mark without a gem; for sale and not
        // owned gives the price with a gem.
        const bool shown = AvatarCatalog::premium_for_sale(character) || owned;
        rows << QVariantMap{
            {"key", character},
            {"name", AvatarCatalog::display_name(character)},
            {"look", AvatarConfiguration(character, QStringLiteral("neutral"), shown ? QStringLiteral("premium") : QStringLiteral("normal"))
                         .to_config_string()},
            {"badge_shown", shown},
            {"badge_text", owned ? AvatarBuildTexts::OWNED_MARK : QString::number(AvatarCatalog::premium_price(character))},
            {"badge_owned", owned},
            {"gem_shown", shown && !owned},
            {"selected", character == _config.Character}};
    }
    _characters->reset(rows);
}

void AvatarBuildController::build_expressions()
{
    QList<QVariantMap> rows;
    for (const QString &e : AvatarCatalog::expressions())
        rows << QVariantMap{{"key", e}, {"name", expression_name(e)}, {"pressed", e == _config.Expr}};
    _expressions->reset(rows);
}

// Rebuilds the tiles and moves the grid's selection, but leaves the expression row alone; a caller
// that replaces the expression must update that row itself. Grid badges also stay as they are
// until build_grid() runs.
void AvatarBuildController::redraw()
{
    const GameManager *g = gm();
    const PlayerState *ps = g ? g->PlayerState : nullptr;
    const bool vip = ps && ps->vip_active;
    const bool owns = ps && ps->owns_avatar(_config.Character);
    const bool premium_shown = AvatarWear::premium_shown(_config.Character);
    // Must come before the tiles are built. Say "premium" is chosen and the player moves to a
    // character whose premium is not shown: the tier drops to "normal", so the selection never
    // rests on a hidden tile.
    if (!premium_shown && _config.Tier == u"premium")
        _config.Tier = QStringLiteral("normal");
    const auto tile_look = [&](const char *tier) { return AvatarConfiguration(_config.Character, _config.Expr, tier).to_config_string(); };
    const QString price = QString::number(AvatarCatalog::premium_price(_config.Character));
    _tiles->reset({
        {{"tier", "normal"}, {"look", tile_look("normal")}, {"title", AvatarBuildTexts::TIER_NORMAL}, {"badge", AvatarBuildTexts::BADGE_FREE},
         {"badge_color", Design::B_TEXT_BODY}, {"is_price", false}, {"locked", false}, {"selected", _config.Tier == u"normal"}, {"shown", true}},
        {{"tier", "vip"}, {"look", tile_look("vip")}, {"title", AvatarBuildTexts::TIER_VIP},
         {"badge", vip ? AvatarBuildTexts::BADGE_ACTIVE : AvatarBuildTexts::BADGE_NEEDS_VIP},
         {"badge_color", vip ? Design::B_CRYSTAL : Design::B_TEXT_GOLD}, {"is_price", false}, {"locked", !vip},
         {"selected", _config.Tier == u"vip"}, {"shown", true}},
        {{"tier", "premium"}, {"look", tile_look("premium")}, {"title", AvatarBuildTexts::TIER_PREMIUM},
         {"badge", owns ? AvatarBuildTexts::BADGE_OWNED : price}, {"badge_color", owns ? Design::B_CRYSTAL : Design::B_TEXT_CREAM_NUM},
         {"is_price", !owns}, {"locked", !owns}, {"selected", _config.Tier == u"premium"}, {"shown", premium_shown}},
    });
    // Only the selected value changes, so the grid's rows are not reset on each choice.
    for (int i = 0; i < _characters->count(); ++i)
        _characters->set_value(i, "selected", _characters->row(i).value("key").toString() == _config.Character);
    if (piece_shown())
        if (auto *piece = qobject_cast<PiecePreview *>(part(QStringLiteral("PreviewPiece"))))
            piece->show_avatar(look(), CosmeticCatalog::selected_bead_skin());
    // Comes last, so that bindings to look, price and button states read the corrected _config.
    emit detail_changed();
}

void AvatarBuildController::choose_character(const QString &character)
{
    if (character == _config.Character || !AvatarCatalog::characters().contains(character))
        return;
    // From here on a stored look that arrives late is dropped. Choosing the current character
    // again returns earlier and does not count as an edit.
    _edited = true;
    _config.Character = character;
    redraw();
}

void AvatarBuildController::choose_expression(const QString &expression)
{
    if (!AvatarCatalog::expressions().contains(expression))
        return;
    _edited = true;
    _config.Expr = expression;
    for (int i = 0; i < _expressions->count(); ++i)
        _expressions->set_value(i, "pressed", _expressions->row(i).value("key").toString() == expression);
    redraw();
}

void AvatarBuildController::choose_tier(const QString &tier)
{
    if (!AvatarCatalog::tiers().contains(tier))
        return;
    _edited = true;
    _config.Tier = tier;
    redraw();
    // Checked after redraw(), which may have turned "premium" into "normal"; then nothing is
    // locked and no warning shows. A locked tier stays selected as a preview, but save() refuses
    // it.
    if (is_locked(_config))
        toast(locked_warning(_config.Tier), DialogManager::WARNING);
}

QCoro::Task<> AvatarBuildController::load_stored_look()
{
    QPointer<AvatarBuildController> self(this);
    GameManager *g = gm();
    if (!g || !g->Profile)
        co_return;
    const QJsonObject r = co_await g->Profile->get_player_profile();
    // The controller may be gone after the wait, so self is tested before in_tree(), which needs a
    // living object.
    if (!self || !in_tree())
        co_return;
    emit stored_look_read();
    const QString stored = r.value(QLatin1String("Profile")).toObject().value(QLatin1String("AvatarUrl")).toString();
    if (!r.value(QLatin1String("ok")).toBool() || stored.isEmpty())
        co_return;
    const AvatarConfiguration look = AvatarConfiguration::from_config_string(stored);
    if (!look.is_valid()) {
        qWarning().noquote() << QStringLiteral("AvatarBuild: invalid stored config '%1', using default").arg(stored);
        co_return;
    }
    // The player's edits in progress win over a look that arrives late.
    if (_edited)
        co_return;
    _config = look;
    // Needed besides redraw(), since the stored look can bring another expression and redraw()
    // does not move that row's pressed mark.
    build_expressions();
    redraw();
}

QCoro::Task<> AvatarBuildController::load_prices()
{
    QPointer<AvatarBuildController> self(this);
    const QHash<QString, QJsonObject> items = co_await AvatarWear::load_premium_items();
    // An empty answer changes nothing, so the prices already on screen stay.
    if (!self || !in_tree() || items.isEmpty())
        co_return;
    _items = items;
    build_grid();
    redraw();
}

QJsonObject AvatarBuildController::item_for(const QString &character) const
{
    const QJsonObject stored = _items.value(character);
    // A loaded item counts only with a gem price above 0; a missing one, or one priced 0, is
    // replaced by the item AvatarWear supplies for the character.
    if (!stored.isEmpty() && AvatarWear::gem_price(stored) > 0)
        return stored;
    return AvatarWear::premium_item(character);
}

void AvatarBuildController::buy()
{
    // An open dialog or a running purchase blocks a second one, so a double press opens one
    // confirm.
    if (_buy_pending || _confirm || _config.Tier != u"premium" || !buy_shown())
        return;
    const GameManager *g = gm();
    if (!g || !g->IsLoggedIn) {
        toast(AvatarBuildTexts::TOAST_BUY_SIGN_IN, DialogManager::WARNING);
        return;
    }
    // Character, item and price are fixed here and copied into the confirm handler. If
    // load_prices() replaces _items while the dialog is open, the purchase still uses what the
    // player was shown.
    const QString character = _config.Character;
    const QJsonObject item = item_for(character);
    const QJsonObject price = AvatarWear::first_price(item);
    _confirm = PurchaseConfirmDialog::open(this, item, price, g->PlayerState ? g->PlayerState->balance : QJsonObject(), {}, false);
    if (!_confirm)
        return;
    connect(_confirm, &PurchaseConfirmDialog::confirmed, this, [this, character, item, price] {
        UiTree::remove_item(_confirm);
        _confirm = nullptr;
        QPointer<AvatarBuildController> self(this);
        const QVariant work = Callable::of_async(
            [self, character, item, price](QVariantList) -> QCoro::Task<QVariant> {
                if (self)
                    co_await self->purchase(character, item, price);
                co_return QVariant();
            },
            this);
        AsyncSafe::run(work, Callable::of([self] { if (self) { self->_buy_pending = false; self->redraw(); } }, this));
    });
    connect(_confirm, &PurchaseConfirmDialog::cancelled, this, [this] {
        UiTree::remove_item(_confirm);
        _confirm = nullptr;
    });
}

// The arguments are taken by value because the coroutine outlives its caller's scope; references
// could dangle across the wait.
QCoro::Task<> AvatarBuildController::purchase(QString character, QJsonObject item, QJsonObject price)
{
    // Tested again because buy() made its check when the dialog opened, and the confirmation comes
    // later.
    if (_buy_pending || !in_tree())
        co_return;
    QPointer<AvatarBuildController> self(this);
    _buy_pending = true;
    redraw();
    const QJsonObject r = co_await AvatarWear::purchase(character, item, price);
    if (!self || !in_tree())
        co_return;
    const bool ok = AvatarWear::toast_result(r, AvatarBuildTexts::TOAST_BOUGHT);
    _buy_pending = false;
    // Rebuilds the grid because ownership turns a price badge into the owned mark there, which
    // redraw() does not do.
    build_grid();
    redraw();
    emit purchase_finished(ok);
}

void AvatarBuildController::save()
{
    if (_saving)
        return;
    // Repeats the rule behind save_enabled, so a call that bypasses the button cannot save a
    // locked look either.
    if (is_locked(_config)) {
        toast(locked_warning(_config.Tier), DialogManager::WARNING);
        return;
    }
    if (!_config.is_valid()) {
        toast(AvatarBuildTexts::TOAST_INVALID, DialogManager::WARNING);
        return;
    }
    const GameManager *g = gm();
    if (!g || !g->IsLoggedIn) {
        toast(AvatarBuildTexts::TOAST_SAVE_SIGN_IN, DialogManager::WARNING);
        return;
    }
    QPointer<AvatarBuildController> self(this);
    const QVariant work = Callable::of_async(
        [self](QVariantList) -> QCoro::Task<QVariant> {
            if (self)
                co_await self->save_flow();
            co_return QVariant();
        },
        this);
    AsyncSafe::run(work, Callable::of([self] { if (self) { self->_saving = false; emit self->detail_changed(); } }, this));
}

QCoro::Task<> AvatarBuildController::save_flow()
{
    QPointer<AvatarBuildController> self(this);
    _saving = true;
    // Tells the scene to read save_enabled again, which is false while _saving is set.
    emit detail_changed();
    const QJsonObject r = co_await AvatarWear::save(look());
    if (!self || !in_tree())
        co_return;
    _saving = false;
    emit detail_changed();
    const bool ok = r.value(QLatin1String("ok")).toBool();
    emit saved(ok);
    if (!ok) {
        // The look stays on screen to be saved again or left.
        toast(AvatarBuildTexts::TOAST_SAVE_FAILED, DialogManager::ERROR);
        co_return;
    }
    toast(AvatarBuildTexts::TOAST_SAVED, DialogManager::SUCCESS);
    leave();
}

void AvatarBuildController::close()
{
    leave();
}

bool AvatarBuildController::handle_back()
{
    // With the confirm open, the back key is taken but does nothing here, so the player cannot
    // leave in the middle of a purchase decision.
    if (_confirm)
        return true;
    leave();
    return true;
}

void AvatarBuildController::leave()
{
    // Unsaved choices are dropped: _config lives only in this controller.
    SceneRouter::change_scene(this, _return_to);
}
