/*
 * Saves settings through one ConfigFile and loads them through a second, so what is compared has
 * really passed through the disk. The cases cover values and names that a text format could easily
 * mangle, and the permissions of the written file. Each test works in its own temporary directory.
 */
#include "core/config_file.h"
#include "support/test_loop.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <QTest>

class TestConfigFile : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestLoop::init_test_env(); }
    void round_trip_data();
    void round_trip();
    void keys_that_differ_by_a_byte_order_mark();
    void new_files_are_owner_only();
};

void TestConfigFile::keys_that_differ_by_a_byte_order_mark()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("k.cfg");
    const QString bom(QChar(0xFEFF));
    ConfigFile out;
    out.set_value("s", "k", 1);
    // UTF-8 decoders commonly drop a leading byte-order mark. If that happened here, this key
    // would fall together with plain "k" and one of the values 1 and 2 would be lost.
    out.set_value("s", bom + "k", 2);
    out.set_value(bom + "s", "k", 3);
    QCOMPARE(out.save(path), ConfigFile::OK);
    ConfigFile in;
    QCOMPARE(in.load(path), ConfigFile::OK);
    QCOMPARE(in.get_value("s", "k").toInt(), 1);
    QCOMPARE(in.get_value("s", bom + "k").toInt(), 2);
    QCOMPARE(in.get_value(bom + "s", "k").toInt(), 3);
}

// Under the usual umask a new file would be 0644; ours are the owner's alone, and a
// file that was wider is narrowed when written.
void TestConfigFile::new_files_are_owner_only()
{
    // Fixes the mask so the result does not depend on the shell that started the test.
    const mode_t old_mask = umask(022);
    QTemporaryDir dir;
    const QString path = dir.filePath("p.cfg");
    ConfigFile f;
    f.set_value("s", "token", "secret");
    QCOMPARE(f.save(path), ConfigFile::OK);
    // Qt's permission flags use one hex digit per class, so 0x0077 covers group and others. It is
    // not an octal mode.
    QCOMPARE(QFileInfo(path).permissions() & 0x0077, QFileDevice::Permissions());
    QVERIFY(QFileInfo(path).permissions().testFlag(QFileDevice::ReadOwner));

    const QString wide = dir.filePath("wide.cfg");
    QFile w(wide);
    QVERIFY(w.open(QIODevice::WriteOnly));
    w.close();
    QVERIFY(QFile::setPermissions(wide, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther));
    QCOMPARE(f.save(wide), ConfigFile::OK);
    QCOMPARE(QFileInfo(wide).permissions() & 0x0077, QFileDevice::Permissions());
    umask(old_mask);
}

void TestConfigFile::round_trip_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::newRow("text") << QVariant(QStringLiteral("a \"quoted\" = [x]\nline"));
    QTest::newRow("persian") << QVariant(QStringLiteral("سلام"));
    QTest::newRow("leading byte-order mark") << QVariant(QString(QChar(0xFEFF)) + QStringLiteral("a"));
    QTest::newRow("only a byte-order mark") << QVariant(QString(QChar(0xFEFF)));
    QTest::newRow("empty text") << QVariant(QString(""));
    QTest::newRow("real") << QVariant(0.4);
    QTest::newRow("whole real") << QVariant(2.0);
    QTest::newRow("int") << QVariant(qlonglong(-42));
    QTest::newRow("bool") << QVariant(true);
    // The literal is split because \xff would otherwise take in the following hex letters. The
    // length 6 is explicit because the first byte is zero.
    QTest::newRow("bytes") << QVariant(QByteArray("\x00\x01\xff" "abc", 6));
    QTest::newRow("null") << QVariant();
    QTest::newRow("list") << QVariant(QVariantList{1, QStringLiteral("a")});
}

void TestConfigFile::round_trip()
{
    QFETCH(QVariant, value);
    QTemporaryDir dir;
    const QString path = dir.filePath("x.cfg");
    ConfigFile out;
    out.set_value("other", "k", 1);
    out.set_value("sec tion", "odd key=1", value);
    QCOMPARE(out.save(path), ConfigFile::OK);

    ConfigFile in;
    QCOMPARE(in.load(path), ConfigFile::OK);
    // The fallback differs from every row's value, so a lost entry shows up, even in the null row.
    const QVariant back = in.get_value("sec tion", "odd key=1", QStringLiteral("missing"));
    // QVariant counts int 2 and double 2.0 as equal, so the type needs its own check.
    if (value.typeId() == QMetaType::Double)
        QCOMPARE(back.typeId(), int(QMetaType::Double));
    // The 2 belongs to the single list row; a list of another length would need its own
    // expectation.
    if (value.typeId() == QMetaType::QVariantList)
        QCOMPARE(back.toList().size(), 2);
    else
        QCOMPARE(back, value);
    QCOMPARE(in.get_value("other", "k").toInt(), 1);
}

QTEST_GUILESS_MAIN(TestConfigFile)
#include "test_config_file.moc"
