// Absurd numbers from peers through the readers, built under UBSan: a value out of a
// field's range is held at its ends or read as the fallback, never cast or wrapped.
#include "core/json_read.h"
#include "core/network/wire.h"
#include "game/ludo/ludo_game_state.h"
#include "match/seat_fields.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <limits>

namespace {

constexpr int IMAX = std::numeric_limits<int>::max();
constexpr int IMIN = std::numeric_limits<int>::min();
constexpr qint64 LMAX = std::numeric_limits<qint64>::max();
constexpr qint64 LMIN = std::numeric_limits<qint64>::min();
// Not zero on purpose of the checks: a result of 7 is the fallback, while 0 is a value that was
// really read or cut down.
constexpr int FALLBACK = 7;

// {"v": <literal>} as the parser hands it over.
QJsonObject record(const QByteArray &literal)
{
    // The literal is pasted in unquoted and has to be valid JSON. NaN and Infinity are not, so the
    // rows carry them as quoted text.
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson("{\"v\": " + literal + "}", &error);
    // Stops the whole run, because a failed parse would give an empty object, and its missing key
    // would read as the fallback and look like a result.
    if (error.error != QJsonParseError::NoError)
        qFatal("bad test literal %s", literal.constData());
    return doc.object();
}

} // namespace

class TestAbsurdNumbers : public QObject
{
    Q_OBJECT
private slots:
    void readers_hold_the_field_width_data();
    void readers_hold_the_field_width();
    void variants_hold_the_field_width_data();
    void variants_hold_the_field_width();
    void sums_saturate_data();
    void sums_saturate();
    void seat_counts_read_once_data();
    void seat_counts_read_once();
    void a_full_home_plus_one_does_not_wrap();
};

void TestAbsurdNumbers::readers_hold_the_field_width_data()
{
    QTest::addColumn<QByteArray>("literal");
    QTest::addColumn<int>("as_int");      // JsonRead::whole, fallback 7
    QTest::addColumn<qint64>("as_int64"); // JsonRead::whole64, fallback 7
    QTest::addColumn<qint64>("wire");     // Wire::as_int: text numbers too, other non-numbers 0
    QTest::newRow("1e300") << QByteArray("1e300") << IMAX << LMAX << LMAX;
    QTest::newRow("-1e300") << QByteArray("-1e300") << IMIN << LMIN << LMIN;
    // One more than the largest qint64, so it arrives as a double. That largest value itself
    // rounds up to 2^63 as a double, so a reader that compares in doubles must count equality as
    // out of range.
    QTest::newRow("2^63") << QByteArray("9223372036854775808") << IMAX << LMAX << LMAX;
    QTest::newRow("-2^63 - 1") << QByteArray("-9223372036854775809") << IMIN << LMIN << LMIN;
    QTest::newRow("2^63 - 1") << QByteArray("9223372036854775807") << IMAX << LMAX << LMAX;
    // One step past int: the int reader holds it at the end, while the 64-bit readers return it
    // unchanged.
    QTest::newRow("INT_MAX + 1") << QByteArray("2147483648") << IMAX << qint64(2147483648LL) << qint64(2147483648LL);
    QTest::newRow("INT_MIN - 1") << QByteArray("-2147483649") << IMIN << qint64(-2147483649LL) << qint64(-2147483649LL);
    QTest::newRow("fraction past int") << QByteArray("1.5e10") << IMAX << qint64(15000000000LL) << qint64(15000000000LL);
    // Cut towards zero, giving 0. It is still a number, so the fallback does not apply.
    QTest::newRow("negative fraction") << QByteArray("-0.5") << 0 << qint64(0) << qint64(0);
    // Text is no number to JsonRead, which gives the fallback. Wire does try to read text, and
    // answers 0 when that fails.
    QTest::newRow("NaN as text") << QByteArray("\"NaN\"") << FALLBACK << qint64(FALLBACK) << qint64(0);
    QTest::newRow("infinity as text") << QByteArray("\"Infinity\"") << FALLBACK << qint64(FALLBACK) << qint64(0);
    QTest::newRow("1e999 as text") << QByteArray("\"1e999\"") << FALLBACK << qint64(FALLBACK) << qint64(0);
    // Text out of range is not held at the end as the bare number above is; it fails to parse and
    // gives 0.
    QTest::newRow("2^63 as text") << QByteArray("\"9223372036854775808\"") << FALLBACK << qint64(FALLBACK) << qint64(0);
    // Wire ignores the blanks around a whole number in text, so " 42 " is 42 there and the
    // fallback for JsonRead.
    QTest::newRow("whole text") << QByteArray("\" 42 \"") << FALLBACK << qint64(FALLBACK) << qint64(42);
    QTest::newRow("truth value") << QByteArray("true") << FALLBACK << qint64(FALLBACK) << qint64(0);
    // Null counts as absent, so here Wire returns the fallback as well, and not the 0 it has for
    // other non-numbers.
    QTest::newRow("null") << QByteArray("null") << FALLBACK << qint64(FALLBACK) << qint64(FALLBACK);
}

void TestAbsurdNumbers::readers_hold_the_field_width()
{
    QFETCH(QByteArray, literal);
    QFETCH(int, as_int);
    QFETCH(qint64, as_int64);
    QFETCH(qint64, wire);
    const QJsonObject o = record(literal);
    const QString v = QStringLiteral("v");
    QCOMPARE(JsonRead::whole(o, v, FALLBACK), as_int);
    QCOMPARE(JsonRead::whole64(o, v, FALLBACK), as_int64);
    QCOMPARE(Wire::as_int(o, v, FALLBACK), wire);
    // The int form is the 64-bit result held to int's range: 2147483648 becomes 2147483647.
    QCOMPARE(Wire::as_whole(o, v, FALLBACK), JsonRead::clamp_int(wire));
    // The ludo reader is the same rule.
    QCOMPARE(LudoGameState::read_int(o.value(v), FALLBACK), as_int);
}

void TestAbsurdNumbers::variants_hold_the_field_width_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("as_int");      // JsonRead::whole_of, fallback 7
    QTest::addColumn<qint64>("as_int64"); // JsonRead::whole64_of, fallback 7
    QTest::newRow("1e300") << QVariant(1e300) << IMAX << LMAX;
    QTest::newRow("-1e300") << QVariant(-1e300) << IMIN << LMIN;
    QTest::newRow("2^63") << QVariant(9223372036854775808.0) << IMAX << LMAX;
    // Unlike JSON, a QVariant can carry a real NaN or infinity. Neither is held at an end, even
    // though the huge but finite 1e300 is.
    QTest::newRow("NaN") << QVariant(std::numeric_limits<double>::quiet_NaN()) << FALLBACK << qint64(FALLBACK);
    QTest::newRow("infinity") << QVariant(std::numeric_limits<double>::infinity()) << FALLBACK << qint64(FALLBACK);
    QTest::newRow("NaN as text") << QVariant(QStringLiteral("NaN")) << FALLBACK << qint64(FALLBACK);
    // The variant readers do parse text, exponents included, and then apply the same limits as for
    // a number.
    QTest::newRow("1e300 as text") << QVariant(QStringLiteral("1e300")) << IMAX << LMAX;
    // A plain cast of 2^64 - 1 to a signed type would give -1; it has to end at the upper limit
    // instead.
    QTest::newRow("largest unsigned") << QVariant(std::numeric_limits<qulonglong>::max()) << IMAX << LMAX;
    QTest::newRow("INT_MIN - 1") << QVariant(qint64(-2147483649LL)) << IMIN << qint64(-2147483649LL);
    // The fraction is dropped, not rounded: -2.9 gives -2, not -3.
    QTest::newRow("fraction") << QVariant(-2.9) << -2 << qint64(-2);
    QTest::newRow("text") << QVariant(QStringLiteral("12")) << 12 << qint64(12);
    QTest::newRow("nothing") << QVariant() << FALLBACK << qint64(FALLBACK);
}

void TestAbsurdNumbers::variants_hold_the_field_width()
{
    QFETCH(QVariant, value);
    QFETCH(int, as_int);
    QFETCH(qint64, as_int64);
    QCOMPARE(JsonRead::whole_of(value, FALLBACK), as_int);
    QCOMPARE(JsonRead::whole64_of(value, FALLBACK), as_int64);
}

void TestAbsurdNumbers::sums_saturate_data()
{
    QTest::addColumn<qint64>("a");
    QTest::addColumn<qint64>("b");
    QTest::addColumn<qint64>("sum");
    QTest::newRow("max + 1") << LMAX << qint64(1) << LMAX;
    QTest::newRow("min - 1") << LMIN << qint64(-1) << LMIN;
    // Operands of opposite sign cannot overflow, so the sum is exact: (2^63 - 1) - 2^63 is -1.
    QTest::newRow("max + min") << LMAX << LMIN << qint64(-1);
    // Both values are already held at the largest qint64 when read, so the adding itself has to
    // stop there too.
    QTest::newRow("wins and losses at 1e300") << JsonRead::whole64(record("1e300").value("v"))
                                              << JsonRead::whole64(record("1e300").value("v")) << LMAX;
    // A price is taken off by adding its negative; at the lower end the balance stays where it is
    // and does not turn positive.
    QTest::newRow("balance -1e300 less a price") << JsonRead::whole64(record("-1e300").value("v")) << qint64(-500) << LMIN;
    QTest::newRow("plain") << qint64(40) << qint64(2) << qint64(42);
}

void TestAbsurdNumbers::sums_saturate()
{
    QFETCH(qint64, a);
    QFETCH(qint64, b);
    QFETCH(qint64, sum);
    QCOMPARE(JsonRead::sum(a, b), sum);
    // Swapped as well, so the limit has to hold whichever side carries the extreme value.
    QCOMPARE(JsonRead::sum(b, a), sum);
}

void TestAbsurdNumbers::seat_counts_read_once_data()
{
    QTest::addColumn<QByteArray>("literal");
    QTest::addColumn<int>("count"); // a count: held at int's end, never negative
    QTest::addColumn<int>("power"); // a power type: held at int's ends
    QTest::newRow("1e300") << QByteArray("1e300") << IMAX << IMAX;
    // The same input separates the two rules: a count stops at 0, while a power type goes down to
    // int's lower end.
    QTest::newRow("-1e300") << QByteArray("-1e300") << 0 << IMIN;
    QTest::newRow("INT_MIN") << QByteArray("-2147483648") << 0 << IMIN;
    QTest::newRow("2^63") << QByteArray("9223372036854775808") << IMAX << IMAX;
    // Text that is no number gives 0 for both kinds, so no entry is dropped from the power list.
    QTest::newRow("NaN as text") << QByteArray("\"NaN\"") << 0 << 0;
    QTest::newRow("two") << QByteArray("2") << 2 << 2;
}

void TestAbsurdNumbers::seat_counts_read_once()
{
    QFETCH(QByteArray, literal);
    QFETCH(int, count);
    QFETCH(int, power);
    const QJsonValue v = record(literal).value("v");
    // One value goes into each field, so a single row puts all the seat readers to the test.
    const QJsonObject seat{{"TurnsSincePower", v},
                           {"GemRethrowsUsed", v},
                           {"GemPowerBuysUsed", v},
                           {"PowerInventory", QJsonArray{QJsonObject{{"PowerType", v}}}}};
    QCOMPARE(SeatFields::turns_since_power(seat), count);
    QCOMPARE(SeatFields::gem_rethrows_used(seat), count);
    QCOMPARE(SeatFields::gem_power_buys_used(seat), count);
    QCOMPARE(SeatFields::power_types(seat), QList<int>{power});
    QCOMPARE(LudoGameState::gem_rethrows_used(seat), count);
    // The rethrows left of a limit of 3, as the dice controller works them out.
    QVERIFY(qint64(3) - SeatFields::gem_rethrows_used(seat) <= 3);
}

void TestAbsurdNumbers::a_full_home_plus_one_does_not_wrap()
{
    const QJsonObject state{{"BeadsToWin", 4}};
    // Adding one to 2147483647 in int would overflow, and a wrapped negative would fall short of
    // the 4 needed. The two larger values are held at the same end when read.
    for (const QByteArray &literal : {QByteArray("2147483647"), QByteArray("1e300"), QByteArray("9223372036854775808")})
        QVERIFY(LudoGameState::one_more_wins(QJsonObject{{"TokensInHome", record(literal).value("v")}}, state));
    // A hugely negative count stays far below 4 after adding one, so it must not win.
    QVERIFY(!LudoGameState::one_more_wins(QJsonObject{{"TokensInHome", record("-1e300").value("v")}}, state));
    // The exact border: 3 + 1 reaches the 4 needed, and 2 + 1 on the next line does not.
    QVERIFY(LudoGameState::one_more_wins(QJsonObject{{"TokensInHome", 3}}, state));
    QVERIFY(!LudoGameState::one_more_wins(QJsonObject{{"TokensInHome", 2}}, state));
}

QTEST_GUILESS_MAIN(TestAbsurdNumbers)
#include "test_absurd_numbers.moc"
