/*
 * Turns one prompt into ready-made display strings and lets a single choice through. configure
 * unpacks the argument list, and configure_prompt fills the fields and emits configured once at
 * the end, so QML reads a complete set. Both buttons lead to choose, which locks the decision,
 * runs the matching callback, then fades the dialog and removes it. The back key is swallowed in
 * two places, handle_back and keyPressEvent.
 */
#include "screens/lobby/restore_game_dialog.h"

#include "core/asset_resolver.h"
#include "core/backend/backend_session.h"
#include "core/backend/game_type_display.h"
#include "core/json_read.h"
#include "core/network/wire.h"
#include "core/services/player_state.h"
#include "screens/lobby/restore_game_texts.h"
#include "shared/ui/b_currency_pill.h"
#include "shared/ui/callable.h"
#include "shared/ui/tween.h"
#include "shared/ui/ui_tree.h"
#include "singletons/game_manager.h"

#include <QKeyEvent>
#include <cstdlib>

RestoreGameDialog::RestoreGameDialog(QQuickItem *parent) : ScreenBase(parent)
{
    setObjectName(QStringLiteral("RestoreGameDialog"));
    // Lets the dialog hold the key focus for itself and its children; configure_prompt then claims
    // it so that keyPressEvent gets the back key.
    setFlag(ItemIsFocusScope);
}

QVariant RestoreGameDialog::texts() const
{
    return RestoreGameTexts::all();
}

QJsonObject RestoreGameDialog::stake_of(const QJsonObject &prompt)
{
    const QJsonValue win_v = prompt.value(QLatin1String("WinReward"));
    const QJsonValue lose_v = prompt.value(QLatin1String("LoseReward"));
    // A prompt comes in two shapes: with WinReward and LoseReward objects, or with flat fields.
    // One object is enough for the first shape; the other then reads as an empty object.
    if (win_v.isObject() || lose_v.isObject()) {
        const QJsonObject win = win_v.toObject();
        const QJsonObject lose = lose_v.toObject();
        const qint64 win_coins = JsonRead::whole64(win, QStringLiteral("Coins"));
        const qint64 lose_coins = JsonRead::whole64(lose, QStringLiteral("Coins"));
        // Only magnitudes are passed on, since signed_text adds the sign by side: a loss sent as
        // -50 or as 50 is stored as 50 and shown as "-50".
        return QJsonObject{{"win_coins", std::llabs(win_coins)},
                           {"lose_coins", std::llabs(lose_coins)},
                           {"win_cups", std::llabs(JsonRead::whole64(win, QStringLiteral("Cups")))},
                           {"lose_cups", std::llabs(JsonRead::whole64(lose, QStringLiteral("Cups")))},
                           {"has_coins", win_coins != 0 || lose_coins != 0}};
    }
    // The flat shape is read for cups only, so the coins are 0 and has_coins is false.
    return QJsonObject{{"win_coins", 0},
                       {"lose_coins", 0},
                       {"win_cups", std::llabs(JsonRead::whole64(prompt, QStringLiteral("CupsAtStake")))},
                       {"lose_cups", std::llabs(JsonRead::whole64(prompt, QStringLiteral("MmrAtStake")))},
                       {"has_coins", false}};
}

QString RestoreGameDialog::signed_text(qint64 magnitude, bool gain)
{
    // Zero gets no sign, so neither "+0" nor "-0" can appear.
    if (magnitude == 0)
        return QStringLiteral("0");
    return (gain ? QStringLiteral("+") : QStringLiteral("-")) + BCurrencyPill::format_amount(std::llabs(magnitude));
}

void RestoreGameDialog::configure(const QVariantList &args)
{
    // value() gives an invalid variant for a missing index, so a short list leads to an empty
    // prompt instead of an out-of-range read.
    const QVariant prompt = args.value(0);
    // Accepts the prompt as a JSON object or as a variant map, so both kinds of caller can pass
    // it.
    const QJsonObject record = prompt.metaType().id() == QMetaType::QJsonObject ? prompt.toJsonObject()
                                                                                 : QJsonObject::fromVariantMap(prompt.toMap());
    configure_prompt(record, Callable::from_variant(args.value(1), this), Callable::from_variant(args.value(2), this));
}

void RestoreGameDialog::configure_prompt(const QJsonObject &prompt, Callable *on_join, Callable *on_resign)
{
    forceActiveFocus();
    _on_join = on_join;
    _on_resign = on_resign;
    const QString game_type = Wire::as_str(prompt, "GameType");
    _game_name = GameTypeDisplay::get_display_name(game_type);
    _game_icon = AssetResolver::resolve_url(GameTypeDisplay::get_icon_path(game_type));
    const QString opponent = Wire::as_str(prompt, "OpponentName");
    _opponent_name = opponent.isEmpty() ? RestoreGameTexts::OPPONENT : opponent;
    _opponent_level = RestoreGameTexts::LEVEL.arg(Wire::as_int(prompt, "OpponentLevel"));
    _opponent_look = Wire::as_str(prompt, "OpponentAvatarUrl");

    if (GameManager *g = GameManager::Instance()) {
        // The display name comes first, then the username, then the general word for the player.
        const QString name = g->MyDisplayName.isEmpty() ? g->MyUsername : g->MyDisplayName;
        _my_name = name.isEmpty() ? RestoreGameTexts::ME : name;
        // The level shown is at least 1, even if the player state reports 0.
        if (g->PlayerState)
            _my_level = RestoreGameTexts::LEVEL.arg(std::max<qint64>(1, g->PlayerState->experience_level()));
        // The session's saved avatar wins; the player state's is used only when that one is empty.
        QString look = g->Session ? g->Session->saved_avatar_url : QString();
        if (look.isEmpty() && g->PlayerState)
            look = g->PlayerState->avatar_url;
        _my_look = look;
        // The scores are by seat: the local player's may be the second.
        _local_seat = !g->MyAccountId.isEmpty() && Wire::as_str(prompt, "Player2Id") == g->MyAccountId ? 2 : 1;
    }
    // The scores stay in seat order and are not swapped for the local player; the view places them
    // by local_seat.
    _score1 = QString::number(Wire::as_int(prompt, "Player1Score"));
    _score2 = QString::number(Wire::as_int(prompt, "Player2Score"));

    const QJsonObject stake = stake_of(prompt);
    _has_coins = stake.value(QLatin1String("has_coins")).toBool();
    _coin_win = signed_text(stake.value(QLatin1String("win_coins")).toInteger(), true);
    _coin_lose = signed_text(stake.value(QLatin1String("lose_coins")).toInteger(), false);
    _cups_win = signed_text(stake.value(QLatin1String("win_cups")).toInteger(), true);
    _cups_lose = signed_text(stake.value(QLatin1String("lose_cups")).toInteger(), false);
    // 25 seconds left gives "25s". Zero or less gives an empty text, which timer_shown reads as no
    // timer. The text is made once here and does not count down by itself.
    const qint64 left = Wire::as_int(prompt, "TurnTimeRemaining");
    _timer = left > 0 ? RestoreGameTexts::TIMER.arg(left) : QString();
    emit configured();
}

bool RestoreGameDialog::handle_back()
{
    // Only a choice (or the game's end) closes this dialog.
    return true;
}

void RestoreGameDialog::keyPressEvent(QKeyEvent *event)
{
    // Accepting the event keeps the key from travelling on to the parent items.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Back) {
        event->accept();
        return;
    }
    ScreenBase::keyPressEvent(event);
}

void RestoreGameDialog::press_join()
{
    choose(true);
}

void RestoreGameDialog::press_resign()
{
    choose(false);
}

void RestoreGameDialog::choose(bool join)
{
    // Buttons can still be pressed during the fade, so later choices are dropped. The flag is set
    // before the callback runs, which also stops a callback that leads back here.
    if (_decided)
        return;
    _decided = true;
    emit decided_changed();
    Callable *callback = join ? _on_join.data() : _on_resign.data();
    // A callback that is absent or no longer valid is skipped, and the dialog still closes.
    if (callback && callback->valid())
        callback->call();
    // The dialog may be destroyed before the fade ends; the guarded pointer is null then and
    // nothing is removed twice.
    QPointer<RestoreGameDialog> self(this);
    Tween::create(this)->track(this, "opacity", 0.0, FADE_SEC)->on_finished([self] {
        if (self)
            UiTree::remove_item(self);
    });
}
