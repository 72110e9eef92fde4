/*
 * Feeds literal JSON bytes to JsonKeyOrder::top_level_keys and compares the names it returns, in
 * document order, with the list expected for each row.
 */
#include "core/json_key_order.h"

#include <QTest>

class TestJsonKeyOrder : public QObject
{
    Q_OBJECT
private slots:
    void keys_data();
    void keys();
};

void TestJsonKeyOrder::keys_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("flat") << QByteArray(R"({"b":1,"a":2,"c":3})") << QStringList{"b", "a", "c"};
    // Braces and brackets inside strings, such as the "}" under x, must not change the nesting
    // depth, or m and a would be lost.
    QTest::newRow("nested values are skipped")
        << QByteArray(R"( { "z" : {"y": [1, {"x": "}"}]}, "m": [ "]", "{" ], "a": null } )")
        << QStringList{"z", "m", "a"};
    QTest::newRow("escaped names") << QByteArray(R"({"q\"uote":1,"\u0645\u062a\u0646":true})")
                                   << QStringList{"q\"uote", QStringLiteral("متن")};
    QTest::newRow("repeated name counts once") << QByteArray(R"({"a":1,"b":2,"a":3})") << QStringList{"a", "b"};
    QTest::newRow("empty object") << QByteArray("{}") << QStringList{};
    QTest::newRow("body after a UTF-8 byte-order mark")
        << QByteArray("\xEF\xBB\xBF {\"b\":1,\"a\":2}") << QStringList{"b", "a"};
    QTest::newRow("array") << QByteArray("[1,2]") << QStringList{};
    // The name a was already complete here, yet input that breaks off gives an empty list, not a
    // partial one.
    QTest::newRow("broken") << QByteArray(R"({"a":1,"b")") << QStringList{};
}

void TestJsonKeyOrder::keys()
{
    QFETCH(QByteArray, json);
    QTEST(JsonKeyOrder::top_level_keys(json), "expected");
}

QTEST_GUILESS_MAIN(TestJsonKeyOrder)
#include "test_json_key_order.moc"
