#include "core/backend/backend_auth.h"
#include "core/backend/backend_catalog.h"
#include "core/backend/backend_http.h"
#include "core/backend/backend_session.h"
#include "core/backend/backend_user.h"
#include "service/local_service.h"
#include "store/store.h"
#include "support/loopback_http_server.h"
#include "support/task_runner.h"
#include "support/test_loop.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

// The store in a real file: what a restart keeps, what it never holds, its versions.
class TestStore : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    QString data_dir() const { return dir.filePath("data"); }
    QString store_file() const { return QDir(data_dir()).filePath(local_service::LocalService::STORE_FILE); }

    // Every byte the store has on disk, its write-ahead log included.
    QByteArray on_disk() const
    {
        QByteArray all;
        for (const QString &suffix : {QString(), QStringLiteral("-wal")}) {
            QFile f(store_file() + suffix);
            if (f.open(QIODevice::ReadOnly))
                all += f.readAll();
        }
        return all;
    }

    static void set_version(const QString &path, int version)
    {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "versioner");
            db.setDatabaseName(path);
            QVERIFY(db.open());
            QSqlQuery(db).exec(QStringLiteral("PRAGMA user_version = %1").arg(version));
            db.close();
        }
        QSqlDatabase::removeDatabase("versioner");
    }

    template <typename T>
    T run(QCoro::Task<T> task)
    {
        return TaskRunner::run(std::move(task), 30.0).value_or(T{});
    }

private slots:
    void initTestCase() { TestLoop::init_test_env(); }
    void init() { QDir(data_dir()).removeRecursively(); }

    // Registered, bought something, signed out; the service goes and comes back on the
    // same folder: the account, its password, its wallet and its item are there.
    void a_registered_account_survives_a_restart()
    {
        QString account_id;
        const QString password = QStringLiteral("a-password-of-mine");
        QString bearer;
        {
            local_service::LocalService service(nullptr);
            QString error;
            QVERIFY2(service.start({data_dir(), 0, 0}, &error), qPrintable(error));
            QObject host;
            BackendSession session;
            BackendHttp http(&host, QStringLiteral("http://127.0.0.1:%1").arg(service.backend_port()));
            http.session = &session;
            BackendAuth auth(&http, &session);
            QVERIFY(run(auth.register_("mina@example.com", password, "Mina", "mina")).value("ok").toBool());
            account_id = session.account_id;
            bearer = session.token;
            BackendCatalog catalog(&http, &session);
            QVERIFY(run(catalog.purchase(QJsonObject{{"Id", "gold_small"}})).value("ok").toBool());
            QCOMPARE(QFileInfo(data_dir()).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
            QCOMPARE(QFileInfo(store_file()).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
        }
        // Neither the password nor a token is kept as it was given.
        const QByteArray disk = on_disk();
        QVERIFY(!disk.isEmpty());
        QVERIFY(!disk.contains(password.toUtf8()));
        QVERIFY(!disk.contains(bearer.toUtf8()));

        local_service::LocalService again(nullptr);
        QString error;
        QVERIFY2(again.start({data_dir(), 0, 0}, &error), qPrintable(error));
        QObject host;
        BackendSession session;
        BackendHttp http(&host, QStringLiteral("http://127.0.0.1:%1").arg(again.backend_port()));
        http.session = &session;
        BackendAuth auth(&http, &session);
        QVERIFY(!run(auth.login("mina", "not-the-password")).value("ok").toBool());
        QVERIFY(run(auth.login("mina@example.com", password)).value("ok").toBool());
        QCOMPARE(session.account_id, account_id);
        BackendUser user(&http);
        QCOMPARE(run(user.get_balance()).value("Coins").toInt(), 6000);
        QCOMPARE(run(user.get_balance()).value("Gems").toInt(), 40);
        // The bearer of before the restart still works until it expires.
        session.token = bearer;
        QVERIFY(run(user.get_balance()).value("ok").toBool());
    }

    void versions()
    {
        QDir().mkpath(data_dir());
        {
            local_service::Store store(store_file());
            QVERIFY(store.open());
            QCOMPARE(store.schema_version(), local_service::Store::SCHEMA_VERSION);
            QVERIFY(store.create_account({"a@example.com", "a", "A", "password-a", false, {}, {}}, {}, 1000));
        }
        // An older file is migrated step by step; the data of the steps before stays. (A
        // file of schema 1: before the held stakes.)
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "older");
            db.setDatabaseName(store_file());
            QVERIFY(db.open());
            QVERIFY(QSqlQuery(db).exec("DROP TABLE held_stakes"));
            db.close();
        }
        QSqlDatabase::removeDatabase("older");
        set_version(store_file(), 1);
        {
            local_service::Store store(store_file());
            QVERIFY(store.open());
            QCOMPARE(store.schema_version(), local_service::Store::SCHEMA_VERSION);
            const auto a = store.account_by_login("a");
            QVERIFY(a.has_value());
            QVERIFY(store.hold_stake("game-1", a->account_id, 10));
        }
        // A file from a newer service is refused and left as it is.
        set_version(store_file(), local_service::Store::SCHEMA_VERSION + 1);
        const QByteArray before = on_disk();
        local_service::Store newer(store_file());
        QString error;
        QVERIFY(!newer.open(&error));
        QVERIFY2(error.contains("newer"), qPrintable(error));
        QCOMPARE(on_disk(), before);
        // Nor is a file that is no store.
        QFile junk(dir.filePath("junk.sqlite3"));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("this is not a database, not at all, just some text of some length");
        junk.close();
        local_service::Store broken(junk.fileName());
        QVERIFY(!broken.open(&error));
    }

    // A friend game's stakes are held out of the wallets; when the service stopped with
    // the match unfinished, its next start gives them back.
    void stakes_held_when_the_service_stopped_go_back()
    {
        QString a, b;
        {
            local_service::Store store(store_file());
            QVERIFY(store.open());
            a = store.create_account({"a@example.com", "a", "A", "password-a", false, {}, {}}, {}, 1000)->account_id;
            b = store.create_account({"b@example.com", "b", "B", "password-b", false, {}, {}}, {}, 1000)->account_id;
            QVERIFY(store.hold_stake("game-1", a, 1000));
            QVERIFY(store.hold_stake("game-1", b, 5000));
            QVERIFY(!store.hold_stake("game-2", a, 4001)); // more than the wallet: nothing taken
            QCOMPARE(store.wallet(a).coin, 4000);
            QCOMPARE(store.wallet(b).coin, 0);
            QCOMPARE(store.held_stake("game-1", b), 5000);
            QCOMPARE(store.held_stake("game-2", a), 0);
        }
        local_service::LocalService service(nullptr);
        QString error;
        QVERIFY2(service.start({data_dir(), 0, 0}, &error), qPrintable(error));
        local_service::Store store(store_file());
        QVERIFY(store.open());
        QCOMPARE(store.wallet(a).coin, 5000);
        QCOMPARE(store.wallet(b).coin, 5000);
        QCOMPARE(store.held_stake("game-1", a), 0);
        QCOMPARE(store.return_held_stakes(), 0);
    }

    // One transaction: everything of a failed body is rolled back.
    void a_failed_transaction_leaves_nothing()
    {
        local_service::Store store(":memory:");
        QVERIFY(store.open());
        const auto a = store.create_account({"a@example.com", "a", "A", "password-a", false, {}, {}}, {}, 1000);
        const local_service::Wallet w = store.wallet(a->account_id);
        QVERIFY(!store.transaction([&] {
            return store.change_balance(a->account_id, -10, 0) && store.add_inventory(a->account_id, {"x", "s", 1, {}})
                   && store.change_balance(a->account_id, 0, -w.gem - 1);
        }));
        QCOMPARE(store.wallet(a->account_id).coin, w.coin);
        QVERIFY(store.inventory(a->account_id).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestStore)
#include "test_store.moc"
