/*
 * Runs the invite popup from being filled to its single answer. configure_invite stores the
 * callbacks and texts and registers a frame callback with FrameTicker; on_frame adds up the time,
 * turns the banner into the modal card and answers by timeout at the limit. Button presses and
 * Back end in answer too, where _closed lets at most one callback run. State changes reach QML
 * through the counted signal.
 */
#include "screens/lobby/invite_dialog.h"

#include "core/backend/game_type_display.h"
#include "core/frame_ticker.h"
#include "core/json_read.h"
#include "core/network/wire.h"
#include "screens/lobby/invite_dialog_texts.h"

#include <cmath>

InviteDialog::InviteDialog(QQuickItem *parent) : ScreenBase(parent)
{
    setObjectName(QStringLiteral("InviteDialog"));
    _countdown = InviteDialogTexts::COUNTDOWN.arg(int(TOTAL_SECONDS));
}

InviteDialog::~InviteDialog()
{
    if (FrameTicker *ticker = FrameTicker::Instance())
        ticker->remove(_tick);
}

QVariant InviteDialog::texts() const
{
    return InviteDialogTexts::all();
}

void InviteDialog::configure_invite(const QJsonObject &invite, Answer on_accept, Answer on_decline,
                                    Answer on_decline_timed_out, std::function<bool()> must_confirm)
{
    _on_accept = std::move(on_accept);
    _on_decline = std::move(on_decline);
    _on_timed_out = std::move(on_decline_timed_out);
    _must_confirm = std::move(must_confirm);
    const QString name = Wire::as_str(invite, "SenderDisplayName");
    _name = name.isEmpty() ? InviteDialogTexts::PLAYER : name;
    _look = Wire::as_str(invite, "SenderAvatarUrl");
    const QString game = Wire::as_str(invite, "GameType");
    if (game == GameTypeDisplay::BACKGAMMON)
        _game = InviteDialogTexts::INVITE_TO.arg(InviteDialogTexts::BACKGAMMON);
    else if (game == GameTypeDisplay::LUDO)
        _game = InviteDialogTexts::INVITE_TO.arg(InviteDialogTexts::LUDO);
    else if (game == GameTypeDisplay::SNAKES_AND_LADDERS)
        _game = InviteDialogTexts::INVITE_TO.arg(InviteDialogTexts::SNAKES);
    else
        _game = InviteDialogTexts::INVITE;
    const qint64 gold = JsonRead::whole64(invite.value(QLatin1String("GoldAmount")));
    // An amount of 0 or less leaves the text empty, which also makes wager_visible false.
    _wager = gold > 0 ? InviteDialogTexts::WAGER.arg(gold) : QString();
    show_countdown();
    emit configured();
    QPointer<InviteDialog> self(this);
    _tick = FrameTicker::Instance()->add(this, [self](double delta) {
        if (self)
            self->on_frame(delta);
    });
    FrameTicker::Instance()->wake();
}

void InviteDialog::show_countdown()
{
    // Rounds up: 0.4 s in still shows 30, and 29.2 s in shows 1. The 1e-9 keeps a sum that lands a
    // hair short of a whole second from showing one too many.
    const int left = std::max(0, int(std::ceil(TOTAL_SECONDS - _elapsed - 1e-9)));
    _countdown = InviteDialogTexts::COUNTDOWN.arg(left);
}

void InviteDialog::on_frame(double delta)
{
    if (_closed)
        return;
    _elapsed += delta;
    if (!_promoted && _elapsed >= BANNER_SECONDS) {
        _promoted = true;
        forceActiveFocus();
    }
    show_countdown();
    emit counted();
    if (_elapsed >= TOTAL_SECONDS) {
        answer(_on_timed_out);
        return;
    }
    // The next frame that changes what is shown: the next whole second, or the banner's end.
    const double to_second = std::ceil(_elapsed + 1e-9) - _elapsed;
    const double to_banner = _promoted ? to_second : BANNER_SECONDS - _elapsed;
    // At 2.3 s the next second is 0.7 s away and the banner's end 2.7 s, so the wake is in 0.7 s.
    // The floor of 0.001 keeps the delay above zero.
    FrameTicker::Instance()->wake_in(std::max(0.001, std::min(to_second, to_banner)));
}

void InviteDialog::answer(const Answer &fn)
{
    if (_closed)
        return;
    // Set before the callback runs, so a press or frame arriving meanwhile finds the popup
    // answered. The callback comes last because it may take the popup down.
    _closed = true;
    FrameTicker::Instance()->remove(_tick);
    _tick = 0;
    emit counted();
    if (fn)
        fn();
}

void InviteDialog::press_accept()
{
    if (_closed)
        return;
    // A second Accept while the question is open skips this check and accepts. The clock keeps
    // running during the question, so the timeout can still decline.
    if (!_asking && _must_confirm && _must_confirm()) {
        _asking = true;
        emit counted();
        return;
    }
    answer(_on_accept);
}

void InviteDialog::press_decline()
{
    answer(_on_decline);
}

void InviteDialog::press_leave_match()
{
    if (_asking)
        answer(_on_accept);
}

void InviteDialog::press_stay()
{
    if (_closed || !_asking)
        return;
    _asking = false;
    emit counted();
}

bool InviteDialog::handle_back()
{
    press_decline();
    return true;
}
