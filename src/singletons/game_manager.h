#pragma once

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

class BackendAuth;
class BackendHttp;
class BackendProfile;
class BackendSession;
class BackendUser;
class LeagueService;
class NetworkClient;
class QQuickWindow;

// The composition root: builds the backend modules and the game-server client, owns
// them for the life of the program, signs the player in and out and keeps the socket
// authenticated (renewal on refusal, the periodic token check).
class GameManager : public QObject
{
    Q_OBJECT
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
    static inline const QString LOGIN_SCENE = QStringLiteral("scenes/login/login");

    // Start-up: sets Instance, loads the session, builds the transport, the backend
    // modules and the game-server client. Nothing is dialled until a sign-in.
    explicit GameManager(QObject *parent = nullptr);
    ~GameManager() override;

    static GameManager *Instance();

    // Collaborators, created at start-up.
    BackendSession *Session = nullptr;
    BackendAuth *Auth = nullptr;
    BackendUser *User = nullptr;
    BackendProfile *Profile = nullptr;
    LeagueService *League = nullptr;
    NetworkClient *Network = nullptr;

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

    void _tag_telemetry();
    void _clear_telemetry();
    void _show_alert(const QString &title, const QString &message);
    void _show_success_toast(const QString &message);
    void _change_scene_straight(const QString &scene);

    BackendHttp *_http = nullptr;
    QPointer<QQuickWindow> _window;
    double _token_check_acc = 0.0;
    bool _login_renewed = false;
    bool _phase2_handled = false;
    // Grows at every sign-in and logout; a flow that finds it changed after a wait stops.
    quint64 _login_serial = 0;
    quint64 _ticker_id = 0;
};
