/*
 * Checks that LocalPrefs keeps values by section and key in a file under the data folder, and what
 * it answers when that file is absent, unreadable or impossible to write. init points AppPaths at
 * a new temporary folder before each test, so no test sees the preferences of another. Reads name
 * a fallback where one matters, and the tests read back through the same functions what they
 * wrote.
 */
#include "core/app_paths.h"
#include "core/local_prefs.h"
#include "support/log_capture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

class TestLocalPrefs : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void fresh_install_reads_defaults_data();
    void fresh_install_reads_defaults();
    void writes_keep_other_keys_and_types();
    void get_string_of_number();
    void unreadable_file_gives_defaults_then_is_replaced();
    void failed_save_warns();

private:
    // Owns the current test's folder; replacing it deletes the previous one with its contents.
    std::unique_ptr<QTemporaryDir> dir;
};

void TestLocalPrefs::init()
{
    dir = std::make_unique<QTemporaryDir>();
    AppPaths::set_data_dir(dir->path());
}

void TestLocalPrefs::fresh_install_reads_defaults_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("fallback");
    QTest::newRow("sfx") << "audio" << "sfx_volume" << QVariant(1.0);
    QTest::newRow("music") << "audio" << "music_volume" << QVariant(0.4);
    QTest::newRow("track") << "audio" << "music_track" << QVariant(QString());
    QTest::newRow("motion") << "accessibility" << "reduce_motion" << QVariant(false);
    QTest::newRow("difficulty") << "practice" << "difficulty" << QVariant(QStringLiteral("medium"));
    QTest::newRow("boards") << "display" << "classic_boards" << QVariant(false);
}

void TestLocalPrefs::fresh_install_reads_defaults()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QVariant, fallback);
    QCOMPARE(LocalPrefs::get_value(section, key, fallback), fallback);
    QVERIFY(!QFileInfo::exists(LocalPrefs::path())); // reading creates nothing
}

void TestLocalPrefs::writes_keep_other_keys_and_types()
{
    LocalPrefs::set_values(QStringLiteral("audio"), {{"sfx_volume", 0.25}, {"music_volume", 0.0}, {"music_track", "res://m/calm.ogg"}});
    // This second write goes to another section, so it shows that saving one section leaves the
    // three audio values in place.
    LocalPrefs::set_value(QStringLiteral("accessibility"), QStringLiteral("reduce_motion"), true);

    const QVariant sfx = LocalPrefs::get_value("audio", "sfx_volume", 1.0);
    QCOMPARE(sfx.typeId(), QMetaType::Double);
    QCOMPARE(sfx.toDouble(), 0.25);
    // A stored zero is a real value: the fallback 0.4 must not take its place.
    QCOMPARE(LocalPrefs::get_value("audio", "music_volume", 0.4).toDouble(), 0.0);
    QCOMPARE(LocalPrefs::get_string("audio", "music_track"), QStringLiteral("res://m/calm.ogg"));
    const QVariant motion = LocalPrefs::get_value("accessibility", "reduce_motion", false);
    QCOMPARE(motion.typeId(), QMetaType::Bool);
    QCOMPARE(motion.toBool(), true);
}

void TestLocalPrefs::get_string_of_number()
{
    LocalPrefs::set_value("practice", "difficulty", 2);
    QCOMPARE(LocalPrefs::get_string("practice", "difficulty", "medium"), QStringLiteral("2"));
    QCOMPARE(LocalPrefs::get_string("practice", "absent", "medium"), QStringLiteral("medium"));
}

void TestLocalPrefs::unreadable_file_gives_defaults_then_is_replaced()
{
    QFile f(LocalPrefs::path());
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The section header is never closed and the value is malformed, so the read below has to
    // yield the fallback 1.0.
    f.write("[audio\nsfx_volume = = \x01\xff garbage\n");
    f.close();
    QCOMPARE(LocalPrefs::get_value("audio", "sfx_volume", 1.0).toDouble(), 1.0);

    // Writing over the broken file starts afresh: the new key is readable, and audio still gives
    // its fallback.
    LocalPrefs::set_value("display", "classic_boards", true);
    QCOMPARE(LocalPrefs::get_value("display", "classic_boards", false).toBool(), true);
    QCOMPARE(LocalPrefs::get_value("audio", "sfx_volume", 1.0).toDouble(), 1.0);
}

void TestLocalPrefs::failed_save_warns()
{
    // The data folder is a file: nothing can be saved below it.
    const QString blocked = dir->filePath("blocked");
    QFile f(blocked);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    AppPaths::set_data_dir(blocked);

    LogCapture log;
    LocalPrefs::set_value("audio", "sfx_volume", 0.5);
    QCOMPARE(log.matching(QStringLiteral("LocalPrefs: could not save %1 (").arg(LocalPrefs::path())).size(), 1);
    // The 0.5 that could not be saved is not kept in memory either, so the read gives the
    // fallback.
    QCOMPARE(LocalPrefs::get_value("audio", "sfx_volume", 1.0).toDouble(), 1.0);
}

QTEST_GUILESS_MAIN(TestLocalPrefs)
#include "test_local_prefs.moc"
