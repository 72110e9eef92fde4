#pragma once

#include "core/backend/remember_store.h"

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <memory>

// The persisted sign-in of the local player. The bearer and the refresh token of a
// remembered login live in the remember-me store; the rest in torva_session.cfg.
class BackendSession : public QObject
{
    Q_OBJECT
public:
    static constexpr double EXPIRY_SKEW_SEC = 60.0;
    static inline const QString FILE_NAME = QStringLiteral("torva_session.cfg");
    static inline const QString DEVICE_FILE_NAME = QStringLiteral("device_id.cfg");

    // Without a bridge, the remember store uses the platform's.
    explicit BackendSession(QObject *parent = nullptr, std::unique_ptr<RememberBridge> bridge = {});

    QString token;
    QString account_id;
    double expires_at = 0.0;
    bool is_guest = false;
    QString display_name;
    QString username;
    QString email;
    bool email_verified = false;
    QString saved_avatar_url;
    QString refresh_token;
    double refresh_expires_at = 0.0;
    // Grows with every login-type call and every clear(); answers from an older
    // generation are stale.
    int generation = 0;
    // Outcome of the save made by update_from_auth().
    bool last_save_ok = true;
    RememberStore remember_store;

    // Counts the bearer as expired EXPIRY_SKEW_SEC before its stated expiry.
    bool is_token_expired() const;
    bool is_logged_in() const;
    bool can_resume() const;

    // Takes a login response and saves.
    void update_from_auth(const QJsonObject &response);
    void update_avatar_url(const QString &url);
    bool save();
    // Returns is_logged_in() after loading.
    bool load_from_disk();
    void clear();

    static QString get_device_id();
    static QString _new_uuid();
    // ISO-8601 date-time to Unix seconds (whole seconds; UTC unless it names an offset);
    // 0 for empty or unreadable text.
    static double parse_iso_time(const QString &text);

    static QString path();
    static QString device_path();
};
