/*
 * Declares the state of the connection card and what its scene can read of it: a status, the two
 * texts and how the retry button stands. The scene follows these through properties, each tied to
 * the signal that tells it to read again. A hide can be pending while the status still names the
 * old view, so whoever asks about retrying should use CanRetry rather than compare the status.
 */
#pragma once

#include "shared/ui/ui_control.h"

#include <QPointer>
#include <QQuickItem>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class Tween;

// The card that says the game server is being reached, was lost or cannot be reached.
// Root of the scene routes::CONNECTION_STATUS; the connection-status watcher
// drives it through its five operations and knows nothing else of it.
class ConnectionStatus : public UiControl
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ConnectionStatusBase)
    Q_PROPERTY(Status status READ status NOTIFY state_changed)
    Q_PROPERTY(bool CanRetry READ CanRetry NOTIFY state_changed)
    // What the card shows.
    Q_PROPERTY(QString title READ title NOTIFY texts_changed)
    Q_PROPERTY(QString message READ message NOTIFY texts_changed)
    Q_PROPERTY(QString retry_text READ retry_text CONSTANT)
    Q_PROPERTY(bool retry_shown READ retry_shown NOTIFY state_changed)
    Q_PROPERTY(bool retry_enabled READ retry_enabled NOTIFY retry_enabled_changed)
public:
    enum Status { HIDDEN, CONNECTING, RECONNECTING, FAILED };
    Q_ENUM(Status)

    static const QStringList CYCLING_MESSAGES;
    static constexpr double MESSAGE_CYCLE_SECONDS = 2.0;
    static constexpr double FADE_SECONDS = 0.25;
    // In milliseconds, unlike the other times here, which are in seconds: 1200 is 1.2 s.
    static constexpr qint64 MIN_DISPLAY_MS = 1200;
    static constexpr double ICON_PULSE_SECONDS = 0.6;

    explicit ConnectionStatus(QQuickItem *parent = nullptr);

    Q_INVOKABLE void ShowConnecting();
    Q_INVOKABLE void ShowReconnecting();
    Q_INVOKABLE void ShowFailed(const QString &reason = QString());
    Q_INVOKABLE void HidePopup();
    Q_INVOKABLE void SetRetryEnabled(bool enabled);
    // FAILED alone isn't enough: once a hide is pending the answer is false, though status() still
    // says FAILED. It rests on _hide_pending too, so state_changed has to follow a change of
    // either field.
    bool CanRetry() const { return _status == FAILED && !_hide_pending; }

    Status status() const { return _status; }
    QString title() const { return _title; }
    QString message() const { return _message; }
    QString retry_text() const;
    bool retry_shown() const { return _retry_shown; }
    bool retry_enabled() const { return _retry_enabled; }
    bool hide_pending() const { return _hide_pending; }

signals:
    void retry_requested();
    // Notifies status, CanRetry and retry_shown together, so bindings on any of them are read
    // again at each emission.
    void state_changed();
    void texts_changed();
    void retry_enabled_changed();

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
    void set_texts(const QString &title, const QString &message);

    Status _status = HIDDEN;
    QString _title, _message;
    bool _retry_shown = false;
    bool _retry_enabled = true;
    double _cycle_timer = 0.0;
    int _cycle_index = 0;
    qint64 _shown_ms = 0;
    bool _hide_pending = false;
    quint64 _hide_call = 0;
    // A QPointer turns null when its tween is destroyed, so test these two before use.
    QPointer<Tween> _fade;
    QPointer<Tween> _pulse;
};
