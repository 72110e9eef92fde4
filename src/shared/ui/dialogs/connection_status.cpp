/*
 * Drives a connection card that fades in and out, cycles its waiting texts and can offer a retry.
 * The Show methods go through enter, which replaces the current view; HidePopup reaches hide_now
 * at once, or after a delay that keeps the card up for a minimum time. A frame callback changes
 * the text while a connection is awaited. These paths share the status, the pending hide and the
 * tweens, so enter first cancels any delayed hide.
 */
#include "shared/ui/dialogs/connection_status.h"

#include "core/clock.h"
#include "core/frame_ticker.h"
#include "shared/ui/dialogs/dialog_texts.h"
#include "shared/ui/ui_parts.h"
#include "shared/ui/ui_tree.h"
#include "shared/ui/tween.h"

#include <cmath>

// Must not be empty: enter takes the first entry and on_frame divides by the size.
const QStringList ConnectionStatus::CYCLING_MESSAGES = {
    DialogTexts::CYCLING_1, DialogTexts::CYCLING_2, DialogTexts::CYCLING_3};

namespace {
qint64 now_ms()
{
    return qint64(std::llround(Clock::monotonic_sec() * 1000.0));
}
} // namespace

ConnectionStatus::ConnectionStatus(QQuickItem *parent) : UiControl(parent)
{
    FrameTicker::Instance()->add(this, [this](double delta) { on_frame(delta); });
}

void ConnectionStatus::componentComplete()
{
    UiControl::componentComplete();
    UiParts::on_click(part("RetryButton"), this, [this] { emit retry_requested(); });
    setOpacity(0.0);
    setVisible(false);
}

void ConnectionStatus::itemChange(ItemChange change, const ItemChangeData &data)
{
    UiControl::itemChange(change, data);
    // The card is laid out over the whole layer it is put in.
    if (change == ItemParentHasChanged && data.item)
        UiTree::fill_parent(this, data.item);
}

QQuickItem *ConnectionStatus::part(const char *name) const
{
    return UiParts::require(const_cast<ConnectionStatus *>(this), QString::fromLatin1(name));
}

QString ConnectionStatus::retry_text() const
{
    return DialogTexts::RETRY;
}

void ConnectionStatus::set_texts(const QString &title, const QString &message)
{
    if (_title == title && _message == message)
        return;
    _title = title;
    _message = message;
    emit texts_changed();
}

void ConnectionStatus::ShowConnecting()
{
    enter(CONNECTING, DialogTexts::CONNECTING_TITLE, true, false, QString());
}

void ConnectionStatus::ShowReconnecting()
{
    enter(RECONNECTING, DialogTexts::DISCONNECTED_TITLE, true, false, QString());
}

void ConnectionStatus::ShowFailed(const QString &reason)
{
    enter(FAILED, DialogTexts::DISCONNECTED_TITLE, false, true,
          reason.isEmpty() ? DialogTexts::FAILED_DEFAULT : reason);
}

void ConnectionStatus::enter(Status view, const QString &title, bool cycling, bool retry,
                                       const QString &message)
{
    // Read before _status changes. Only a card coming from HIDDEN restarts the minimum display
    // time and the fade-in; going from connecting to failed keeps both as they are.
    const bool was_hidden = _status == HIDDEN;
    _hide_pending = false;
    if (_hide_call) {
        Clock::cancel(_hide_call);
        _hide_call = 0;
    }
    _status = view;
    if (cycling) {
        _cycle_index = 0;
        _cycle_timer = 0.0;
        set_texts(title, CYCLING_MESSAGES.first());
        FrameTicker::Instance()->wake_in(MESSAGE_CYCLE_SECONDS);
    } else {
        set_texts(title, message);
    }
    _retry_shown = retry;
    if (!_retry_enabled) {
        _retry_enabled = true;
        emit retry_enabled_changed();
    }
    if (was_hidden) {
        _shown_ms = now_ms();
        if (QQuickItem *icon = part("WifiIcon"))
            icon->setOpacity(1.0);
        if (_fade)
            _fade->kill();
        setVisible(true);
        setOpacity(0.0);
        _fade = Tween::create(this)->track(this, "opacity", 1.0, FADE_SECONDS);
    }
    if (cycling)
        start_pulse();
    else
        stop_pulse();
    emit state_changed();
}

void ConnectionStatus::HidePopup()
{
    if (_status == HIDDEN)
        return;
    const qint64 elapsed = now_ms() - _shown_ms;
    if (elapsed < MIN_DISPLAY_MS) {
        if (_hide_pending)
            return;
        _hide_pending = true;
        // With a minimum of, say, 800 ms and a card shown 300 ms ago, the hide runs in 0.5 s.
        // _status keeps its value until then, so the texts go on cycling.
        _hide_call = Clock::call_later(double(MIN_DISPLAY_MS - elapsed) / 1000.0, this, [this] {
            _hide_call = 0;
            // A second HidePopup after the minimum time may already have hidden the card and
            // cleared the flag; this call then does nothing.
            if (_hide_pending)
                hide_now();
        });
        emit state_changed();
        return;
    }
    hide_now();
}

void ConnectionStatus::hide_now()
{
    _hide_pending = false;
    if (_status == HIDDEN) {
        emit state_changed();
        return;
    }
    // Set before the fade-out ends, so a Show during the fade counts as a new appearance, with its
    // own fade-in and minimum time.
    _status = HIDDEN;
    stop_pulse();
    if (_fade)
        _fade->kill();
    _fade = Tween::create(this)->track(this, "opacity", 0.0, FADE_SECONDS)->on_finished([this] { setVisible(false); });
    emit state_changed();
}

void ConnectionStatus::SetRetryEnabled(bool enabled)
{
    if (_retry_enabled == enabled)
        return;
    _retry_enabled = enabled;
    emit retry_enabled_changed();
}

void ConnectionStatus::on_frame(double delta)
{
    if (_status != CONNECTING && _status != RECONNECTING)
        return;
    _cycle_timer += delta;
    if (_cycle_timer >= MESSAGE_CYCLE_SECONDS) {
        // The excess is kept so that the rhythm does not drift: with a period of, say, 2 s, a
        // timer at 2.3 leaves 0.3 and the next wake is in 1.7 s. A very long frame still moves on
        // by one message only.
        _cycle_timer = std::fmod(_cycle_timer, MESSAGE_CYCLE_SECONDS);
        _cycle_index = (_cycle_index + 1) % int(CYCLING_MESSAGES.size());
        set_texts(_title, CYCLING_MESSAGES.at(_cycle_index));
    }
    FrameTicker::Instance()->wake_in(MESSAGE_CYCLE_SECONDS - _cycle_timer);
}

void ConnectionStatus::start_pulse()
{
    // A running pulse is left alone, so moving between connecting and reconnecting does not
    // restart it.
    if (_pulse && _pulse->is_running())
        return;
    QQuickItem *icon = part("WifiIcon");
    if (!icon)
        return;
    _pulse = Tween::create(this)
                 ->track(icon, "opacity", 0.65, ICON_PULSE_SECONDS, QEasingCurve::InOutSine)
                 ->then()
                 ->track(icon, "opacity", 1.0, ICON_PULSE_SECONDS, QEasingCurve::InOutSine)
                 ->set_loops(0);
}

void ConnectionStatus::stop_pulse()
{
    if (_pulse)
        _pulse->kill();
    _pulse = nullptr;
    // A pulse stopped midway can leave the icon dimmed, so full opacity is put back.
    if (QQuickItem *icon = part("WifiIcon"))
        icon->setOpacity(1.0);
}
