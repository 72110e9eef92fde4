/*
 * Lets the player pick a game and a stake and sends the invite to the selected friend. Presses
 * change _kind, _stake or _sending and then call refresh, which corrects the stake, repaints the
 * chips and emits the signal that QML rereads its properties on. The balance is fetched by a
 * coroutine started in _ready and fetched again in send, just before the invite goes out. Each
 * coroutine checks after a co_await that the screen still exists and is in the tree, since the
 * player can leave while a reply is pending.
 */
#include "screens/lobby/invite_friends_screen.h"

#include "core/app_info.h"
#include "core/backend/backend_user.h"
#include "core/backend/game_type_display.h"
#include "core/network/network_client.h"
#include "core/services/backend_friends.h"
#include "core/services/lobby_net_service.h"
#include "screens/friend_names.h"
#include "screens/lobby/invite_friends_texts.h"
#include "screens/screen_flow.h"
#include "shared/ui/b_currency_pill.h"
#include "shared/ui/dialogs/dialog_manager.h"
#include "shared/ui/navigation/routes.h"
#include "shared/ui/navigation/scene_router.h"
#include "shared/ui/stake_chip.h"
#include "shared/ui/tween.h"
#include "shared/ui/ui_parts.h"
#include "singletons/game_manager.h"

#include <QDebug>

namespace {

GameManager *gm()
{
    return GameManager::Instance();
}

QString fmt(qint64 v)
{
    return BCurrencyPill::format_amount(v);
}

} // namespace

InviteFriendsScreen::InviteFriendsScreen(QQuickItem *parent) : ScreenBase(parent)
{
    setObjectName(QStringLiteral("InviteFriendsScreen"));
    setFlag(ItemIsFocusScope);
    _subtitle = InviteFriendsTexts::SUBTITLE;
}

QVariant InviteFriendsScreen::texts() const
{
    return InviteFriendsTexts::all();
}

// Turns the enum value used by the tiles into the name sent with the invite; NONE or an unknown
// number gives an empty string.
QString InviteFriendsScreen::wire_type(int kind)
{
    switch (kind) {
    case BACKGAMMON: return GameTypeDisplay::BACKGAMMON;
    case LUDO: return GameTypeDisplay::LUDO;
    case SNAKE_LADDER: return GameTypeDisplay::SNAKES_AND_LADDERS;
    default: return {};
    }
}

qint64 InviteFriendsScreen::win_amount(qint64 stake)
{
    // Whole-number arithmetic, multiplied before it is divided so that the percentage is not lost:
    // a stake of 5000 has a fee of 5000 * 10 / 100 = 500 and pays 4500.
    return stake - stake * FEE_PERCENT / 100;
}

void InviteFriendsScreen::_ready()
{
    forceActiveFocus();
    GameManager *g = gm();
    const QString name = g ? FriendNames::name_of(g->SelectedFriend) : QString();
    if (!name.isEmpty())
        _subtitle = InviteFriendsTexts::SUBTITLE_FRIEND.arg(name);
    // The row's last chip carries the smallest stake, its first the largest.
    if (QQuickItem *row = required_item(QStringLiteral("StakesRow"))) {
        QList<StakeChip *> found;
        for (QQuickItem *child : row->childItems())
            if (auto *chip = qobject_cast<StakeChip *>(child))
                found << chip;
        // Reversed so that an index means the same in _chips and STAKES: index 0 is the smallest
        // stake, 1000. refresh and press_chip rely on this match.
        std::reverse(found.begin(), found.end());
        if (found.size() != STAKES.size())
            qWarning().noquote() << QStringLiteral("InviteFriendsScreen: the stakes row holds %1 chips, not %2")
                                        .arg(found.size())
                                        .arg(STAKES.size());
        // Stops at the shorter of the two lists, so a row with too many or too few chips is logged
        // above but never read past its end.
        for (int i = 0; i < found.size() && i < STAKES.size(); ++i) {
            found[i]->set_amount(STAKES[i]);
            _chips << found[i];
            connect(found[i], &UiButton::pressed, this, [this, i] { press_chip(i); });
        }
    }
    refresh();
    QPointer<InviteFriendsScreen> self(this);
    // The first refresh has already drawn the screen with an unknown balance; this one fills in
    // the number when the reply comes.
    ScreenFlow::start(this, [self]() -> QCoro::Task<> {
        if (self)
            co_await self->init_balance();
    });
}

bool InviteFriendsScreen::covered(qint64 stake) const
{
    // A negative balance means not known yet, and then the smallest stake alone counts as covered.
    // With a known balance of 4000, the stakes 1000 and 2000 are covered and 5000 is not.
    if (_balance < 0)
        return stake == STAKES.first();
    return stake <= _balance;
}

QString InviteFriendsScreen::balance_text() const
{
    return InviteFriendsTexts::BALANCE_TEXT.arg(_balance < 0 ? InviteFriendsTexts::NO_BALANCE : fmt(_balance));
}

QString InviteFriendsScreen::info_text() const
{
    if (covered(_stake))
        return InviteFriendsTexts::INFO_OUTCOME.arg(fmt(win_amount(_stake)), fmt(_stake));
    return InviteFriendsTexts::INFO_CANT_AFFORD.arg(fmt(_stake));
}

bool InviteFriendsScreen::invite_enabled() const
{
    return _kind != NONE && covered(_stake) && !_sending;
}

void InviteFriendsScreen::refresh()
{
    // A stake the balance no longer covers falls back to the smallest. With 500 coins even 1000 is
    // not covered: no chip is then selected, info_text shows the cannot-afford line and
    // invite_enabled is false.
    if (!covered(_stake))
        _stake = STAKES.first();
    for (int i = 0; i < _chips.size(); ++i) {
        if (!_chips[i])
            continue;
        const qint64 stake = STAKES.value(i);
        _chips[i]->set_state(stake == _stake && covered(stake), covered(stake), _balance >= 0);
    }
    emit refreshed();
}

void InviteFriendsScreen::set_sending(bool on)
{
    _sending = on;
    refresh();
}

QCoro::Task<> InviteFriendsScreen::init_balance()
{
    GameManager *g = gm();
    if (!g)
        co_return;
    // A debug build without a login gets a fixed balance that covers every stake, so the screen
    // can be used without the backend.
    if (AppInfo::is_debug_build() && !g->IsLoggedIn) {
        _balance = DEBUG_BALANCE;
        refresh();
        co_return;
    }
    QPointer<InviteFriendsScreen> self(this);
    QPointer<BackendUser> user(g->User);
    if (!user)
        co_return;
    const QJsonObject result = co_await user->get_balance();
    // A failed fetch leaves _balance as it was, so an unknown balance stays unknown and pressing a
    // dearer chip tries again.
    if (!self || !in_tree() || !result.value(QLatin1String("ok")).toBool())
        co_return;
    _balance = result.value(QLatin1String("Coins")).toInteger();
    refresh();
}

void InviteFriendsScreen::press_chip(int index)
{
    if (_sending)
        return;
    const qint64 stake = STAKES.value(index);
    if (covered(stake)) {
        _stake = stake;
    } else if (_balance < 0) {
        // The balance is still unknown, so the stake is not chosen; the press starts another fetch
        // instead, and the player can press again once it has arrived.
        toast(InviteFriendsTexts::STAKE_WAIT, DialogManager::INFO);
        QPointer<InviteFriendsScreen> self(this);
        ScreenFlow::start(this, [self]() -> QCoro::Task<> {
            if (self)
                co_await self->init_balance();
        });
    } else {
        toast(InviteFriendsTexts::STAKE_LOCKED.arg(fmt(stake)), DialogManager::INFO);
    }
    refresh();
}

void InviteFriendsScreen::set_bounce_scale(double v)
{
    if (qFuzzyCompare(_bounce_scale, v))
        return;
    _bounce_scale = v;
    emit bounce_changed();
}

void InviteFriendsScreen::press_game(int kind)
{
    // The number comes from QML as a plain int, so anything but the three games is ignored, NONE
    // included.
    if (kind != BACKGAMMON && kind != LUDO && kind != SNAKE_LADDER)
        return;
    const bool changed = !_sending && kind != _kind;
    if (!_sending)
        _kind = kind;
    refresh();
    if (!changed)
        return;
    _bounce_kind = kind;
    set_bounce_scale(1.0);
    // set_bounce_scale stays silent when the scale is already 1.0, so the signal is sent here as
    // well to announce the new _bounce_kind before the tween starts.
    emit bounce_changed();
    Tween::create(this)
        ->track(this, "bounce_scale", 1.06, 0.12, QEasingCurve::OutCubic)
        ->then()
        ->track(this, "bounce_scale", 1.0, 0.14, QEasingCurve::OutCubic);
}

void InviteFriendsScreen::press_invite()
{
    if (_kind == NONE || _sending)
        return;
    QPointer<InviteFriendsScreen> self(this);
    ScreenFlow::start(this, [self]() -> QCoro::Task<> {
        if (self)
            co_await self->send();
    });
}

QCoro::Task<> InviteFriendsScreen::send()
{
    GameManager *g = gm();
    if (_kind == NONE || !g)
        co_return;
    const QJsonObject friend_record = g->SelectedFriend;
    const QString friend_id = friend_record.value(QLatin1String("TitlePlayerId")).toString();
    if (friend_id.isEmpty()) {
        qWarning().noquote() << QStringLiteral("InviteFriendsController: no friend chosen, or a friend without an id");
        toast(InviteFriendsTexts::NO_FRIEND, DialogManager::ERROR);
        co_return;
    }
    // An invite to the player's own account is refused before anything is sent, with the same
    // message as when no friend is chosen.
    if (friend_id == g->MyAccountId) {
        qWarning().noquote() << QStringLiteral("InviteFriendsController: the friend chosen is this player");
        toast(InviteFriendsTexts::NO_FRIEND, DialogManager::ERROR);
        co_return;
    }
    const QString game_type = wire_type(_kind);
    // Game and stake are copied before the first co_await: a balance that arrives meanwhile can
    // make refresh lower _stake, and the check, the invite and the lobby must all use one value.
    const qint64 wager = _stake;
    QPointer<InviteFriendsScreen> self(this);
    // Locks the chips, the game tiles and the invite button while the replies are pending, so a
    // second press cannot send a second invite.
    set_sending(true);
    if (g->IsLoggedIn && g->User) {
        QPointer<BackendUser> user(g->User);
        const QJsonObject balance = co_await user->get_balance();
        if (!self || !in_tree())
            co_return;
        // Only a fetched balance below the wager stops the invite here; a failed fetch is logged
        // and sending goes on.
        if (!balance.value(QLatin1String("ok")).toBool()) {
            qCritical().noquote() << QStringLiteral("InviteFriendsController: balance fetch failed");
        } else if (balance.value(QLatin1String("Coins")).toInteger() < wager) {
            toast(InviteFriendsTexts::NOT_ENOUGH, DialogManager::ERROR);
            // Stored before set_sending, whose refresh then works with the new number: a stake of
            // 5000 against 3000 coins drops back to 1000.
            _balance = balance.value(QLatin1String("Coins")).toInteger();
            set_sending(false);
            co_return;
        }
    }
    if (!g->Network || !g->Network->is_authenticated()) {
        toast(InviteFriendsTexts::NO_CONNECTION, DialogManager::ERROR);
        set_sending(false);
        co_return;
    }
    toast(InviteFriendsTexts::SENDING, DialogManager::INFO);
    QPointer<BackendFriends> friends(g->Friends);
    if (!friends)
        co_return;
    const QJsonObject result = co_await friends->invite_friend(friend_id, friend_record.value(QLatin1String("DisplayName")).toString(),
                                                               int(wager), game_type);
    if (!self || !in_tree())
        co_return;
    if (!result.value(QLatin1String("ok")).toBool()) {
        qCritical().noquote() << QStringLiteral("InviteFriendsController: invite failed: %1")
                                     .arg(result.value(QLatin1String("error")).toString());
        toast(InviteFriendsTexts::SEND_FAILED, DialogManager::ERROR);
        set_sending(false);
        co_return;
    }
    // The expected game, lobby type and stake are set before the scene changes, so they are in
    // place when the waiting room opens.
    if (g->Lobby) {
        g->Lobby->set_expected_game_type(game_type);
        g->Lobby->set_expected_lobby_type(BackendFriends::INVITE_LOBBY_TYPE);
        g->Lobby->set_expected_stake(wager);
    }
    SceneRouter::change_scene(this, routes::WAITING_ROOM);
}

bool InviteFriendsScreen::handle_back()
{
    press_close();
    return true;
}

void InviteFriendsScreen::press_close()
{
    SceneRouter::go(this, routes::FRIENDS);
}
