/*
 * Parses small JSON records and checks how JsonRead::whole turns the value under v into an int.
 */
#include "core/json_read.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

class TestJsonRead : public QObject
{
    Q_OBJECT
private slots:
    void whole_data();
    void whole();
};

void TestJsonRead::whole_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<int>("expected");
    // The fallback is 7, so a value that is not a number shows as 7.
    QTest::newRow("whole") << QByteArray(R"({"v": 12})") << 12;
    // The fraction is cut off, not rounded: 2.9 gives 2, and the next row's -2.9 gives -2 where
    // flooring would give -3.
    QTest::newRow("truncated up") << QByteArray(R"({"v": 2.9})") << 2;
    QTest::newRow("truncated toward zero") << QByteArray(R"({"v": -2.9})") << -2;
    QTest::newRow("numeric text") << QByteArray(R"({"v": "12"})") << 7;
    QTest::newRow("null") << QByteArray(R"({"v": null})") << 7;
    QTest::newRow("missing") << QByteArray(R"({})") << 7;
    // Doubles outside the int range stop at its nearest limit; a plain cast of 1e300 to int would
    // be undefined behaviour.
    QTest::newRow("beyond int") << QByteArray(R"({"v": 1e300})") << std::numeric_limits<int>::max();
    QTest::newRow("below int") << QByteArray(R"({"v": -1e300})") << std::numeric_limits<int>::min();
}

void TestJsonRead::whole()
{
    QFETCH(QByteArray, record);
    QFETCH(int, expected);
    const QJsonObject o = QJsonDocument::fromJson(record).object();
    QCOMPARE(JsonRead::whole(o.value(QStringLiteral("v")), 7), expected);
}

QTEST_GUILESS_MAIN(TestJsonRead)
#include "test_json_read.moc"
