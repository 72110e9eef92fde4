#pragma once

#include "core/app_service.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

#include <functional>

struct AchievementClaim;
class AchievementNetService;
class AchievementNotificationService;
class AvatarNetService;
class BackendAuth;
class BackendCatalog;
class BackendFriends;
class BackendHttp;
class BackendLeaderboard;
class BackendProfile;
class BackendSession;
class BackendUser;
class BackendVersionCheck;
class BackgammonGameService;
class BugReportService;
class ChatNetService;
class EmoteNetService;
class DevHarnessService;
class GameRestorationNetService;
class LeagueService;
class LobbyNetService;
class LudoGameService;
class MatchSession;
class MatchmakingNetService;
class NetworkClient;
class PlayerSnapshotNetService;
class PlayerState;
class PresenceNetService;
class RewardNetService;
class SnlGameService;
class QJSEngine;
class QQmlEngine;
class QQuickItem;
class QQuickWindow;

// The composition root: builds the backend modules and the game-server client, owns
// them for the life of the program, signs the player in and out and keeps the socket
// authenticated (renewal on refusal, the periodic token check).
class GameManager : public QObject, public AppService<GameManager>
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString myAccountId READ my_account_id NOTIFY identity_changed)
    Q_PROPERTY(QString myDisplayName READ my_display_name NOTIFY identity_changed)
    Q_PROPERTY(QString myUsername READ my_username NOTIFY identity_changed)
    Q_PROPERTY(QString myEmail READ my_email NOTIFY identity_changed)
    Q_PROPERTY(bool myEmailVerified READ my_email_verified NOTIFY identity_changed)
    Q_PROPERTY(bool isLoggedIn READ is_logged_in NOTIFY identity_changed)
    Q_PROPERTY(bool isGuest READ IsGuest WRITE set_is_guest NOTIFY identity_changed)
public:
    static constexpr double SESSION_REFRESH_CHECK_INTERVAL_SEC = 60.0;
    // The lead without a refresh token; with one it is SESSION_REFRESH_LEAD_WITH_REFRESH_SEC.
    static constexpr double SESSION_REFRESH_LEAD_SEC = 3600.0;
    static constexpr double SESSION_REFRESH_LEAD_WITH_REFRESH_SEC = 120.0;

    // Start-up: sets Instance, loads the session, builds the transport, the backend
    // modules and the game-server client. Nothing is dialled until a sign-in.
    // No default argument: QML must take the instance from create(), not build its own.
    explicit GameManager(QObject *parent);
    ~GameManager() override;

    // Makes the application's instance (before the first scene reads it).
    static GameManager *start(QObject *parent);
    // QML's GameManager: the C++ instance.
    static GameManager *create(QQmlEngine *, QJSEngine *);

    // Collaborators, created at start-up.
    BackendSession *Session = nullptr;
    BackendAuth *Auth = nullptr;
    BackendUser *User = nullptr;
    BackendProfile *Profile = nullptr;
    BackendFriends *Friends = nullptr;
    BackendLeaderboard *Leaderboard = nullptr;
    BackendCatalog *Catalog = nullptr;
    LeagueService *League = nullptr;
    BackendVersionCheck *VersionCheck = nullptr;
    ::PlayerState *PlayerState = nullptr;
    NetworkClient *Network = nullptr;
    BugReportService *BugReports = nullptr;

    // Socket services, rebuilt at every logout (in their subscription order).
    LobbyNetService *Lobby = nullptr;
    MatchmakingNetService *Matchmaking = nullptr;
    PlayerSnapshotNetService *Snapshot = nullptr;
    ChatNetService *Chat = nullptr;
    EmoteNetService *Emotes = nullptr;
    AvatarNetService *Avatars = nullptr;
    PresenceNetService *Presence = nullptr;
    BackgammonGameService *Backgammon = nullptr;
    LudoGameService *Ludo = nullptr;
    SnlGameService *Snl = nullptr;
    RewardNetService *Rewards = nullptr;
    DevHarnessService *DevHarness = nullptr;
    GameRestorationNetService *Restoration = nullptr;
    AchievementNotificationService *AchievementNotifications = nullptr;
    AchievementNetService *AchievementService = nullptr;
    MatchSession *Match = nullptr;


    // Match routing. The last session start no screen has taken ({} when none), when it
    // was kept and when the last search began (milliseconds since program start).
    QJsonObject PendingSessionStart;
    qint64 PendingSessionStartAtMs = 0;
    qint64 SearchStartedAtMs = 0;
    // League game id of the match on screen, "" when none.
    QString CurrentMatchGameType;
    // The friend picked on the friends screen, for the invite screens ({} when none).
    QJsonObject SelectedFriend;
    // The kept start, once; {} when none or when it belongs to an older search or an
    // ended game.
    Q_INVOKABLE QJsonObject take_pending_session_start();
    // The scene a game of this wire type is played in; "" for an unknown type.
    static QString path_for(const QString &game_type);
    // The match framework's scene table, when it is installed (it sits above this layer);
    // unset, every game opens its classic scene.
    static inline std::function<QString(const QString &game_type)> scene_for_game;
    // League game id of a wire game type; "" for an unknown type.
    static QString league_game_of(const QString &game_type);

    // GET /app/bootstrap; empty until the first successful fetch.
    QJsonObject AppSettings;
    // GET /me/economy, fetched at every login; empty when that fetch failed.
    QJsonObject Economy;

    // Identity of the signed-in player.
    QString MyAccountId;
    QString MyDisplayName;
    QString MyUsername;
    QString MyEmail;
    bool MyEmailVerified = false;
    bool IsLoggedIn = false;
    // A view of the session's guest flag; setting it does not save.
    bool IsGuest() const;
    void set_is_guest(bool guest);

    // After every successful sign-in, with the login response (or {} for a resumed session).
    Q_INVOKABLE void on_logged_in(const QJsonObject &result, bool is_guest = false);
    // Fetches, stores and returns the app settings; the previous record on failure.
    QCoro::Task<QJsonObject> fetch_app_settings();
    Q_INVOKABLE void logout();

    Q_INVOKABLE void set_display_name(const QString &display_name);
    Q_INVOKABLE void set_username(const QString &username);
    Q_INVOKABLE void set_email(const QString &email, bool verified = false);

    // Caches worth having before the first screen asks (runs on its own after a sign-in).
    QCoro::Task<> warm_caches_after_login();

    BackendHttp *http() const { return _http; }
    // The window whose screens it changes (set once the window exists).
    void set_window(QQuickWindow *window);
    QQuickWindow *window() const;

    QString my_account_id() const { return MyAccountId; }
    QString my_display_name() const { return MyDisplayName; }
    QString my_username() const { return MyUsername; }
    QString my_email() const { return MyEmail; }
    bool my_email_verified() const { return MyEmailVerified; }
    bool is_logged_in() const { return IsLoggedIn; }

signals:
    void logged_in();
    void logged_out();
    void network_state_changed(int old_state, int new_state);
    void network_authenticated(const QJsonObject &response);
    void network_auth_failed(const QString &reason);
    void identity_changed();

private:
    QCoro::Task<> _configure_and_connect();
    QCoro::Task<> _authenticate_connection();
    QCoro::Task<bool> _renew_login();
    QCoro::Task<QJsonObject> _fetch_fresh_token();
    QCoro::Task<> _refresh_in_background();
    QCoro::Task<> _answer_refusal();
    void _end_expired_login(const QJsonObject &error = {});

    void _on_network_state_changed(int old_state, int new_state);
    void _on_authenticated(const QJsonObject &response);
    void _on_authentication_failed(const QString &code, const QString &reason);
    void _on_frame(double delta);
    void _check_token();

    // The socket services and what hangs off them (game_manager_services.cpp).
    void _initialize_network_services();
    void _dispose_network_services();
    void _push_cosmetics_to_server();
    void _maybe_request_dev_quick_start();
    void _set_chat_sender_name();
    void _wire_network_service_subscriptions();
    void _unwire_network_service_subscriptions();

    // Match routing, restoration and achievement notices (game_manager_routing.cpp).
    void _on_phase2_game_session_started(const QJsonObject &start);
    void _on_lobby_state_updated(const QJsonObject &msg);
    void _on_matchmaking_status(const QString &status);
    void _on_match_found(const QJsonObject &ticket);
    void _on_any_game_concluded(const QJsonObject &msg);
    void _on_restore_prompt(const QJsonObject &prompt);
    void _on_restore_failed(const QString &message);
    void _on_restore_resigned();
    void _on_restore_enter_match(const QString &game_id, const QString &game_type);
    void _on_achievement_earned(const AchievementClaim &claim);
    void _on_achievement_claim_response(const QJsonObject &response);
    void _forget_match_routing();
    bool _game_is_held(const QString &game_id) const;
    // The classic scene of the game whose match (classic or living board) is the current
    // screen, else "".
    QString _shown_match_scene() const;
    static qint64 _now_ms();
    // The providers through which the services reach the player state and identity.
    void _install_service_context();
    void _remove_service_context();

    // Friends, leaderboards, version check and reports (game_manager_social.cpp).
    void _wire_social_modules();

    void _tag_telemetry();
    void _clear_telemetry();
    void _show_alert(const QString &title, const QString &message);
    void _show_success_toast(const QString &message);
    void _change_scene_straight(const QString &scene);

    BackendHttp *_http = nullptr;
    // What the shared catalogs read of the player (game_manager_catalogs.cpp).
    void _install_catalog_host();
    void _uninstall_catalog_host();
    void _reset_catalogs_at_logout();
    class CatalogHost *_catalog_host = nullptr;
    QPointer<QQuickWindow> _window;
    double _token_check_acc = 0.0;
    bool _login_renewed = false;
    bool _phase2_handled = false;
    // Grows at every sign-in and logout; a flow that finds it changed after a wait stops.
    quint64 _login_serial = 0;
    // The login whose league and economy are in: the socket authenticates only then, as
    // what the server pushes after it (session starts, restores) reads both.
    quint64 _login_data_serial = 0;
    quint64 _ticker_id = 0;

    QSet<QString> _ended_games;
    QString _last_session_game_type;
    QString _last_lobby_id;
    QPointer<QQuickItem> _restore_dialog;
    QString _restore_dialog_game_id;
};
