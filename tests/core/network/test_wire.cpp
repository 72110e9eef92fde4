/*
 * Checks that game messages survive the trip to JSON text and back, and that loosely typed fields
 * can be read without failing. Text built by Wire::encode goes both through Qt's own parser and
 * through Wire::decode, so the two directions are checked apart and together. Tables of rows drive
 * the decoding and the typed getters, and a last test pins the message names and numbers. The
 * clock is pinned once for the run, since encoded envelopes carry the time.
 */
#include "core/clock.h"
#include "core/network/message_type.h"
#include "core/network/wire.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

class TestWire : public QObject
{
    Q_OBJECT
private slots:
    // A fixed time makes the Timestamp in the encoded envelope an exact value that the first test
    // can compare.
    void initTestCase() { Clock::set_manual(1767139200123LL); }
    void encode_normalises_whole_reals();
    void decode_data();
    void decode();
    void getters_data();
    void getters();
    void message_table_is_complete();
};

void TestWire::encode_normalises_whole_reals()
{
    // Whole reals stand at the top level, in a nested object, in a list and in an object inside
    // that list, so the conversion has to recurse. "3.0" must stay text, and 1e300 is whole but
    // far beyond 64-bit integers, so it must stay a real.
    QJsonObject data{{"A", 100.0},
                     {"Half", 0.5},
                     {"Text", "3.0"},
                     {"Nested", QJsonObject{{"B", 7.0}, {"C", 2.5}}},
                     {"List", QJsonArray{1.0, 2.5, QJsonObject{{"D", 4.0}}}},
                     {"Huge", 1e300}};
    // QJsonObject shares its data until one copy is written to, so this copy keeps the old values
    // if encode were to change its argument.
    const QJsonObject before = data;
    const QString text = Wire::encode(20, "p1", data);
    QCOMPARE(data, before); // caller's object untouched

    // The raw text shows integers where whole reals stood.
    QVERIFY(text.contains("\"A\":100,") || text.contains("\"A\":100}"));
    // The quotes are part of the check: the time travels as text, not as a JSON number.
    QVERIFY(text.contains("\"Timestamp\":\"1767139200123\""));
    const QJsonObject env = QJsonDocument::fromJson(text.toUtf8()).object();
    QCOMPARE(env.value("Type").toInt(), 20);
    QCOMPARE(env.value("PlayerId").toString(), QString("p1"));
    QVERIFY(env.value("Timestamp").isString());
    const QJsonObject d = env.value("Data").toObject();
    QCOMPARE(d.value("Half").toDouble(), 0.5);
    QCOMPARE(d.value("Text").toString(), QString("3.0"));
    QCOMPARE(d.value("Nested").toObject().value("C").toDouble(), 2.5);
    QCOMPARE(d.value("List").toArray().at(1).toDouble(), 2.5);
    QCOMPARE(d.value("Huge").toDouble(), 1e300);
    // The raw text is searched because 4 and 4.0 read back as the same double. The closing
    // characters matter in "[1," and "D":4}, which 1.0 and 4.0 would not match.
    for (const QString &needle : {QString("\"B\":7"), QString("[1,"), QString("\"D\":4}")})
        QVERIFY2(text.contains(needle), qPrintable(needle + " in " + text));

    // In the round trip the quoted time becomes a 64-bit integer again.
    const Wire::Envelope back = Wire::decode(text);
    QVERIFY(back.ok);
    QCOMPARE(back.timestamp, 1767139200123LL);
}

void TestWire::decode_data()
{
    // Values in each row below must follow this column order and these exact types. A bare 0 is an
    // int and would not fit the qint64 column, hence qint64(0).
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("player");
    QTest::addColumn<qint64>("timestamp");
    QTest::addColumn<int>("data_keys");

    // Valid JSON is not enough: a root that is no object fails just as broken text does, and the
    // fields keep their defaults.
    QTest::newRow("list") << "[]" << false << 0 << "" << qint64(0) << 0;
    QTest::newRow("number") << "42" << false << 0 << "" << qint64(0) << 0;
    QTest::newRow("string") << "\"x\"" << false << 0 << "" << qint64(0) << 0;
    QTest::newRow("invalid") << "{\"Type\":" << false << 0 << "" << qint64(0) << 0;
    // Missing fields are no error. Type reads as 0, the player as empty text and the time as 0.
    QTest::newRow("empty object") << "{}" << true << 0 << "" << qint64(0) << 0;
    // Data of the wrong kind counts as empty and does not spoil the envelope, so Type 5 still
    // arrives.
    QTest::newRow("data is a list") << "{\"Type\":5,\"Data\":[1]}" << true << 5 << "" << qint64(0) << 0;
    QTest::newRow("type as text") << "{\"Type\":\"20\",\"Data\":{\"a\":1}}" << true << 20 << "" << qint64(0) << 1;
    QTest::newRow("type as real") << "{\"Type\":20.0}" << true << 20 << "" << qint64(0) << 0;
    // Narrowed to 32 bits these would read as a real type (4294967300 as 4).
    QTest::newRow("type above 32 bits") << "{\"Type\":4294967300,\"Data\":{\"Success\":true}}" << false << 0 << "" << qint64(0) << 0;
    // This is 4 minus 2 to the power 32, so its low 32 bits are also 4. The lower bound needs its
    // own check.
    QTest::newRow("type below 32 bits") << "{\"Type\":-4294967292}" << false << 0 << "" << qint64(0) << 0;
    // A number given as text has to pass the same range check as a plain one.
    QTest::newRow("type text above 32 bits") << "{\"Type\":\"4294967300\"}" << false << 0 << "" << qint64(0) << 0;
    // Too large even for 64 bits, where a direct cast from double to integer is undefined in C++.
    QTest::newRow("type 1e30") << "{\"Type\":1e30}" << false << 0 << "" << qint64(0) << 0;
    // The upper bound, 2 to the power 31 minus 1, is itself accepted.
    QTest::newRow("largest 32-bit type") << "{\"Type\":2147483647}" << true << 2147483647 << "" << qint64(0) << 0;
    QTest::newRow("full") << "{\"Type\":4,\"PlayerId\":\"abc\",\"Timestamp\":\"1767139200999\",\"Data\":{\"x\":1,\"y\":2}}"
                          << true << 4 << "abc" << qint64(1767139200999LL) << 2;
}

void TestWire::decode()
{
    QFETCH(QString, text);
    const Wire::Envelope env = Wire::decode(text);
    QTEST(env.ok, "ok");
    QTEST(env.type, "type");
    QTEST(env.player_id, "player");
    QTEST(env.timestamp, "timestamp");
    // QTEST needs the exact column type, so the size is cast to int.
    QTEST(int(env.data.size()), "data_keys");
}

void TestWire::getters_data()
{
    QTest::addColumn<QString>("json"); // the value of key "v", or "" for a missing key
    QTest::addColumn<qint64>("as_int");
    QTest::addColumn<QString>("as_str");
    QTest::addColumn<bool>("as_bool");

    // fallbacks: int 99, str "fb", bool true
    QTest::newRow("missing") << "" << qint64(99) << "fb" << true;
    // An explicit null counts as missing, so all three getters return their fallback.
    QTest::newRow("null") << "null" << qint64(99) << "fb" << true;
    // as_int cuts towards zero, 3.9 to 3 and -3.9 to -3 in the next row, while as_str keeps the
    // decimals.
    QTest::newRow("3.9") << "3.9" << qint64(3) << "3.9" << true;
    QTest::newRow("-3.9") << "-3.9" << qint64(-3) << "-3.9" << true;
    QTest::newRow("text 42") << "\"42\"" << qint64(42) << "42" << true;
    // as_int gives 0 for true as well as for false; it does not map true to 1.
    QTest::newRow("true") << "true" << qint64(0) << "true" << true;
    QTest::newRow("false") << "false" << qint64(0) << "false" << false;
    QTest::newRow("zero") << "0" << qint64(0) << "0" << false;
    // Empty text is a present value, so the results are 0, "" and false rather than the fallbacks.
    QTest::newRow("empty text") << "\"\"" << qint64(0) << "" << false;
    // Lists and objects become compact JSON text, and as_bool tells whether they hold anything:
    // [1] is true, {} is false.
    QTest::newRow("list") << "[1]" << qint64(0) << "[1]" << true;
    QTest::newRow("object") << "{}" << qint64(0) << "{}" << false;
    // This is 2 to the power 53 plus 1, which a double would round to 9007199254740992. Passing it
    // needs a true 64-bit path.
    QTest::newRow("big int") << "9007199254740993" << qint64(9007199254740993LL) << "9007199254740993" << true;
}

void TestWire::getters()
{
    QFETCH(QString, json);
    QJsonObject data;
    // The value is spliced into JSON text so that it gets its type from the parser. A missing key
    // leaves data empty.
    if (!json.isEmpty())
        data = QJsonDocument::fromJson(("{\"v\":" + json + "}").toUtf8()).object();
    QTEST(Wire::as_int(data, "v", 99), "as_int");
    QTEST(Wire::as_str(data, "v", "fb"), "as_str");
    QTEST(Wire::as_bool(data, "v", true), "as_bool");
}

// Compares names, numbers and order, so a new message needs an entry here at the same position and
// a change to both counts. Numbers have gaps and are no index: START_MATCHMAKING is 13 but stands
// at index 8.
void TestWire::message_table_is_complete()
{
    // The protocol's numbers, fixed by the game server.
    const QList<QPair<QString, int>> expected = {
        {"PLAYER_CONNECT", 1}, {"PLAYER_DISCONNECT", 2}, {"PLAYER_AUTHENTICATE", 3}, {"AUTHENTICATION_RESPONSE", 4},
        {"SESSION_VALIDATION", 5}, {"SESSION_VALIDATION_RESPONSE", 6}, {"SESSION_REFRESH", 7}, {"SESSION_EXPIRED", 8},
        {"START_MATCHMAKING", 13}, {"CANCEL_MATCHMAKING", 14}, {"MATCH_FOUND", 15}, {"MATCHMAKING_STATUS", 16},
        {"GAME_SESSION_START", 20}, {"LUDO_SESSION_START", 21}, {"GAME_STATE_UPDATE", 24}, {"TURN_CHANGE", 25},
        {"BACKGAMMON_GAME_MOVE", 26}, {"MOVE_VALIDATION", 27}, {"LUDO_STATE_UPDATE", 28}, {"LUDO_STATE_RESPONSE", 29},
        {"LUDO_GAME_MOVE", 30}, {"MOVE_PIECE", 31}, {"TURN_START", 33}, {"TURN_END", 34}, {"LUDO_POWER_ACTIVATE", 35},
        {"SNL_SESSION_START", 36}, {"SNL_STATE_UPDATE", 37}, {"SNL_STATE_RESPONSE", 38}, {"SNL_GAME_MOVE", 39},
        {"CHAT_MESSAGE", 40}, {"PLAYER_MESSAGE", 41}, {"FRIEND_INVITE", 42}, {"FRIEND_INVITE_RESPONSE", 43},
        {"SNL_POWER_ACTIVATE", 44}, {"RETHROW_DICE", 45}, {"SNL_POWER_DRAFT_CHOOSE", 46}, {"BUY_POWER", 47},
        {"GEM_ACTION_EVENT", 48}, {"HEARTBEAT", 50}, {"SERVER_STATUS", 51}, {"ERROR", 52}, {"DISCONNECT", 53},
        {"CREATE_LOBBY", 60}, {"JOIN_LOBBY", 61}, {"LEAVE_LOBBY", 62}, {"LOBBY_STATE_UPDATE", 63},
        {"LOBBY_DESTROYED", 64}, {"SET_PLAYER_READY", 70}, {"PLAYER_READY_UPDATE", 71}, {"ALL_PLAYERS_READY", 72},
        {"START_GAME_REQUEST", 73}, {"GET_GAME_STATE", 80}, {"GAME_STATE_RESPONSE", 81}, {"GAME_RESTORE_PROMPT", 82},
        {"JOIN_EXISTING_GAME", 83}, {"RESIGN_FROM_GAME", 84}, {"GAME_RESTORE_RESPONSE", 85}, {"UPDATE_AVATAR_URL", 86},
        {"UPDATE_COSMETICS", 87}, {"CLAIM_REWARD", 90}, {"CLAIM_REWARD_RESPONSE", 91}, {"GAME_CONCLUSION", 92},
        {"ACHIEVEMENT_UNLOCKED", 93}, {"ACHIEVEMENT_EARNED", 94}, {"CLAIM_ACHIEVEMENT_REWARD", 95},
        {"CLAIM_ACHIEVEMENT_REWARD_RESPONSE", 96}, {"LIST_PENDING_CLAIMS_REQUEST", 97},
        {"LIST_PENDING_CLAIMS_RESPONSE", 98}, {"DEV_QUICK_START", 100}, {"DEV_QUICK_START_RESPONSE", 101},
        {"PLAYER_SNAPSHOT", 102}, {"SEND_EMOTE", 103}, {"EMOTE_EVENT", 104}, {"EMOTE_ACK", 105}, {"BUY_AVATAR", 106},
        {"BUY_AVATAR_ACK", 107}, {"SNL_GAME_COMMIT_MOVE", 108}, {"FRIENDS_PRESENCE_REQUEST", 109},
        {"FRIENDS_PRESENCE_SNAPSHOT", 110},
    };
    // Both sizes are checked before the loop, because it indexes ALL by the length of expected. A
    // failed QCOMPARE returns at once.
    QCOMPARE(int(std::size(MessageType::ALL)), 79);
    QCOMPARE(expected.size(), 79);
    for (int i = 0; i < expected.size(); ++i) {
        QCOMPARE(QString(MessageType::ALL[i].name), expected[i].first);
        QCOMPARE(MessageType::ALL[i].number, expected[i].second);
    }
    // Fails at compile time, which also proves that the constants can be used in constant
    // expressions such as case labels.
    static_assert(MessageType::AUTHENTICATION_RESPONSE == 4 && MessageType::HEARTBEAT == 50);
}

QTEST_GUILESS_MAIN(TestWire)
#include "test_wire.moc"
