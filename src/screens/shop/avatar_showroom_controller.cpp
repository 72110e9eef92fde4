/*
 * Rebuilds the screen from the player state plus three fields: the character, the face and the
 * busy flag. User actions change a field or start a coroutine, and draw() then refills both models
 * and emits drawn, which the other bound properties rely on. Wearing and buying share _busy, so
 * one runs at a time. Both coroutines check that the screen still exists and is in the tree before
 * touching it after a wait.
 */
#include "screens/shop/avatar_showroom_controller.h"

#include "core/backend/backend_catalog.h"
#include "core/backend/backend_user.h"
#include "core/json_read.h"
#include "core/services/player_state.h"
#include "living/actor.h"
#include "living/piece_preview.h"
#include "screens/shop/avatar_showroom_texts.h"
#include "screens/shop/avatar_wear.h"
#include "screens/shop/shop_controller.h"
#include "shared/catalog/avatar_catalog.h"
#include "shared/ui/async_safe.h"
#include "shared/ui/b_currency_pill.h"
#include "shared/ui/callable.h"
#include "shared/ui/dialogs/dialog_manager.h"
#include "shared/ui/navigation/routes.h"
#include "shared/ui/navigation/scene_router.h"
#include "shared/ui/ui_tree.h"
#include "singletons/game_manager.h"

namespace {

GameManager *gm()
{
    return GameManager::Instance();
}

// Without a player state this parses an empty string, so callers test is_valid() before comparing
// fields.
AvatarConfiguration worn_look()
{
    const GameManager *g = gm();
    return AvatarConfiguration::from_config_string(g && g->PlayerState ? g->PlayerState->avatar_url : QString());
}

// Any key other than vip or premium gets the normal title.
QString tier_title(const QString &tier)
{
    if (tier == u"vip")
        return AvatarShowroomTexts::TIER_VIP;
    if (tier == u"premium")
        return AvatarShowroomTexts::TIER_PREMIUM;
    return AvatarShowroomTexts::TIER_NORMAL;
}

QString face_name(const QString &face)
{
    if (face == u"angry")
        return AvatarShowroomTexts::FACE_ANGRY;
    if (face == u"thinking")
        return AvatarShowroomTexts::FACE_THINKING;
    return AvatarShowroomTexts::FACE_NEUTRAL;
}

} // namespace

// The order here is the order of the cards. The keys are also compared with the worn configuration
// and used in part names, so a renamed key must change in those places too.
const QStringList AvatarShowroomController::TIERS{QStringLiteral("normal"), QStringLiteral("vip"), QStringLiteral("premium")};
const QStringList AvatarShowroomController::FACES{QStringLiteral("neutral"), QStringLiteral("angry"), QStringLiteral("thinking")};

AvatarShowroomController::AvatarShowroomController(QQuickItem *parent)
    : ScreenBase(parent), _faces(new RecordListModel({"key", "name", "pressed"}, this)),
      _cards(new RecordListModel({"tier", "look", "title", "status", "action", "can_act", "gem", "worn", "shown"}, this))
{
}

AvatarShowroomController::~AvatarShowroomController()
{
    // The connected lambda calls in_tree() and draw(). Cutting the link here stops it before this
    // class's members are destroyed, which is earlier than QObject's own cleanup. An unset link
    // does no harm.
    disconnect(_player_state_link);
}

QVariant AvatarShowroomController::texts() const
{
    return AvatarShowroomTexts::all();
}

QString AvatarShowroomController::title() const
{
    return AvatarCatalog::display_name(_character);
}

QString AvatarShowroomController::coins_text() const
{
    const GameManager *g = gm();
    // Shows 0 while there is no player state.
    return BCurrencyPill::format_amount(g && g->PlayerState ? JsonRead::whole64(g->PlayerState->balance, QStringLiteral("Coins")) : 0);
}

QString AvatarShowroomController::gems_text() const
{
    const GameManager *g = gm();
    return BCurrencyPill::format_amount(g && g->PlayerState ? JsonRead::whole64(g->PlayerState->balance, QStringLiteral("Gems")) : 0);
}

bool AvatarShowroomController::piece_on() const
{
    return PiecePreview::living_boards();
}

void AvatarShowroomController::_ready()
{
    // The hand-off is read and cleared at once, so a later opening does not inherit this
    // character.
    _character = next_character;
    next_character.clear();
    const AvatarConfiguration worn = worn_look();
    // An empty or unknown key falls back to the worn character, then to the default one.
    if (!AvatarCatalog::characters().contains(_character))
        _character = worn.is_valid() ? worn.Character : AvatarConfiguration::DEFAULT_CHARACTER;
    // The worn face is preselected only for the worn character; otherwise the face stays neutral.
    // A worn expression outside the three offered is ignored too, since no button could show it as
    // pressed.
    if (worn.is_valid() && worn.Character == _character && FACES.contains(worn.Expr))
        _face = worn.Expr;
    if (GameManager *g = gm(); g && g->PlayerState)
        _player_state_link = connect(g->PlayerState, &PlayerState::changed, this, [this] {
            // The player state can change while the screen is off the tree, and there is nothing
            // to draw then.
            if (in_tree())
                draw();
        });
    draw();
}

// Everything is computed afresh on each call, so callers set their fields first and then call
// this. Both models are reset before drawn is emitted, so listeners find rows and properties in
// agreement.
void AvatarShowroomController::draw()
{
    const GameManager *g = gm();
    const PlayerState *ps = g ? g->PlayerState : nullptr;
    const bool vip = ps && ps->vip_active;
    const bool owns = ps && ps->owns_avatar(_character);
    const AvatarConfiguration worn = worn_look();
    QList<QVariantMap> faces;
    for (const QString &f : FACES)
        faces << QVariantMap{{"key", f}, {"name", face_name(f)}, {"pressed", f == _face}};
    _faces->reset(faces);
    QList<QVariantMap> cards;
    for (const QString &t : TIERS) {
        const AvatarConfiguration look(_character, _face, t);
        // Character, tier and face must all match. With male_viking|angry|vip worn, the vip card
        // reads IN_USE while angry is pressed; pressing neutral turns it back to USE, because that
        // would be a different look.
        const bool on = worn.is_valid() && worn.Character == _character && worn.Tier == t && worn.Expr == _face;
        const QString use = on ? AvatarShowroomTexts::IN_USE : AvatarShowroomTexts::USE;
        QVariantMap card{{"tier", t}, {"look", look.to_config_string()}, {"title", tier_title(t)}, {"gem", false},
                         {"worn", false}, {"shown", true}};
        // These are the tiers the player may wear now: normal without condition, vip while VIP is
        // active, premium once the character is owned. act() repeats the same rules, so a change
        // here belongs there as well.
        if (t == u"normal" || (t == u"vip" && vip) || (t == u"premium" && owns)) {
            card["status"] = t == u"normal" ? AvatarShowroomTexts::STATUS_FREE
                                            : (t == u"vip" ? AvatarShowroomTexts::STATUS_VIP_ON : AvatarShowroomTexts::STATUS_OWNED);
            card["action"] = use;
            // The look already worn offers no action, and no card does while a save or purchase is
            // running.
            card["can_act"] = !on && !_busy;
            card["worn"] = on;
        } else if (t == u"vip") {
            card["status"] = AvatarShowroomTexts::STATUS_VIP_OFF;
            // Without VIP the card is informational: its button is disabled, and act() has no
            // branch for it.
            card["action"] = AvatarShowroomTexts::SOON;
            card["can_act"] = false;
        } else {
            card["status"] = AvatarShowroomTexts::STATUS_FOR_SALE;
            card["action"] = AvatarShowroomTexts::BUY_PRICE.arg(AvatarCatalog::premium_price(_character));
            card["can_act"] = !_busy;
            card["gem"] = true;
        }
        // A hidden premium card keeps its row, so the model has three rows in every case.
        if (t == u"premium")
            card["shown"] = AvatarWear::premium_shown(_character);
        cards << card;
    }
    _cards->reset(cards);
    // With living boards on, each card's preview is found under its part name, such as Tier_vip,
    // and given the same look string as the row. Parts or previews that are not found are skipped.
    if (piece_on())
        for (const QVariantMap &card : cards)
            if (QQuickItem *item = part_item(QStringLiteral("Tier_") + card.value("tier").toString()))
                if (auto *piece = item->findChild<PiecePreview *>())
                    piece->show_avatar(card.value("look").toString());
    emit drawn();
}

void AvatarShowroomController::choose_face(const QString &face)
{
    if (!FACES.contains(face))
        return;
    // Changes the preview only. The face is saved when a tier's action is used.
    _face = face;
    draw();
}

// Decides from the current player state rather than from the drawn card, which may be older. A vip
// request without VIP matches no branch and does nothing.
void AvatarShowroomController::act(const QString &tier)
{
    if (_busy)
        return;
    const GameManager *g = gm();
    const PlayerState *ps = g ? g->PlayerState : nullptr;
    if (tier == u"normal" || (tier == u"vip" && ps && ps->vip_active))
        wear(tier);
    else if (tier == u"premium" && ps && ps->owns_avatar(_character))
        wear(tier);
    else if (tier == u"premium")
        buy();
}

// The tier is taken by value because the coroutine outlives the caller's string once it suspends.
QCoro::Task<> AvatarShowroomController::wear(QString tier)
{
    const GameManager *g = gm();
    if (!g || !g->IsLoggedIn) {
        toast(AvatarShowroomTexts::TOAST_WEAR_SIGN_IN, DialogManager::WARNING);
        co_return;
    }
    const AvatarConfiguration look(_character, _face, tier);
    // AvatarWear::save() expects a checked look, so an invalid one stops here before the busy
    // state is set.
    if (!look.is_valid()) {
        toast(AvatarShowroomTexts::TOAST_INVALID, DialogManager::WARNING);
        co_return;
    }
    QPointer<AvatarShowroomController> self(this);
    _busy = true;
    // Drawn before the wait so that the cards are disabled while the save runs.
    draw();
    const QJsonObject r = co_await AvatarWear::save(look.to_config_string());
    // self comes first, since in_tree() needs a living object.
    if (!self || !in_tree())
        co_return;
    // Cleared before draw(), which computes can_act from it.
    _busy = false;
    const bool ok = r.value(QLatin1String("ok")).toBool();
    toast(ok ? AvatarShowroomTexts::TOAST_WORN : AvatarShowroomTexts::TOAST_SAVE_FAILED, ok ? DialogManager::SUCCESS : DialogManager::ERROR);
    draw();
    emit finished(ok);
}

void AvatarShowroomController::buy()
{
    const GameManager *g = gm();
    if (!g || !g->IsLoggedIn) {
        toast(AvatarShowroomTexts::TOAST_BUY_SIGN_IN, DialogManager::WARNING);
        return;
    }
    // One confirm dialog at a time: a second request leaves the open one as it is.
    if (_confirm)
        return;
    // Copied so that the purchase uses the character, item and price the dialog was opened with,
    // whatever the screen shows later.
    const QString character = _character;
    const QJsonObject item = AvatarWear::premium_item(character);
    // Read from the item just built, so the dialog and the purchase carry the same price.
    const QJsonObject price = AvatarWear::first_price(item);
    _confirm = PurchaseConfirmDialog::open(this, item, price, g->PlayerState ? g->PlayerState->balance : QJsonObject(), {}, false);
    if (!_confirm)
        return;
    connect(_confirm, &PurchaseConfirmDialog::confirmed, this, [this, character, item, price] {
        // The dialog is taken down before the purchase starts, which also clears _confirm for the
        // next buy().
        dismiss_confirm();
        QPointer<AvatarShowroomController> self(this);
        const QVariant work = Callable::of_async(
            [self, character, item, price](QVariantList) -> QCoro::Task<QVariant> {
                // The work may start after the screen is gone; it then does nothing and returns an
                // empty value.
                if (self)
                    co_await self->purchase(character, item, price);
                co_return QVariant();
            },
            this);
        // The second callable releases the cards with the same two steps purchase() takes at its
        // normal end, guarded because it may outlive the screen.
        AsyncSafe::run(work, Callable::of([self] { if (self) { self->_busy = false; self->draw(); } }, this));
    });
    connect(_confirm, &PurchaseConfirmDialog::cancelled, this, [this] { dismiss_confirm(); });
}

void AvatarShowroomController::dismiss_confirm()
{
    if (_confirm)
        UiTree::remove_item(_confirm);
    // Cleared at once, so handle_back() and buy() stop seeing a dialog without waiting for its
    // deletion.
    _confirm = nullptr;
}

QCoro::Task<> AvatarShowroomController::purchase(QString character, QJsonObject item, QJsonObject price)
{
    // Tested again because the confirmation and the start of this coroutine are separate steps.
    if (_busy || !in_tree())
        co_return;
    QPointer<AvatarShowroomController> self(this);
    _busy = true;
    draw();
    const QJsonObject r = co_await AvatarWear::purchase(character, item, price);
    if (!self || !in_tree())
        co_return;
    const bool ok = AvatarWear::toast_result(r, AvatarShowroomTexts::TOAST_BOUGHT);
    _busy = false;
    // By now a successful purchase has added the character to owned_avatars, so this redraw can
    // offer USE in place of the price.
    draw();
    emit finished(ok);
}

void AvatarShowroomController::back()
{
    // Set before navigating, so the shop finds it when it opens.
    ShopController::reopen_tab = QStringLiteral("avatars");
    SceneRouter::go(this, routes::SHOP);
}

void AvatarShowroomController::close()
{
    SceneRouter::go(this, routes::HOME);
}

// The first back closes an open confirm and stays here; the next one leaves. Both report the event
// as handled.
bool AvatarShowroomController::handle_back()
{
    if (_confirm) {
        dismiss_confirm();
        return true;
    }
    back();
    return true;
}
