/*
 * Checks the name, icon path and queue that GameTypeDisplay gives for a game type, and how it
 * shortens coin amounts. Each _data slot fills a table, Qt Test runs the slot of the same name
 * once per row, and QTEST compares a result with the named column of the current row. A new case
 * is therefore just one more row.
 */
#include "core/backend/game_type_display.h"

#include <QTest>

class TestGameTypeDisplay : public QObject
{
    Q_OBJECT
private slots:
    void lookups_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("queue");
        const QString die = GameTypeDisplay::ICON_UNKNOWN;
        QTest::newRow("wire backgammon") << "Backgammon" << "تخته نرد" << GameTypeDisplay::ICON_BACKGAMMON << "Backgammon";
        QTest::newRow("id backgammon") << "backgammon" << "تخته نرد" << GameTypeDisplay::ICON_BACKGAMMON << "Backgammon";
        QTest::newRow("wire ludo") << "Ludo" << "منچ" << GameTypeDisplay::ICON_LUDO << "Ludo";
        QTest::newRow("id ludo") << "ludo" << "منچ" << GameTypeDisplay::ICON_LUDO << "Ludo";
        QTest::newRow("wire snl") << "SnakesAndLadders" << "مار و پله" << GameTypeDisplay::ICON_SNAKE_LADDER << "SnakeLadder";
        QTest::newRow("id snl") << "snakeLadder" << "مار و پله" << GameTypeDisplay::ICON_SNAKE_LADDER << "SnakeLadder";
        QTest::newRow("third snl form") << "SnakeLadder" << "مار و پله" << GameTypeDisplay::ICON_SNAKE_LADDER << "SnakeLadder";
        // An empty type still shows the backgammon name, but it gets the unknown icon and an empty
        // queue, so the three lookups do not fall back alike.
        QTest::newRow("empty") << "" << "تخته نرد" << die << "";
        QTest::newRow("unknown") << "chess" << "chess" << die << "chess";
        QTest::newRow("case counts") << "LUDO" << "LUDO" << die << "LUDO";
    }
    void lookups()
    {
        QFETCH(QString, type);
        QTEST(GameTypeDisplay::get_display_name(type), "name");
        QTEST(GameTypeDisplay::get_icon_path(type), "icon");
        QTEST(GameTypeDisplay::get_matchmaking_queue(type), "queue");
    }

    void format_coins_data()
    {
        QTest::addColumn<qint64>("amount");
        QTest::addColumn<QString>("text");
        QTest::newRow("999") << qint64(999) << "999";
        QTest::newRow("1000") << qint64(1000) << "1k";
        QTest::newRow("1500") << qint64(1500) << "1.5k";
        QTest::newRow("12340") << qint64(12340) << "12.3k";
        // The unit is chosen before rounding: 999999 is below a million, so it becomes 999.999k
        // and, to one decimal, 1000k instead of 1m. A whole result drops its decimal, as 1000
        // gives 1k.
        QTest::newRow("999999 rounds up") << qint64(999999) << "1000k";
        QTest::newRow("2m") << qint64(2000000) << "2m";
        QTest::newRow("2.5m") << qint64(2500000) << "2.5m";
        // Amounts below zero keep their digits; the k and m forms are for positive amounts.
        QTest::newRow("negative plain") << qint64(-25000) << "-25000";
        QTest::newRow("zero") << qint64(0) << "0";
    }
    void format_coins()
    {
        QFETCH(qint64, amount);
        QTEST(GameTypeDisplay::format_coins(amount), "text");
    }
};

QTEST_GUILESS_MAIN(TestGameTypeDisplay)
#include "test_game_type_display.moc"
