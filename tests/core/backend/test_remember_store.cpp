/*
 * Checks that RememberStore keeps a login session encrypted on disk and gives back an empty object
 * whenever it cannot be read. A save gets or makes a key through the bridge, encrypts the JSON and
 * writes the iv and data to a config file by way of a .tmp file; a load goes the other way. Most
 * tests save a good session first, then damage one thing and load again. The file at PATH() and
 * the key store in keys are the shared state, and init() resets both before each run.
 */
#include "core/backend/remember_store.h"
#include "core/config_file.h"
#include "support/log_capture.h"
#include "support/test_loop.h"
#include "support/test_remember_bridge.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTest>

namespace {

// An unreadable file gives an empty array, so a check that some text is absent needs a check
// beside it that other text is present, as in round_trip_with_file_layout.
QByteArray read_all(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const QJsonObject SECRET{{"token", "tok-1"},
                         {"refreshToken", "rt-1"},
                         {"accountId", "acc-1"},
                         {"expiresAt", 1767142800.0},
                         {"refreshExpiresAt", 1769731200.0}};

// A failed QVERIFY marks the test as failed but returns only from this helper, so the caller goes
// on. The bytes are on disk once f goes out of scope and closes.
void write_file(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

class TestRememberStore : public QObject
{
    Q_OBJECT

    std::shared_ptr<TestRememberBridge::KeyStore> keys;
    // Points at the bridge of the store made last, and is valid only as long as that store lives.
    TestRememberBridge *bridge = nullptr; // owned by the store

    std::unique_ptr<RememberStore> make_store()
    {
        // The raw pointer has to be taken before the move, which leaves b null.
        auto b = std::make_unique<TestRememberBridge>(keys);
        bridge = b.get();
        return std::make_unique<RememberStore>(std::move(b));
    }

    // Reads the file afresh on each call. The result is a copy, so a change to it reaches the
    // store only after save().
    static ConfigFile stored()
    {
        ConfigFile f;
        f.load(RememberStore::PATH());
        return f;
    }

private slots:
    void initTestCase() { TestLoop::init_test_env(); }

    void init()
    {
        keys = std::make_shared<TestRememberBridge::KeyStore>();
        QFile::remove(RememberStore::PATH());
        QFile::remove(RememberStore::PATH() + ".tmp");
    }

    void without_key_store_nothing_is_remembered()
    {
        // The expectations hold where the platform's own bridge has no key store. The save must
        // then refuse outright and not fall back to writing the session unencrypted.
        RememberStore store; // this platform's bridge
        QVERIFY(!store.available());
        QVERIFY(!store.save_session(SECRET));
        QVERIFY(!QFile::exists(RememberStore::PATH()));
        QVERIFY(!QFile::exists(RememberStore::PATH() + ".tmp"));
        // Files may be there even though nothing can be decrypted. Loading gives an empty object,
        // and clear() must still delete both files without a key store.
        write_file(RememberStore::PATH(), "[encrypted]\n");
        write_file(RememberStore::PATH() + ".tmp", "left over");
        QVERIFY(store.load_session().isEmpty());
        store.clear();
        QVERIFY(!QFile::exists(RememberStore::PATH()));
        QVERIFY(!QFile::exists(RememberStore::PATH() + ".tmp"));
    }

    void round_trip_with_file_layout()
    {
        auto store = make_store();
        QVERIFY(store->available());
        QVERIFY(store->save_session(SECRET));
        // The first save makes the key, under KEY_ALIAS, as none exists yet.
        QCOMPARE(keys->generated, 1);
        QVERIFY(keys->keys.contains(RememberStore::KEY_ALIAS));
        QVERIFY(!QFile::exists(RememberStore::PATH() + ".tmp"));

        const ConfigFile f = stored();
        QCOMPARE(f.get_sections(), QStringList{"encrypted"});
        const QVariant iv = f.get_value("encrypted", "iv");
        const QVariant data = f.get_value("encrypted", "data");
        QCOMPARE(iv.typeId(), int(QMetaType::QByteArray));
        // GCM uses a 12-byte iv, and its ciphertext is as long as the plain text plus a 16-byte
        // tag, which gives the size expected for data below.
        QCOMPARE(iv.toByteArray().size(), 12);
        const QByteArray plain = QJsonDocument(SECRET).toJson(QJsonDocument::Compact);
        QCOMPARE(data.toByteArray().size(), plain.size() + 16);
        QVERIFY(!data.toByteArray().contains("tok-1")); // encrypted, not encoded
        QVERIFY(!read_all(RememberStore::PATH()).contains("rt-1"));
        QVERIFY(read_all(RememberStore::PATH()).contains("[encrypted]"));

        QCOMPARE(store->load_session(), SECRET);
        // A fresh store on the same device reads it too.
        QCOMPARE(make_store()->load_session(), SECRET);
    }

    // Under GCM, using one iv twice with the same key breaks the encryption. As the key is kept
    // between saves, each save has to bring a new iv.
    void later_saves_reuse_the_key_with_a_new_iv()
    {
        auto store = make_store();
        QVERIFY(store->save_session(SECRET));
        const QByteArray first_iv = stored().get_value("encrypted", "iv").toByteArray();
        QJsonObject changed = SECRET;
        changed["token"] = "tok-2";
        QVERIFY(store->save_session(changed));
        QCOMPARE(keys->generated, 1);
        QVERIFY(stored().get_value("encrypted", "iv").toByteArray() != first_iv);
        QCOMPARE(store->load_session().value("token").toString(), QStringLiteral("tok-2"));
    }

    // An invalid QVariant leaves the saved entry as it is, so each row spoils just one value. The
    // lengths 11 and 13 sit on either side of the required 12, and the text iv has 12 characters,
    // so only its type is wrong.
    void malformed_file_reads_as_empty_data()
    {
        QTest::addColumn<QVariant>("iv");
        QTest::addColumn<QVariant>("data");
        QTest::newRow("11-byte iv") << QVariant(QByteArray(11, 'a')) << QVariant();
        QTest::newRow("13-byte iv") << QVariant(QByteArray(13, 'a')) << QVariant();
        QTest::newRow("iv as text") << QVariant(QStringLiteral("abcdefghijkl")) << QVariant();
        QTest::newRow("data as text") << QVariant() << QVariant(QStringLiteral("cipher"));
        // A variant holding nullptr is valid, unlike an empty one, so it can serve as the request
        // to erase the entry.
        QTest::newRow("data missing") << QVariant() << QVariant(QVariant::fromValue(nullptr));
    }

    void malformed_file_reads_as_empty()
    {
        QFETCH(QVariant, iv);
        QFETCH(QVariant, data);
        auto store = make_store();
        QVERIFY(store->save_session(SECRET));
        ConfigFile f = stored();
        if (iv.isValid())
            f.set_value("encrypted", "iv", iv);
        if (data.isValid()) {
            if (data.typeId() == QMetaType::Nullptr)
                f.erase_section_key("encrypted", "data");
            else
                f.set_value("encrypted", "data", data);
        }
        QCOMPARE(f.save(RememberStore::PATH()), ConfigFile::OK);
        QVERIFY(store->load_session().isEmpty());
    }

    void tampered_data_fails_the_tag_check()
    {
        auto store = make_store();
        QVERIFY(store->save_session(SECRET));
        ConfigFile f = stored();
        QByteArray data = f.get_value("encrypted", "data").toByteArray();
        // Flips the lowest bit of one byte. Length and type stay right, so the damage passes the
        // layout checks and is noticed only during decryption.
        data[3] = char(data[3] ^ 0x01);
        f.set_value("encrypted", "data", data);
        QCOMPARE(f.save(RememberStore::PATH()), ConfigFile::OK);

        // Created after the save so that it holds only what the load reports.
        LogCapture log;
        QVERIFY(store->load_session().isEmpty());
        const QStringList warnings = log.texts(QtWarningMsg);
        QCOMPARE(warnings.size(), 1);
        QCOMPARE(warnings.first(), QStringLiteral("RememberStore: Cipher.doFinal (decrypt) failed: "
                                                  "javax.crypto.AEADBadTagException: mac check in GCM failed"));
    }

    // The array is encrypted with the store's own key, so decryption and parsing both succeed.
    // What must turn it away is the check that the JSON is an object.
    void not_an_object_reads_as_empty()
    {
        auto store = make_store();
        QVERIFY(store->save_session(SECRET));
        // Re-encrypt an array under the same key.
        std::unique_ptr<RememberBridge::Key> key;
        QVERIFY(bridge->get_key(RememberStore::KEY_ALIAS, &key).ok());
        QByteArray iv, data;
        QVERIFY(bridge->encrypt(*key, "[1,2]", &iv, &data).ok());
        ConfigFile f;
        f.set_value("encrypted", "iv", iv);
        f.set_value("encrypted", "data", data);
        QCOMPARE(f.save(RememberStore::PATH()), ConfigFile::OK);
        QVERIFY(store->load_session().isEmpty());
    }

    void clear_removes_file_and_key()
    {
        auto store = make_store();
        QVERIFY(store->save_session(SECRET));
        // This copy lies outside the paths that clear() deletes, so it can be put back afterwards.
        QFile::copy(RememberStore::PATH(), RememberStore::PATH() + ".bak");
        write_file(RememberStore::PATH() + ".tmp", "x");
        store->clear();
        QVERIFY(!QFile::exists(RememberStore::PATH()));
        QVERIFY(!QFile::exists(RememberStore::PATH() + ".tmp"));
        QVERIFY(keys->keys.isEmpty());

        // Restoring the old file does not bring the login back, and a load makes no key.
        QVERIFY(QFile::rename(RememberStore::PATH() + ".bak", RememberStore::PATH()));
        LogCapture log;
        QVERIFY(store->load_session().isEmpty());
        QVERIFY(keys->keys.isEmpty());
        // A missing key is an ordinary state after clear(), so the load stays silent, unlike a
        // failed decryption.
        QVERIFY(log.texts(QtWarningMsg).isEmpty());
    }

    // The first list is tried on a save that starts with no key, so the steps that generate one
    // are reached. The second list is tried on a load.
    void failed_step_is_named_in_the_warning_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<bool>("on_save"); // else on load, after a good save
        for (const char *s : {"KeyStore.getInstance", "KeyStore.containsAlias", "KeyGenParameterSpec.Builder",
                              "setKeySize", "KeyGenerator.init", "generateKey", "KeyStore.getEntry",
                              "Cipher.init (encrypt)", "Cipher.doFinal (encrypt)", "Cipher.getIV"})
            QTest::newRow(s) << QString::fromLatin1(s) << true;
        for (const char *s : {"KeyStore.load", "getSecretKey", "GCMParameterSpec", "Cipher.init (decrypt)"})
            QTest::newRow(s) << QString::fromLatin1(s) << false;
    }

    void failed_step_is_named_in_the_warning()
    {
        QFETCH(QString, step);
        QFETCH(bool, on_save);
        auto store = make_store();
        if (!on_save)
            QVERIFY(store->save_session(SECRET));
        // Set only after the preparing save, which would otherwise fail at this step and leave
        // nothing to load.
        bridge->fail_step = step;
        LogCapture log;
        if (on_save) {
            QVERIFY(!store->save_session(SECRET));
            // Each step in the save list comes before the file is written, so a failure there
            // leaves nothing behind.
            QVERIFY(!QFile::exists(RememberStore::PATH()));
        } else {
            QVERIFY(store->load_session().isEmpty());
        }
        // The whole list is compared: one warning, naming the step, and no second one from a
        // caller further up. For getSecretKey it begins with "RememberStore: getSecretKey failed".
        QCOMPARE(log.texts(QtWarningMsg),
                 QStringList{QStringLiteral("RememberStore: %1 failed: java.lang.IllegalStateException: injected failure")
                                 .arg(step)});
    }

    void failed_write_leaves_no_file()
    {
        auto store = make_store();
        // A directory in the place of the .tmp file makes it impossible to open for writing, and
        // the entry inside keeps it from being removed as an empty directory.
        QVERIFY(QDir().mkpath(RememberStore::PATH() + ".tmp/blocked"));
        QVERIFY(!store->save_session(SECRET));
        QVERIFY(!QFile::exists(RememberStore::PATH()));
        // init() uses QFile::remove, which does not delete directories, so this one has to go here
        // or it would block the saves of later tests.
        QDir(RememberStore::PATH() + ".tmp").removeRecursively();
    }
};

QTEST_GUILESS_MAIN(TestRememberStore)
#include "test_remember_store.moc"
