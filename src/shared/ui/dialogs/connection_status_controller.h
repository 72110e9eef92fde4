/*
 * Declares the connection card as a QML item that writes its texts and button state straight into
 * named parts of its scene, so the status and CanRetry are all it offers as properties. The status
 * turns HIDDEN when the fade-out begins, not when it ends, and a hide that has to wait is kept
 * beside the status rather than in it.
 */
#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class Tween;

// The card that says the game server is being reached, was lost or cannot be reached.
// Root of the scene "scenes/shared/connection_status"; the connection-status watcher
// drives it through its five operations and knows nothing else of it.
class ConnectionStatusController : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Status status READ status NOTIFY state_changed)
    Q_PROPERTY(bool CanRetry READ CanRetry NOTIFY state_changed)
public:
    enum Status { HIDDEN, CONNECTING, RECONNECTING, FAILED };
    Q_ENUM(Status)

    static const QStringList CYCLING_MESSAGES;
    static constexpr double MESSAGE_CYCLE_SECONDS = 2.0;
    static constexpr double FADE_SECONDS = 0.25;
    static constexpr qint64 MIN_DISPLAY_MS = 1200;
    static constexpr double ICON_PULSE_SECONDS = 0.6;

    explicit ConnectionStatusController(QQuickItem *parent = nullptr);

    Q_INVOKABLE void ShowConnecting();
    Q_INVOKABLE void ShowReconnecting();
    Q_INVOKABLE void ShowFailed(const QString &reason = QString());
    Q_INVOKABLE void HidePopup();
    Q_INVOKABLE void SetRetryEnabled(bool enabled);
    // False while a hide is waiting, even though status() still says FAILED.
    bool CanRetry() const { return _status == FAILED && !_hide_pending; }

    Status status() const { return _status; }
    bool hide_pending() const { return _hide_pending; }

signals:
    void retry_requested();
    void state_changed();

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData &data) override;

private:
    void enter(Status view, const QString &title, bool cycling, bool retry, const QString &message);
    void hide_now();
    void on_frame(double delta);
    void start_pulse();
    void stop_pulse();
    QQuickItem *part(const char *name) const;
    void set_text(const char *part_name, const QString &text);

    Status _status = HIDDEN;
    double _cycle_timer = 0.0;
    int _cycle_index = 0;
    // When the card last went from hidden to shown, in monotonic milliseconds; a change between
    // two shown views leaves it alone.
    qint64 _shown_ms = 0;
    bool _hide_pending = false;
    // Handle of the delayed hide, 0 when none is booked; enter() cancels it, and the call itself
    // clears it.
    quint64 _hide_call = 0;
    QPointer<Tween> _fade;
    QPointer<Tween> _pulse;
};
