/*
 * Holds the login state in memory and keeps it on disk across restarts. An auth response fills the
 * fields and saves them; loading restores them, and the token checks decide whether the login is
 * usable as it stands or can be resumed. Plain fields go to a config file, while a login with a
 * refresh token keeps its secrets in remember_store, and the two are joined again on load by
 * account id. Clearing wipes both and raises the generation, by which waiting requests notice that
 * their login is gone. The device id has a file of its own and outlives a logout.
 */
#include "core/backend/backend_session.h"

#include "core/json_read.h"

#include "core/app_paths.h"
#include "core/backend/backend_files.h"
#include "core/clock.h"
#include "core/config_file.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonValue>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTime>
#include <QtDebug>

namespace {

const QString SECTION = QStringLiteral("session");

// A member as text; absent or null is empty.
QString stored_text(const ConfigFile &f, const char *key, bool null_marker)
{
    // Where null_marker is set, the text "<null>" reads as empty: a display_name stored that way
    // loads as "", while an account_id would keep the text.
    const QString v = f.get_value(SECTION, QLatin1String(key), QString()).toString();
    return (null_marker && v == u"<null>") ? QString() : v;
}

} // namespace

BackendSession::BackendSession(QObject *parent, std::unique_ptr<RememberBridge> bridge)
    : QObject(parent), remember_store(std::move(bridge))
{
}

QString BackendSession::path()
{
    return AppPaths::data_file(FILE_NAME);
}

QString BackendSession::device_path()
{
    return AppPaths::data_file(DEVICE_FILE_NAME);
}

// The token counts as expired EXPIRY_SKEW_SEC before its real end, so that it does not run out on
// the way to the backend. An expiry of 0, left by clear() or by a time that could not be parsed,
// is always expired.
bool BackendSession::is_token_expired() const
{
    return expires_at <= 0.0 || Clock::now_sec() >= expires_at - EXPIRY_SKEW_SEC;
}

bool BackendSession::is_logged_in() const
{
    return !token.isEmpty() && !is_token_expired();
}

// True in three cases: the token is still good, the login is a guest with a known account id, or a
// refresh token has not run out. The refresh time is compared without the skew.
bool BackendSession::can_resume() const
{
    if (is_logged_in())
        return true;
    if (is_guest && !account_id.isEmpty())
        return true;
    return !refresh_token.isEmpty() && refresh_expires_at > Clock::now_sec();
}

// Replaces the whole login except the display name, which stays when the response has none. A
// missing or malformed expiresAt becomes 0, so that token counts as expired. The generation is
// left alone, so a renewed token does not make waiting requests look outdated.
void BackendSession::update_from_auth(const QJsonObject &response)
{
    token = JsonRead::text(response, QStringLiteral("token"));
    account_id = JsonRead::text(response, QStringLiteral("accountId"));
    expires_at = parse_iso_time(JsonRead::text(response, QStringLiteral("expiresAt")));
    is_guest = response.value(QLatin1String("isGuest")).toBool(false);
    // A response without a refresh token forgets the previous one.
    refresh_token = JsonRead::text(response, QStringLiteral("refreshToken"));
    refresh_expires_at = parse_iso_time(JsonRead::text(response, QStringLiteral("refreshExpiresAt")));
    const QString name = JsonRead::text(response, QStringLiteral("displayName"));
    if (!name.isEmpty())
        display_name = name;
    last_save_ok = save();
}

void BackendSession::update_avatar_url(const QString &url)
{
    if (url == saved_avatar_url)
        return;
    saved_avatar_url = url;
    save();
}

bool BackendSession::save()
{
    // The secret is stored before the config file is written. If that fails, the method stops with
    // the old file intact, rather than writing one whose token is blank with no copy elsewhere.
    if (!refresh_token.isEmpty()) {
        const QJsonObject secret{{"token", token},
                                 {"refreshToken", refresh_token},
                                 {"accountId", account_id},
                                 {"expiresAt", expires_at},
                                 {"refreshExpiresAt", refresh_expires_at}};
        if (!remember_store.save_session(secret))
            return false;
    } else {
        // Without a refresh token an older secret must go, or load_from_disk() could put it over
        // the newer token of the same account.
        remember_store.clear();
    }

    ConfigFile f;
    // A remembered bearer lives only in the remember store.
    f.set_value(SECTION, QStringLiteral("token"), refresh_token.isEmpty() ? token : QString());
    f.set_value(SECTION, QStringLiteral("account_id"), account_id);
    f.set_value(SECTION, QStringLiteral("expires_at"), expires_at);
    f.set_value(SECTION, QStringLiteral("is_guest"), is_guest);
    f.set_value(SECTION, QStringLiteral("display_name"), display_name);
    f.set_value(SECTION, QStringLiteral("username"), username);
    f.set_value(SECTION, QStringLiteral("email"), email);
    f.set_value(SECTION, QStringLiteral("email_verified"), email_verified);
    f.set_value(SECTION, QStringLiteral("saved_avatar_url"), saved_avatar_url);

    const QString dir = AppPaths::data_dir();
    const QString final_path = path();
    // The temporary file lies beside the final one, so the replacement below stays within one
    // directory. Each failure removes it and leaves the old session file as it was.
    const QString tmp = final_path + QStringLiteral(".tmp");
    if (f.save(tmp) != ConfigFile::OK) {
        QFile::remove(tmp);
        qWarning("backend session save (temp) failed");
        return false;
    }
    if (!QDir(dir).exists()) {
        QFile::remove(tmp);
        return false;
    }
    // Done before the rename, so the file is already private when it appears under its final name.
    BackendFiles::make_private(tmp);
    // One rename over the old file: a stop in between must not lose the login.
    const int err = BackendFiles::replace_file(tmp, final_path);
    if (err != 0) {
        QFile::remove(tmp);
        qWarning("backend session rename failed: %d", err);
        return false;
    }
    return true;
}

// The fields are filled even when the result is false, so can_resume() can still be asked
// afterwards. Only a file that fails to load leaves them untouched.
bool BackendSession::load_from_disk()
{
    ConfigFile f;
    if (f.load(path()) != ConfigFile::OK)
        return false;
    token = stored_text(f, "token", false);
    account_id = stored_text(f, "account_id", false);
    expires_at = f.get_value(SECTION, QStringLiteral("expires_at"), 0.0).toDouble();
    is_guest = f.get_value(SECTION, QStringLiteral("is_guest"), false).toBool();
    display_name = stored_text(f, "display_name", true);
    username = stored_text(f, "username", true);
    email = stored_text(f, "email", true);
    email_verified = f.get_value(SECTION, QStringLiteral("email_verified"), false).toBool();
    saved_avatar_url = stored_text(f, "saved_avatar_url", false);

    const QJsonObject secret = remember_store.load_session();
    // The secret is taken only if it belongs to the account in the file. The empty check matters
    // because a missing accountId also reads as "" and would match an empty id.
    if (!account_id.isEmpty() && secret.value(QLatin1String("accountId")).toString() == account_id) {
        token = secret.value(QLatin1String("token")).toString();
        expires_at = secret.value(QLatin1String("expiresAt")).toDouble();
        refresh_token = secret.value(QLatin1String("refreshToken")).toString();
        refresh_expires_at = secret.value(QLatin1String("refreshExpiresAt")).toDouble();
    }
    return is_logged_in();
}

void BackendSession::clear()
{
    // Raised so that a request still waiting fails its same_login() check and cannot write the old
    // account's data into the emptied session.
    ++generation;
    refresh_token.clear();
    refresh_expires_at = 0.0;
    remember_store.clear();
    token.clear();
    account_id.clear();
    expires_at = 0.0;
    is_guest = false;
    display_name.clear();
    username.clear();
    email.clear();
    email_verified = false;
    saved_avatar_url.clear();
    last_save_ok = true;
    QFile::remove(path());
}

// The id is created on first use and then read back from its own file, which clear() does not
// remove.
QString BackendSession::get_device_id()
{
    ConfigFile f;
    if (f.load(device_path()) == ConfigFile::OK) {
        const QString id = f.get_value(QStringLiteral("device"), QStringLiteral("id")).toString();
        if (!id.isEmpty())
            return id;
    }
    const QString id = _new_uuid();
    ConfigFile out;
    out.set_value(QStringLiteral("device"), QStringLiteral("id"), id);
    out.save(device_path()); // a failed write only means a new id next time
    return id;
}

QString BackendSession::_new_uuid()
{
    quint8 b[16];
    for (auto &x : b)
        x = quint8(QRandomGenerator::system()->bounded(256));
    // Marks the random bytes as a version 4 UUID: the high half of byte 6 becomes 4 and the top
    // two bits of byte 8 become 10. For example 0xAB turns into 0x4B in byte 6, and 0xFF into 0xBF
    // in byte 8.
    b[6] = quint8((b[6] & 0x0F) | 0x40);
    b[8] = quint8((b[8] & 0x3F) | 0x80);
    const QByteArray hex = QByteArray(reinterpret_cast<const char *>(b), 16).toHex();
    // The 32 hex digits are cut into groups of 8, 4, 4, 4 and 12.
    return QString::fromLatin1(hex.mid(0, 8) + '-' + hex.mid(8, 4) + '-' + hex.mid(12, 4) + '-' + hex.mid(16, 4)
                               + '-' + hex.mid(20, 12));
}

// Returns Unix seconds, or 0.0 for text it cannot read, which the expiry checks treat as already
// over. Fractions of a second are matched but dropped, and a time without a zone is taken as UTC.
double BackendSession::parse_iso_time(const QString &text)
{
    static const QRegularExpression re(QStringLiteral(
        R"(^(\d{4})-(\d{2})-(\d{2})[Tt ](\d{2}):(\d{2}):(\d{2})(?:[.,]\d+)?(?:([Zz])|([+-])(\d{2}):?(\d{2}))?$)"));
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0.0;
    const QRegularExpressionMatch m = re.match(t);
    if (!m.hasMatch())
        return 0.0;
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    // The pattern checks only digits and separators, so a date such as 2024-13-40 gets this far
    // and is rejected here.
    if (!date.isValid() || !time.isValid())
        return 0.0;
    qint64 secs = QDateTime(date, time, Qt::UTC).toSecsSinceEpoch();
    // An offset names local time east (+) or west (-) of UTC.
    if (!m.captured(8).isEmpty()) {
        // For 12:00:00+02:00 the offset is 7200 seconds, and taking it away gives 10:00:00 UTC;
        // with -02:00 it is added and gives 14:00:00.
        const int offset = m.captured(9).toInt() * 3600 + m.captured(10).toInt() * 60;
        secs += m.captured(8) == u"+" ? -offset : offset;
    }
    return double(secs);
}
