/*
 * Drives seeded bot games through the Referee interface and reports the first broken rule as text.
 * make() derives the table, the rules and the dice from the seed, and play() steps one referee
 * until it is over, probing clones before it lets a bot move the real game. whole_game() runs
 * play() for the seeds 1 to SEEDS on each data row and fails on the first text that is not empty.
 * That text carries the seed, so the same game can be set up again.
 */
#include "game/bot.h"
#include "referee/backgammon.h"
#include "referee/ludo.h"
#include "referee/snakes.h"

#include <QTest>

using namespace local_service;

// Whole games between two to four bots, seeded, to the end: every state sound, every
// offered intent one the referee takes, no seat but the one to act taken, and an end
// within a bound.
namespace {

constexpr int SEEDS = 100;

std::unique_ptr<Referee> make(const QString &game, quint64 seed)
{
    Table t;
    t.game_id = QStringLiteral("g%1").arg(seed);
    // Backgammon seats two; the others go by the seed: seed 1 seats three, seed 2 four, seed 3
    // two.
    const int seats = game == u"backgammon" ? 2 : 2 + int(seed % 3);
    for (int i = 0; i < seats; ++i)
        t.seats << SeatCard{QStringLiteral("p%1").arg(i), QStringLiteral("P%1").arg(i), {}, 1};
    auto dice = std::make_unique<SeededDice>(seed);
    if (game == u"backgammon")
        return std::make_unique<BackgammonReferee>(t, std::move(dice));
    if (game == u"ludo") {
        LudoRules rules;
        // The entry rule moves in step with the seat count, while the bead count has a cycle of
        // four, so twelve seeds in a row pair each entry rule with each bead count.
        rules.entry_rule = int(seed % 3);
        rules.beads_to_win = 1 + int(seed % 4);
        return std::make_unique<LudoReferee>(t, std::move(dice), rules);
    }
    return std::make_unique<SnakesReferee>(t, std::move(dice));
}

// "" when the game went as it must; else what went wrong, and where.
QString play(const QString &game, quint64 seed, int bound)
{
    std::unique_ptr<Referee> ref = make(game, seed);
    std::mt19937_64 rng(seed * 7919);
    const int n = ref->seat_count();
    for (int step = 0; !ref->over(); ++step) {
        const QString where = QStringLiteral("%1 seed %2 step %3: ").arg(game).arg(seed).arg(step);
        // A step is either one intent or one change of turn, so the bound counts both.
        if (step > bound)
            return where + QStringLiteral("no end");
        if (const QStringList p = ref->problems(); !p.isEmpty())
            return where + p.join(u"; ");
        // A finished turn has no seat to ask: the referee is moved on first, and the new state is
        // checked on the next pass.
        if (ref->turn_end() != TurnEnd::None) {
            ref->next_turn();
            continue;
        }
        const int seat = ref->current_seat();
        const QList<Intent> offered = ref->intents();
        if (offered.isEmpty())
            return where + QStringLiteral("nothing offered while the turn runs");
        for (const Intent &intent : offered)
            if (const QString e = ref->clone()->apply(seat, intent); !e.isEmpty())
                return where + QStringLiteral("an offered intent was refused: ") + e;
        // The intent tried here was just accepted from the acting seat, so only the seat can be
        // the reason for a refusal.
        for (int other = 0; other < n; ++other)
            if (other != seat && ref->clone()->apply(other, offered.first()).isEmpty())
                return where + QStringLiteral("seat %1 moved out of turn").arg(other);
        // Bots of different levels meet at one table: with seed 1, seats 0, 1 and 2 get levels 1,
        // 2 and 0.
        const auto choice = choose_intent(*ref, BotLevel((seed + seat) % 3), rng);
        if (!choice)
            return where + QStringLiteral("the bot found nothing");
        if (const QString e = ref->apply(seat, *choice); !e.isEmpty())
            return where + QStringLiteral("the bot's intent was refused: ") + e;
    }
    if (const QStringList p = ref->problems(); !p.isEmpty())
        return game + QStringLiteral(" seed %1 at the end: ").arg(seed) + p.join(u"; ");
    if (ref->current_seat() != -1 || !ref->intents().isEmpty())
        return game + QStringLiteral(" seed %1: play goes on after the end").arg(seed);
    return {};
}

} // namespace

class WholeGames : public QObject
{
    Q_OBJECT
private slots:
    void whole_game_data()
    {
        QTest::addColumn<QString>("game");
        QTest::addColumn<int>("bound");
        QTest::newRow("backgammon") << QStringLiteral("backgammon") << 4000;
        QTest::newRow("ludo") << QStringLiteral("ludo") << 20000;
        QTest::newRow("snakes and ladders") << QStringLiteral("snakes") << 20000;
    }
    void whole_game()
    {
        QFETCH(QString, game);
        QFETCH(int, bound);
        for (quint64 seed = 1; seed <= SEEDS; ++seed) {
            const QString fault = play(game, seed, bound);
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
        }
    }
};

QTEST_GUILESS_MAIN(WholeGames)
#include "test_whole_games.moc"
