/*
 * Checks how BackendSession decides whether a login is still usable and how it keeps that login
 * across restarts. Ordinary logins live in the session file; remembered ones put their secrets in
 * a remember store, which works only for sessions made by on_device(). Building a second session
 * stands for a restart, since it shares nothing with the first but the files and the key store.
 * init() resets the clock, the key store and the session folder before each test or row, so times
 * can be compared exactly with START and no file is left over.
 */
#include "core/app_paths.h"
#include "core/backend/backend_session.h"
#include "core/clock.h"
#include "core/config_file.h"
#include "support/log_capture.h"
#include "support/test_loop.h"
#include "support/test_remember_bridge.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <sys/stat.h>

namespace {

// A file that can't be opened reads as empty, so a check that some text is absent would pass on a
// missing file too. Such a check needs a partner that looks for text which must be there.
QByteArray read_all(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// 2025-12-31T00:00:00Z, the manual clock's start.
constexpr double START = 1767139200.0;

// expiresAt is one hour after START, so tests expect START + 3600. The answer also names a user
// and an e-mail, which lets a test show that update_from_auth() does not take them over.
QJsonObject login_response(bool remembered, const QString &account = QStringLiteral("acc-1"))
{
    QJsonObject r{{"token", "tok-1"},
                  {"accountId", account},
                  {"expiresAt", "2025-12-31T01:00:00.0000000Z"},
                  {"isGuest", false},
                  {"displayName", "Sara"},
                  {"username", "sara"},
                  {"email", "sara@example.com"}};
    // The refresh token is what makes a login a remembered one; it runs out 30 days after START.
    if (remembered) {
        r["refreshToken"] = "rt-1";
        r["refreshExpiresAt"] = "2026-01-30T00:00:00Z";
    }
    return r;
}

// Reads the file without going through BackendSession, so a test sees what is stored and not what
// loading makes of it.
ConfigFile session_file()
{
    ConfigFile f;
    f.load(BackendSession::path());
    return f;
}

} // namespace

// The key store belongs to one test at a time. All sessions made by on_device() within that test
// share it, so a later session can open what an earlier one stored.
class TestBackendSession : public QObject
{
    Q_OBJECT

    std::shared_ptr<TestRememberBridge::KeyStore> keys;

    // A session whose remember store works (a "device" with a key store).
    std::unique_ptr<BackendSession> on_device()
    {
        return std::make_unique<BackendSession>(nullptr, std::make_unique<TestRememberBridge>(keys));
    }

private slots:
    void initTestCase() { TestLoop::init_test_env(); }

    void init()
    {
        // Set anew each time because a test may move the clock forward, as the restart test does
        // by an hour.
        Clock::set_manual();
        keys = std::make_shared<TestRememberBridge::KeyStore>();
        const QDir dir = QFileInfo(BackendSession::path()).dir();
        // Folders are removed as well as files: the failed-save tests put a directory where the
        // session file or its temporary copy belongs, and one left behind would make every later
        // save fail.
        for (const QString &name : dir.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
            const QString p = dir.filePath(name);
            if (QFileInfo(p).isDir())
                QDir(p).removeRecursively();
            else
                QFile::remove(p);
        }
    }

    void expiry_data()
    {
        QTest::addColumn<double>("expires_in"); // seconds from now; NAN for 0
        QTest::addColumn<QString>("token");
        QTest::addColumn<bool>("expired");
        QTest::addColumn<bool>("logged_in");
        QTest::newRow("no expiry") << qQNaN() << "t" << true << false;
        // A token counts as expired a minute early. With 61 seconds left it is good; with exactly
        // 60 it is already expired.
        QTest::newRow("61 s left") << 61.0 << "t" << false << true;
        QTest::newRow("60 s left") << 60.0 << "t" << true << false;
        QTest::newRow("past") << -5.0 << "t" << true << false;
        // Expiry looks at the time alone, so an empty token with an hour left is not expired, yet
        // it is no login either.
        QTest::newRow("valid, no token") << 3600.0 << "" << false << false;
    }

    void expiry()
    {
        QFETCH(double, expires_in);
        QFETCH(QString, token);
        QFETCH(bool, expired);
        QFETCH(bool, logged_in);
        BackendSession s;
        s.token = token;
        // NAN in the table stands for an expiry of 0, the value of a session that was never given
        // one.
        s.expires_at = qIsNaN(expires_in) ? 0.0 : Clock::now_sec() + expires_in;
        QCOMPARE(s.is_token_expired(), expired);
        QCOMPARE(s.is_logged_in(), logged_in);
    }

    // There are three ways to resume: a valid bearer, a guest with an account id, or a refresh
    // token that has not run out. The rows take each away in turn.
    void can_resume_data()
    {
        QTest::addColumn<bool>("valid_bearer");
        QTest::addColumn<bool>("guest");
        QTest::addColumn<QString>("account");
        QTest::addColumn<double>("refresh_in"); // seconds from now; NAN for no refresh token
        QTest::addColumn<bool>("resume");
        QTest::newRow("valid bearer") << true << false << "a" << qQNaN() << true;
        // A guest has no refresh token to show, so the account id alone is enough; the next row
        // drops the id and can't resume.
        QTest::newRow("expired guest with account") << false << true << "a" << qQNaN() << true;
        QTest::newRow("expired guest without account") << false << true << "" << qQNaN() << false;
        QTest::newRow("player, live refresh token") << false << false << "a" << 100.0 << true;
        QTest::newRow("player, dead refresh token") << false << false << "a" << -1.0 << false;
        QTest::newRow("player, nothing") << false << false << "a" << qQNaN() << false;
    }

    void can_resume()
    {
        QFETCH(bool, valid_bearer);
        QFETCH(bool, guest);
        QFETCH(QString, account);
        QFETCH(double, refresh_in);
        QFETCH(bool, resume);
        BackendSession s;
        s.token = "t";
        // Ten seconds in the past is clearly expired, which leaves the decision to the guest and
        // refresh rules.
        s.expires_at = Clock::now_sec() + (valid_bearer ? 3600 : -10);
        s.is_guest = guest;
        s.account_id = account;
        if (!qIsNaN(refresh_in)) {
            s.refresh_token = "r";
            s.refresh_expires_at = Clock::now_sec() + refresh_in;
        }
        QCOMPARE(s.can_resume(), resume);
    }

    void iso_times_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("unix_sec");
        QTest::newRow("Z") << "2025-12-31T00:00:00Z" << START;
        // The fraction is cut off, not rounded: .9999999 still gives START and not START + 1.
        QTest::newRow("seven fraction digits") << "2025-12-31T00:00:00.9999999Z" << START;
        QTest::newRow("no zone is UTC") << "2025-12-31T01:00:00" << START + 3600;
        QTest::newRow("blanks") << "  2025-12-31T00:00:05Z \n" << START + 5;
        // An offset is subtracted to reach UTC: 03:30 at +03:30 is midnight, which is START.
        QTest::newRow("positive offset") << "2025-12-31T03:30:00+03:30" << START;
        QTest::newRow("negative offset") << "2025-12-30T19:00:00-05:00" << START;
        QTest::newRow("fraction and offset") << "2025-12-31T03:30:00.123+03:30" << START;
        QTest::newRow("offset without colon") << "2025-12-31T02:00:00+0200" << START;
        QTest::newRow("zero offset") << "2025-12-31T00:00:00+00:00" << START;
        // Text that is empty or can't be read gives 0, and an expiry of 0 counts as expired, so a
        // bad time leads to a new login instead of an endless one.
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("garbage") << "tomorrow" << 0.0;
        QTest::newRow("bad date") << "2025-13-40T00:00:00Z" << 0.0;
    }

    void iso_times()
    {
        QFETCH(QString, text);
        QFETCH(double, unix_sec);
        QCOMPARE(BackendSession::parse_iso_time(text), unix_sec);
    }

    void update_from_auth_takes_the_response()
    {
        BackendSession s;
        s.username = "kept";
        s.email = "kept@example.com";
        s.display_name = "Old";
        // An old refresh token is planted to show that an answer without one drops it, so a plain
        // login can't keep the credentials of the one before.
        s.refresh_token = "old-rt";
        QJsonObject r = login_response(false);
        // A field missing from the answer leaves the session's value alone, so "Old" must survive.
        r.remove("displayName");
        s.update_from_auth(r);
        QCOMPARE(s.token, QStringLiteral("tok-1"));
        QCOMPARE(s.account_id, QStringLiteral("acc-1"));
        QCOMPARE(s.expires_at, START + 3600);
        QVERIFY(!s.is_guest);
        QVERIFY(s.refresh_token.isEmpty()); // forgotten
        QCOMPARE(s.refresh_expires_at, 0.0);
        QCOMPARE(s.display_name, QStringLiteral("Old"));
        // The answer does contain a username and an e-mail, and both are ignored here; whoever
        // logs in sets them separately.
        QCOMPARE(s.username, QStringLiteral("kept"));
        QCOMPARE(s.email, QStringLiteral("kept@example.com"));
        QVERIFY(s.last_save_ok);
        QVERIFY(s.is_logged_in());
        // No save() was called, so the file shows that update_from_auth() stores the login itself.
        QCOMPARE(session_file().get_value("session", "token").toString(), QStringLiteral("tok-1"));
    }

    void file_round_trip_and_resume_after_restart()
    {
        {
            BackendSession s;
            s.update_from_auth(login_response(false));
            s.is_guest = true;
            s.username = "sara";
            s.email = "sara@example.com";
            s.email_verified = true;
            s.saved_avatar_url = "look:1";
            QVERIFY(s.save());
        }
        const ConfigFile f = session_file();
        // The exact list and order of keys is fixed here. There is no key for a refresh token,
        // which must not get into this file.
        QCOMPARE(f.get_section_keys("session"),
                 (QStringList{"token", "account_id", "expires_at", "is_guest", "display_name", "username", "email",
                              "email_verified", "saved_avatar_url"}));
        // The types are checked in the file too, so a number or flag is not stored as text.
        QCOMPARE(f.get_value("session", "expires_at").typeId(), int(QMetaType::Double));
        QCOMPARE(f.get_value("session", "is_guest").typeId(), int(QMetaType::Bool));

        BackendSession again;
        QVERIFY(again.load_from_disk());
        QCOMPARE(again.token, QStringLiteral("tok-1"));
        QCOMPARE(again.account_id, QStringLiteral("acc-1"));
        QCOMPARE(again.expires_at, START + 3600);
        QVERIFY(again.is_guest);
        QCOMPARE(again.display_name, QStringLiteral("Sara"));
        QCOMPARE(again.username, QStringLiteral("sara"));
        QCOMPARE(again.email, QStringLiteral("sara@example.com"));
        QVERIFY(again.email_verified);
        QCOMPARE(again.saved_avatar_url, QStringLiteral("look:1"));
        // The generation is not restored from the file; a loaded session starts counting at 0.
        QCOMPARE(again.generation, 0);

        // One hour brings the clock exactly to the token's expiry.
        Clock::advance(3600);
        BackendSession later;
        // The return value tells whether the loaded login is usable, not whether the file could be
        // read. The fields are filled even when it is false, which is why can_resume() has
        // something to work with.
        QVERIFY(!later.load_from_disk()); // expired bearer
        QVERIFY(later.can_resume());      // but a guest with an account
    }

    void null_marker_reads_as_empty()
    {
        ConfigFile f;
        for (const char *k : {"display_name", "username", "email", "saved_avatar_url"})
            f.set_value("session", k, "<null>");
        f.set_value("session", "account_id", "acc-1");
        QCOMPARE(f.save(BackendSession::path()), ConfigFile::OK);
        BackendSession s;
        // False because the file holds no token, though the other fields are still loaded.
        QVERIFY(!s.load_from_disk());
        QVERIFY(s.display_name.isEmpty());
        QVERIFY(s.username.isEmpty());
        QVERIFY(s.email.isEmpty());
        // The marker is not translated for the avatar: it comes back as written, unlike the three
        // fields above.
        QCOMPARE(s.saved_avatar_url, QStringLiteral("<null>"));
        QCOMPARE(s.account_id, QStringLiteral("acc-1"));
    }

    void missing_file_changes_nothing()
    {
        BackendSession s;
        s.token = "in-memory";
        // Without a file the load must leave the fields as they are and not reset them.
        QVERIFY(!s.load_from_disk());
        QCOMPARE(s.token, QStringLiteral("in-memory"));
    }

    // A remembered login keeps its secrets out of the session file and gets them back
    // from the remember store only for the same account.
    void remembered_login()
    {
        {
            // The scope ends the first session, so what follows can come only from the files and
            // the shared key store.
            auto s = on_device();
            s->update_from_auth(login_response(true));
            QVERIFY(s->last_save_ok);
            QCOMPARE(s->refresh_token, QStringLiteral("rt-1"));
        }
        ConfigFile f = session_file();
        QCOMPARE(f.get_value("session", "token").toString(), QString());
        // The account id is looked for in the same file, since the absence of the refresh token
        // would mean nothing if the file were empty.
        QVERIFY(!read_all(BackendSession::path()).contains("rt-1"));
        QVERIFY(read_all(BackendSession::path()).contains("acc-1"));
        QVERIFY(QFile::exists(RememberStore::PATH()));

        auto again = on_device();
        QVERIFY(again->load_from_disk());
        QCOMPARE(again->token, QStringLiteral("tok-1"));
        QCOMPARE(again->refresh_token, QStringLiteral("rt-1"));
        QCOMPARE(again->expires_at, START + 3600);
        // 30 days of 86400 seconds, matching the refresh expiry in the login answer.
        QCOMPARE(again->refresh_expires_at, START + 30 * 86400.0);
        QVERIFY(again->can_resume());

        // The session file is rewritten to name another account, then none. In both cases the
        // store's secrets belong to someone else and must not be handed out.
        for (const QString &account : {QStringLiteral("acc-2"), QString()}) {
            f.set_value("session", "account_id", account);
            QCOMPARE(f.save(BackendSession::path()), ConfigFile::OK);
            auto other = on_device();
            QVERIFY(!other->load_from_disk());
            QVERIFY(other->token.isEmpty());
            QVERIFY(other->refresh_token.isEmpty());
            QCOMPARE(other->expires_at, START + 3600); // the file's value stands
        }
    }

    void refresh_token_without_remember_store_fails_the_save()
    {
        BackendSession s; // desktop: no key store
        s.update_from_auth(login_response(false));
        const QByteArray before = read_all(BackendSession::path());
        QVERIFY(before.contains("tok-1"));
        // There is nowhere to keep this refresh token, so the save must fail as a whole. The file
        // keeps the first login byte for byte, with no trace of "acc-9" and no secret written in
        // the clear.
        s.update_from_auth(login_response(true, "acc-9"));
        QVERIFY(!s.last_save_ok);
        QCOMPARE(read_all(BackendSession::path()), before);
        QVERIFY(!s.save());
    }

    void remembered_to_plain_clears_the_store()
    {
        auto s = on_device();
        s->update_from_auth(login_response(true));
        QVERIFY(QFile::exists(RememberStore::PATH()));
        // Changing to a login that is not remembered must remove both the stored file and its key,
        // and the token moves into the session file.
        s->update_from_auth(login_response(false));
        QVERIFY(!QFile::exists(RememberStore::PATH()));
        QVERIFY(keys->keys.isEmpty());
        QCOMPARE(session_file().get_value("session", "token").toString(), QStringLiteral("tok-1"));
    }

    // The old file is replaced in one step, and nothing is left behind.
    void save_replaces_the_file()
    {
        BackendSession s;
        s.update_from_auth(login_response(false));
        // A leftover temporary file from a broken save must not stop the next one, nor may its
        // text end up in the session.
        QFile stale(BackendSession::path() + ".tmp");
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.write("half written");
        stale.close();
        QFile old(BackendSession::path());
        // Held open across the save. A rename puts a new file in place and leaves this handle on
        // the old one, so it can still read "Sara" in full; writing into the old file would change
        // it under the reader.
        QVERIFY(old.open(QIODevice::ReadOnly)); // a reader of the old file
        s.display_name = "New";
        QVERIFY(s.save());
        QVERIFY(!QFile::exists(BackendSession::path() + ".tmp"));
        QCOMPARE(session_file().get_value("session", "display_name").toString(), QStringLiteral("New"));
        QVERIFY(old.readAll().contains("Sara")); // the old one was never cut short
        QCOMPARE(QFile::permissions(BackendSession::path()) & (QFile::ReadOther | QFile::ReadGroup),
                 QFileDevice::Permissions());
    }

    // Under the usual umask 022 every file and folder of ours is the owner's alone: the
    // data folder (a new one and a wider old one), the session and its temporary copy
    // (a stale wide one included), and the device id.
    void files_and_folders_are_owner_only()
    {
        // With mask 022 new files are readable by group and others unless the code narrows them,
        // so the checks below really test that. The mask belongs to the whole process and is put
        // back at the end.
        const mode_t old_mask = umask(022);
        const auto group_or_other = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                    QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
        // Kept so that the shared data folder can be set again after the test has worked in
        // folders of its own.
        const QString base = AppPaths::data_dir();
        const QString fresh = base + QStringLiteral("/modes/new-data");
        AppPaths::set_data_dir(fresh);
        QCOMPARE(AppPaths::data_dir(), fresh);
        QCOMPARE(QFileInfo(fresh).permissions() & group_or_other, QFileDevice::Permissions());

        QFile stale(BackendSession::path() + ".tmp");
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.close();
        // Confirms that the stale copy is open to others; otherwise the narrow result after the
        // save would prove little.
        QVERIFY(QFileInfo(stale).permissions() & QFileDevice::ReadOther);
        BackendSession s;
        s.update_from_auth(login_response(false));
        QVERIFY(s.last_save_ok);
        QCOMPARE(QFileInfo(BackendSession::path()).permissions() & group_or_other, QFileDevice::Permissions());
        // Called for its effect: it creates the device file whose permissions are checked next.
        BackendSession::get_device_id();
        QVERIFY(QFile::exists(BackendSession::device_path()));
        QCOMPARE(QFileInfo(BackendSession::device_path()).permissions() & group_or_other, QFileDevice::Permissions());

        const QString wide = base + QStringLiteral("/modes/old-data");
        QVERIFY(QDir().mkpath(wide));
        // Others may read and enter this folder, as with one made before; using it as the data
        // folder must take those rights away.
        QVERIFY(QFile::setPermissions(wide, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                                QFileDevice::ReadOther | QFileDevice::ExeOther));
        AppPaths::set_data_dir(wide);
        AppPaths::data_dir();
        QCOMPARE(QFileInfo(wide).permissions() & group_or_other, QFileDevice::Permissions());

        AppPaths::set_data_dir(base);
        QDir(base + QStringLiteral("/modes")).removeRecursively();
        umask(old_mask);
    }

    void failed_rename_keeps_the_old_file_and_warns()
    {
        // The target is a directory: the rename must fail.
        QVERIFY(QDir().mkpath(BackendSession::path()));
        BackendSession s;
        s.token = "t";
        LogCapture log;
        // The temporary file is written without trouble and the failure comes at the rename. The
        // temporary copy must then be removed, and one warning gives the system's error number,
        // EISDIR.
        QVERIFY(!s.save());
        QVERIFY(QFileInfo(BackendSession::path()).isDir());
        QVERIFY(!QFile::exists(BackendSession::path() + ".tmp"));
        QCOMPARE(log.texts(QtWarningMsg), QStringList{QStringLiteral("backend session rename failed: %1").arg(EISDIR)});
    }

    void failed_temp_write_warns()
    {
        // A folder with something in it stands in the temporary file's place, so it can be neither
        // opened for writing nor removed like a file.
        QVERIFY(QDir().mkpath(BackendSession::path() + ".tmp/blocked"));
        BackendSession s;
        LogCapture log;
        QVERIFY(!s.save());
        QCOMPARE(log.texts(QtWarningMsg), QStringList{QStringLiteral("backend session save (temp) failed")});
    }

    void avatar_url_saves_only_changes()
    {
        BackendSession s;
        s.update_avatar_url("look:2");
        QCOMPARE(session_file().get_value("session", "saved_avatar_url").toString(), QStringLiteral("look:2"));
        // Deleting the file turns it into a detector: setting the same avatar again must not bring
        // it back, which shows that no save took place.
        QFile::remove(BackendSession::path());
        s.update_avatar_url("look:2");
        QVERIFY(!QFile::exists(BackendSession::path()));
    }

    void clear_forgets_everything_but_the_device()
    {
        auto s = on_device();
        // Fetched before the clear, to be compared afterwards: the id belongs to the device and
        // not to the login.
        const QString device = BackendSession::get_device_id();
        s->update_from_auth(login_response(true));
        s->username = "u";
        s->email_verified = true;
        const int generation = s->generation;
        s->clear();
        // A clear raises the counter by one, so work begun before it can tell that the session has
        // changed since.
        QCOMPARE(s->generation, generation + 1);
        QVERIFY(s->token.isEmpty() && s->account_id.isEmpty() && s->refresh_token.isEmpty());
        QVERIFY(s->display_name.isEmpty() && s->username.isEmpty() && !s->email_verified);
        QCOMPARE(s->expires_at, 0.0);
        QCOMPARE(s->refresh_expires_at, 0.0);
        QVERIFY(!QFile::exists(BackendSession::path()));
        // The remembered secrets must go with the session file; if they stayed, the login could
        // outlive the logout.
        QVERIFY(!QFile::exists(RememberStore::PATH()));
        QVERIFY(keys->keys.isEmpty());
        QCOMPARE(BackendSession::get_device_id(), device);
        QVERIFY(!s->can_resume());
    }

    void device_identity()
    {
        const QString id = BackendSession::get_device_id();
        QCOMPARE(BackendSession::get_device_id(), id);
        ConfigFile f;
        QCOMPARE(f.load(BackendSession::device_path()), ConfigFile::OK);
        QCOMPARE(f.get_value("device", "id").toString(), id);

        // An empty id in the file counts as no id, so a new one is made. That it differs from the
        // first also shows the file is read again, not an id kept in memory.
        f.set_value("device", "id", "");
        QCOMPARE(f.save(BackendSession::device_path()), ConfigFile::OK);
        const QString fresh = BackendSession::get_device_id();
        QVERIFY(!fresh.isEmpty() && fresh != id);
    }

    void uuid_is_version_4()
    {
        // The third group must start with 4, the version, and the fourth with 8, 9, a or b, the
        // variant; all digits are lower case.
        static const QRegularExpression re(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
        QSet<QString> seen;
        for (int i = 0; i < 200; ++i) {
            const QString u = BackendSession::_new_uuid();
            QVERIFY2(re.match(u).hasMatch(), qPrintable(u));
            seen.insert(u);
        }
        // The set drops duplicates, so 200 entries mean that every id was different.
        QCOMPARE(seen.size(), 200);
    }
};

// The tests need no window, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestBackendSession)
#include "test_backend_session.moc"
