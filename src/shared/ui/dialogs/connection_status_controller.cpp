/*
 * Runs the connection card: its texts, its retry button, its fades and the pulse of its icon. The
 * show operations all go through enter(), which sets up the view and cancels a hide still waiting.
 * HidePopup() hides at once or puts the hide off until the card has been up for its minimum time,
 * and both ways end in hide_now(). While a connecting view is up, on_frame() turns the messages
 * over and books its own next wake-up.
 */
#include "shared/ui/dialogs/connection_status_controller.h"

#include "core/clock.h"
#include "core/frame_ticker.h"
#include "shared/ui/dialogs/dialog_texts.h"
#include "shared/ui/dialogs/frame_tween.h"
#include "shared/ui/dialogs/ui_tree.h"

#include <cmath>

const QStringList ConnectionStatusController::CYCLING_MESSAGES = {
    DialogTexts::CYCLING_1, DialogTexts::CYCLING_2, DialogTexts::CYCLING_3};

namespace {
qint64 now_ms()
{
    // Monotonic time, so setting the system clock doesn't stretch or cut the minimum display time.
    return qint64(std::llround(Clock::monotonic_sec() * 1000.0));
}
} // namespace

ConnectionStatusController::ConnectionStatusController(QQuickItem *parent) : QQuickItem(parent)
{
    FrameTicker::Instance()->add(this, [this](double delta) { on_frame(delta); });
}

void ConnectionStatusController::componentComplete()
{
    QQuickItem::componentComplete();
    if (QQuickItem *button = part("RetryButton")) {
        UiTree::connect_click(button, this, SIGNAL(retry_requested()));
        button->setProperty("text", DialogTexts::RETRY);
    }
    // Starts hidden to match _status. The show operations belong after completion, since this
    // would hide a card shown earlier.
    setOpacity(0.0);
    setVisible(false);
}

void ConnectionStatusController::itemChange(ItemChange change, const ItemChangeData &data)
{
    QQuickItem::itemChange(change, data);
    // The card is laid out over the whole layer it is put in.
    if (change == ItemParentHasChanged && data.item)
        UiTree::fill_parent(this, data.item);
}

QQuickItem *ConnectionStatusController::part(const char *name) const
{
    return UiTree::find_item(const_cast<ConnectionStatusController *>(this), QString::fromLatin1(name));
}

void ConnectionStatusController::set_text(const char *part_name, const QString &text)
{
    if (QQuickItem *label = part(part_name))
        label->setProperty("text", text);
}

void ConnectionStatusController::ShowConnecting()
{
    enter(CONNECTING, DialogTexts::CONNECTING_TITLE, true, false, QString());
}

void ConnectionStatusController::ShowReconnecting()
{
    enter(RECONNECTING, DialogTexts::DISCONNECTED_TITLE, true, false, QString());
}

void ConnectionStatusController::ShowFailed(const QString &reason)
{
    enter(FAILED, DialogTexts::DISCONNECTED_TITLE, false, true,
          reason.isEmpty() ? DialogTexts::FAILED_DEFAULT : reason);
}

void ConnectionStatusController::enter(Status view, const QString &title, bool cycling, bool retry,
                                       const QString &message)
{
    // Read before _status changes. A card already up keeps its _shown_ms and opacity, so going
    // from CONNECTING to FAILED neither fades in again nor restarts the minimum time.
    const bool was_hidden = _status == HIDDEN;
    _hide_pending = false;
    // A hide booked for the previous view would otherwise take down the new one.
    if (_hide_call) {
        Clock::cancel(_hide_call);
        _hide_call = 0;
    }
    _status = view;
    set_text("TitleLabel", title);
    if (cycling) {
        _cycle_index = 0;
        _cycle_timer = 0.0;
        set_text("MessageLabel", CYCLING_MESSAGES.first());
        FrameTicker::Instance()->wake_in(MESSAGE_CYCLE_SECONDS);
    } else {
        set_text("MessageLabel", message);
    }
    if (QQuickItem *button = part("RetryButton")) {
        button->setVisible(retry);
        UiTree::set_button_enabled(button, true);
    }
    if (was_hidden) {
        _shown_ms = now_ms();
        if (QQuickItem *icon = part("WifiIcon"))
            icon->setOpacity(1.0);
        // _status turns HIDDEN as a fade-out begins, so one may still be running here; left alone,
        // it would end by making the card invisible.
        if (_fade)
            _fade->kill();
        setVisible(true);
        setOpacity(0.0);
        _fade = new FrameTween(this);
        _fade->prop(this, "opacity", 1.0, FADE_SECONDS);
    }
    if (cycling)
        start_pulse();
    else
        stop_pulse();
    emit state_changed();
}

void ConnectionStatusController::HidePopup()
{
    if (_status == HIDDEN)
        return;
    const qint64 elapsed = now_ms() - _shown_ms;
    // Shown for 500 ms, the card stays another 700 ms; at 1200 ms or more it goes at once. During
    // the wait _status keeps its view while CanRetry() turns false, hence the state_changed.
    if (elapsed < MIN_DISPLAY_MS) {
        if (_hide_pending)
            return;
        _hide_pending = true;
        _hide_call = Clock::call_later(double(MIN_DISPLAY_MS - elapsed) / 1000.0, this, [this] {
            _hide_call = 0;
            if (_hide_pending)
                hide_now();
        });
        emit state_changed();
        return;
    }
    hide_now();
}

void ConnectionStatusController::hide_now()
{
    _hide_pending = false;
    if (_status == HIDDEN) {
        emit state_changed();
        return;
    }
    _status = HIDDEN;
    stop_pulse();
    if (_fade)
        _fade->kill();
    _fade = new FrameTween(this);
    _fade->prop(this, "opacity", 0.0, FADE_SECONDS).then([this] { setVisible(false); });
    emit state_changed();
}

void ConnectionStatusController::SetRetryEnabled(bool enabled)
{
    UiTree::set_button_enabled(part("RetryButton"), enabled);
}

void ConnectionStatusController::on_frame(double delta)
{
    if (_status != CONNECTING && _status != RECONNECTING)
        return;
    _cycle_timer += delta;
    if (_cycle_timer >= MESSAGE_CYCLE_SECONDS) {
        // Keeps the remainder so the rhythm doesn't drift: 1.9 s plus a frame of 0.3 s leaves 0.2
        // s, and the next wake-up is in 1.8 s. A very long frame still moves on by one message.
        _cycle_timer = std::fmod(_cycle_timer, MESSAGE_CYCLE_SECONDS);
        _cycle_index = (_cycle_index + 1) % int(CYCLING_MESSAGES.size());
        set_text("MessageLabel", CYCLING_MESSAGES.at(_cycle_index));
    }
    FrameTicker::Instance()->wake_in(MESSAGE_CYCLE_SECONDS - _cycle_timer);
}

void ConnectionStatusController::start_pulse()
{
    // Going from CONNECTING to RECONNECTING keeps the running pulse instead of starting a second
    // one on the same opacity.
    if (_pulse && _pulse->is_running())
        return;
    QQuickItem *icon = part("WifiIcon");
    if (!icon)
        return;
    _pulse = new FrameTween(this);
    _pulse->prop(icon, "opacity", 0.65, ICON_PULSE_SECONDS, QEasingCurve::InOutSine)
        .prop(icon, "opacity", 1.0, ICON_PULSE_SECONDS, QEasingCurve::InOutSine)
        .loops(0);
}

void ConnectionStatusController::stop_pulse()
{
    // The kill can leave the icon half faded, so its opacity is put back to 1.0 below.
    if (_pulse)
        _pulse->kill();
    _pulse = nullptr;
    if (QQuickItem *icon = part("WifiIcon"))
        icon->setOpacity(1.0);
}
