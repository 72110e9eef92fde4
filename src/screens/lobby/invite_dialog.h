#pragma once

#include "screens/screen_base.h"

#include <QJsonObject>
#include <functional>

// The popup of a friend's invite (scene "scenes/shared/invite_dialog"), on the invite
// service's own layer: a banner for 5 s that leaves the screen usable, then a modal card
// over a backdrop, declined by itself at 30 s. Time is counted in frame time.
class InviteDialog : public ScreenBase
{
    Q_OBJECT
    QML_NAMED_ELEMENT(InviteDialogBase)
    Q_PROPERTY(QVariant texts READ texts CONSTANT)
    Q_PROPERTY(QString sender_name READ sender_name NOTIFY configured)
    Q_PROPERTY(QString sender_look READ sender_look NOTIFY configured)
    Q_PROPERTY(QString game_text READ game_text NOTIFY configured)
    Q_PROPERTY(QString wager_text READ wager_text NOTIFY configured)
    Q_PROPERTY(bool wager_visible READ wager_visible NOTIFY configured)
    Q_PROPERTY(QString countdown_text READ countdown_text NOTIFY counted)
    Q_PROPERTY(bool promoted READ promoted NOTIFY counted)
    Q_PROPERTY(bool closed READ closed NOTIFY counted)
    Q_PROPERTY(bool asking READ asking NOTIFY counted)

public:
    static constexpr double BANNER_SECONDS = 5.0;
    static constexpr double TOTAL_SECONDS = 30.0;

    using Answer = std::function<void()>;

    explicit InviteDialog(QQuickItem *parent = nullptr);
    ~InviteDialog() override;

    // Fills the popup from the invite; `on_decline_timed_out` answers the 30 s limit, and
    // `must_confirm`, when it says so at Accept, makes the popup ask before accepting.
    void configure_invite(const QJsonObject &invite, Answer on_accept, Answer on_decline, Answer on_decline_timed_out,
                          std::function<bool()> must_confirm = {});
    bool handle_back() override;

    Q_INVOKABLE void press_accept();
    Q_INVOKABLE void press_decline();
    Q_INVOKABLE void press_leave_match();
    Q_INVOKABLE void press_stay();

    QVariant texts() const;
    QString sender_name() const { return _name; }
    QString sender_look() const { return _look; }
    QString game_text() const { return _game; }
    QString wager_text() const { return _wager; }
    bool wager_visible() const { return !_wager.isEmpty(); }
    QString countdown_text() const { return _countdown; }
    bool promoted() const { return _promoted; }
    bool closed() const { return _closed; }
    bool asking() const { return _asking; }
    double elapsed() const { return _elapsed; }

signals:
    void configured();
    void counted();

private:
    void on_frame(double delta);
    void show_countdown();
    void answer(const Answer &fn);

    QString _name;
    QString _look;
    QString _game;
    QString _wager;
    QString _countdown;
    double _elapsed = 0.0;
    bool _promoted = false;
    bool _closed = false;
    bool _asking = false;
    Answer _on_accept;
    Answer _on_decline;
    Answer _on_timed_out;
    std::function<bool()> _must_confirm;
    quint64 _tick = 0;
};
