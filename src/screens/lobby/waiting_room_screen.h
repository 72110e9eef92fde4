/*
 * Declares the screen's state and the rules for reading it from QML. The view reads properties and
 * calls back through the press_ methods; each notify signal covers one group of properties, so a
 * method changes its fields first and then emits once for the group. The static functions turn
 * plain values into texts and seat orders and need no screen instance. The private part holds the
 * handlers of the services' signals, the timers and the flags that decide which of those signals
 * still count.
 */
#pragma once

#include "screens/screen_base.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QUrl>
#include <vector>

#include <QCoro/QCoroTask>

class LobbyCard;

// The room between the choice of a game and the match (scene
// "scenes/waiting_room/waiting_room"): the seats of the coming game with the local player
// first, the search (online or for a bot) or the invited friend, the ready marks of a
// lobby, and on the server's session start the opponent, 3, 2, 1 and the match scene.
// Every way out is a plain scene change.
class WaitingRoomScreen : public ScreenBase
{
    Q_OBJECT
    QML_NAMED_ELEMENT(WaitingRoomScreenBase)
    Q_PROPERTY(QVariant texts READ texts CONSTANT)
    Q_PROPERTY(QString title READ title NOTIFY room_changed)
    Q_PROPERTY(int slot_capacity READ slot_capacity CONSTANT)
    Q_PROPERTY(QString game_name READ game_name NOTIFY banner_changed)
    Q_PROPERTY(QUrl dice_icon READ dice_icon NOTIFY banner_changed)
    Q_PROPERTY(QString coin_text READ coin_text NOTIFY banner_changed)
    Q_PROPERTY(bool coin_shown READ coin_shown NOTIFY banner_changed)
    Q_PROPERTY(double coin_icon_opacity READ coin_icon_opacity WRITE set_coin_icon_opacity NOTIFY banner_changed)
    Q_PROPERTY(QString start_text READ start_text NOTIFY buttons_changed)
    Q_PROPERTY(bool start_enabled READ start_enabled NOTIFY buttons_changed)
    Q_PROPERTY(bool cancel_enabled READ cancel_enabled NOTIFY buttons_changed)
    Q_PROPERTY(bool countdown_visible READ countdown_visible NOTIFY found_changed)
    Q_PROPERTY(QString countdown_text READ countdown_text NOTIFY found_changed)
    Q_PROPERTY(QString opponent_name READ opponent_name NOTIFY found_changed)
    Q_PROPERTY(QString opponent_level_text READ opponent_level_text NOTIFY found_changed)
    Q_PROPERTY(QString opponent_look READ opponent_look NOTIFY found_changed)

public:
    // Seconds of searching before the player is asked whether to go back, play a bot or search
    // again.
    static constexpr double SEARCH_PROMPT_SECONDS = 60.0;
    // Seconds a rejected invite's room waits for the response that gives the exact reason.
    static constexpr double INVITE_REASON_WAIT = 1.5;
    static constexpr double COUNTDOWN_STEP_SEC = 1.0;
    static constexpr double COIN_FADE_SEC = 0.3;
    static inline const QString MATCH_FOUND_EVENT = QStringLiteral("match_found");


    explicit WaitingRoomScreen(QQuickItem *parent = nullptr);
    ~WaitingRoomScreen() override;

    // taken_seats matters only for a friend invite, where the title changes once a second seat is
    // filled.
    static QString title_for(const QString &lobby_type, const QString &selector_mode, int taken_seats);
    // Seats shown for a game type: two for every game.
    static int capacity_for(const QString &game_type);
    // The order seats are taken in: the local player's records first, then the others,
    // each group as received; entries that are not records are dropped.
    static QJsonArray seat_order(const QJsonArray &players, const QString &me);
    static QString empty_text_for(const QString &lobby_type);
    static QString invite_failed_why(int status);
    static QString room_closed_text(const QString &reason);

    // Returns true, so the back action is used up here and leaves the room as press_back does.
    bool handle_back() override;

    Q_INVOKABLE void press_back();
    Q_INVOKABLE void press_chat();
    Q_INVOKABLE void press_cancel();
    Q_INVOKABLE void press_start();

    QVariant texts() const;
    QString title() const { return _title; }
    int slot_capacity() const { return _capacity; }
    QString game_name() const { return _game_name; }
    QUrl dice_icon() const { return _dice_icon; }
    QString coin_text() const { return _coin_text; }
    bool coin_shown() const { return _coin_shown; }
    double coin_icon_opacity() const { return _coin_opacity; }
    // Writable as a property because the fade tween drives it by name.
    void set_coin_icon_opacity(double v);
    QString start_text() const { return _start_text; }
    bool start_enabled() const { return _start_enabled; }
    bool cancel_enabled() const { return _cancel_enabled; }
    bool countdown_visible() const { return _countdown_visible; }
    QString countdown_text() const { return _countdown_text; }
    QString opponent_name() const { return _opponent_name; }
    QString opponent_level_text() const { return _opponent_level; }
    QString opponent_look() const { return _opponent_look; }

    // What the room knows, for its tests.
    bool game_starting() const { return _game_starting; }
    bool search_timer_running() const { return _search_timer != 0; }
    QString target_scene() const { return _pending_target_scene; }

signals:
    void room_changed();
    void banner_changed();
    void buttons_changed();
    void found_changed();

protected:
    void _ready() override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    QJsonObject local_seat() const;
    bool searching() const;
    void apply_banner(const QString &game_type, qint64 stake);
    // A value that is not an array changes nothing.
    void apply_lobby_state(const QJsonValue &players, const QString &lobby_id);
    void refresh_title();
    void update_buttons();
    // Not a plain test: the first id passed in becomes the room's own.
    bool ours(const QString &lobby_id);

    void on_lobby_update(const QJsonObject &msg);
    void on_ready_update(const QJsonObject &msg);
    void on_all_ready(const QJsonObject &msg);
    void on_lobby_destroyed(const QJsonObject &msg);
    void on_session_started(const QJsonObject &record);
    void on_lobby_error(const QString &reason);
    void on_invite_response(const QJsonObject &response);
    void on_matchmaking_failed(const QString &reason);

    void start_search_timer();
    void cancel_search_timer();
    void on_search_timer();
    void close_prompt();
    void prompt_bot();
    void prompt_again();
    // The notice is shown only for a search, and only when asked for.
    void leave_room(bool with_notice);
    void leave_failed_invite(const QString &text);
    // With later set, the scene change waits for the event loop; _ready needs this.
    void go_home(bool later = false);
    void change_to(const QString &path);
    void toast(const QString &text, int type) const;
    void begin_match_found_sequence(const QJsonObject &record);
    QCoro::Task<> run_countdown();
    void drop_subscriptions();

    // Guarded pointers in seat order, the local player at index 0. An entry can be null, so each
    // use tests it.
    QList<QPointer<LobbyCard>> _cards;
    int _capacity = 2;
    bool _am_i_ready = false;
    bool _opponent_ready = false;
    // Set by the all-ready signal or a session start and not reset afterwards. It locks the
    // buttons and silences closings and errors.
    bool _game_starting = false;
    // Set once a closed lobby or failed invite has chosen its exit, so that the other does not add
    // a second one.
    bool _leaving = false;
    // Separate from _game_starting, which may already be true when the session start arrives.
    bool _countdown_running = false;
    bool _banner_flashed = false;
    // Seconds from the last accepted lobby update; -1 until one arrives. Only values above 0 are
    // shown.
    qint64 _lobby_countdown_seconds = -1;
    QString _pending_target_scene;
    // The lobby this room shows: the first it seats (or the invite's, for the sender).
    QString _lobby_id;
    // Clock timer ids, where 0 means that none is pending.
    quint64 _search_timer = 0;
    quint64 _invite_exit_timer = 0;
    // Becomes null by itself when the dialog is destroyed, which lets a later timer open a new
    // one.
    QPointer<QQuickItem> _prompt;
    // True once the subscriptions and timers have been dropped; the cleanup then does not run
    // again.
    bool _left = false;
    std::vector<QMetaObject::Connection> _subscriptions;

    QString _title;
    QString _game_name;
    QUrl _dice_icon;
    QString _coin_text;
    bool _coin_shown = false;
    double _coin_opacity = 1.0;
    QString _start_text;
    bool _start_enabled = false;
    bool _cancel_enabled = true;
    bool _countdown_visible = false;
    QString _countdown_text;
    QString _opponent_name;
    QString _opponent_level;
    QString _opponent_look;
};
