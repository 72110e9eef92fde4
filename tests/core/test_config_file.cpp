#include "core/config_file.h"
#include "support/test_loop.h"

#include <QTemporaryDir>
#include <QTest>

class TestConfigFile : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestLoop::init_test_env(); }
    void round_trip_data();
    void round_trip();
};

void TestConfigFile::round_trip_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::newRow("text") << QVariant(QStringLiteral("a \"quoted\" = [x]\nline"));
    QTest::newRow("persian") << QVariant(QStringLiteral("سلام"));
    QTest::newRow("empty text") << QVariant(QString(""));
    QTest::newRow("real") << QVariant(0.4);
    QTest::newRow("whole real") << QVariant(2.0);
    QTest::newRow("int") << QVariant(qlonglong(-42));
    QTest::newRow("bool") << QVariant(true);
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
    const QVariant back = in.get_value("sec tion", "odd key=1", QStringLiteral("missing"));
    if (value.typeId() == QMetaType::Double)
        QCOMPARE(back.typeId(), int(QMetaType::Double));
    if (value.typeId() == QMetaType::QVariantList)
        QCOMPARE(back.toList().size(), 2);
    else
        QCOMPARE(back, value);
    QCOMPARE(in.get_value("other", "k").toInt(), 1);
}

QTEST_GUILESS_MAIN(TestConfigFile)
#include "test_config_file.moc"
