#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <qcoro/qcorotask.h>
#include <coroutine>
#include <deque>

class BackendHttp;
class BackendSession;

// The signed-in player's own records on the backend: profile, statistics,
// achievements, league and economy configurations, the settings blob, the guest
// upgrade and e-mail verification. Keeps the session's copy of the display name,
// avatar look and e-mail in step, but only for the login that asked.
class BackendProfile : public QObject
{
    Q_OBJECT
public:
    static inline const QString SETTINGS_KEY = QStringLiteral("UserSettings");

    BackendProfile(BackendHttp *http, BackendSession *session, QObject *parent = nullptr);

    // {"ok", "Profile": {"AccountId", "DisplayName", "AvatarUrl", "Email", "EmailVerified"}} (+ "error").
    QCoro::Task<QJsonObject> get_player_profile();
    QCoro::Task<QJsonObject> update_display_name(QString display_name);
    QCoro::Task<QJsonObject> update_avatar_url(QString url);
    // {"ok", "Statistics": [{"StatName", "Value"}]}.
    QCoro::Task<QJsonObject> get_statistics();
    QCoro::Task<QJsonArray> fetch_achievements();
    QCoro::Task<QJsonObject> fetch_leagues();
    QCoro::Task<QJsonObject> fetch_economy();
    // {"ok", "Settings": the blob}.
    QCoro::Task<QJsonObject> get_settings();
    // Writes the whole blob.
    QCoro::Task<QJsonObject> update_settings(QJsonObject settings);
    // Reads the blob, sets one key and writes it whole; nothing is written after a failed read.
    QCoro::Task<QJsonObject> set_setting(QString key, QJsonValue value);
    // The same for several keys in one write. Read-modify-writes run one at a time, each
    // reading after the previous one wrote, so overlapping saves keep each other's keys.
    QCoro::Task<QJsonObject> set_settings(QJsonObject changes);
    // The guest upgrade to e-mail and password, with the user name when one is given.
    QCoro::Task<QJsonObject> add_username_password(QString username, QString email, QString password);
    QCoro::Task<QJsonObject> request_email_code(QString email = {});
    QCoro::Task<QJsonObject> verify_email_code(QString code);

    // The blob held in a GET /me/data answer ({} when there is none).
    static QJsonObject settings_blob(const QJsonValue &answer);
    // The statistics of a GET /me/stats answer, one per member.
    static QJsonArray statistics_of(const QJsonValue &answer, const QByteArray &body = {});

private:
    QCoro::Task<QJsonValue> fetch_data(QString path, QString what);
    // PUT /me/profile with `body`; once it is taken, `apply` updates the session of the
    // login that asked (not run when another login took its place meanwhile).
    QCoro::Task<QJsonObject> put_profile(QJsonObject body, std::function<void(BackendSession *)> apply);
    QJsonObject profile_from_session() const;
    // Saves only when the address or its flag changed, unless forced.
    void store_email(const QString &email, bool verified, bool force);
    bool same_login(int generation) const;

    QPointer<BackendHttp> _http;
    QPointer<BackendSession> _session;

    // The turn of the settings' read-modify-writes.
    struct SettingsTurn
    {
        BackendProfile *profile;
        bool await_ready() noexcept;
        void await_suspend(std::coroutine_handle<> h) { profile->_settings_waiters.push_back(h); }
        void await_resume() const noexcept {}
    };
    void release_settings_turn();
    bool _settings_busy = false;
    std::deque<std::coroutine_handle<>> _settings_waiters;
};
