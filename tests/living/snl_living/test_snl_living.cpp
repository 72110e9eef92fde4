#include "core/frame_ticker.h"
#include "living/actor.h"
#include "living/board_marks.h"
#include "living/snakes_and_ladders/living_ladder.h"
#include "living/snakes_and_ladders/living_snake.h"
#include "living/snakes_and_ladders/snl_living.h"
#include "../living_rig.h"
#include "support/log_capture.h"
#include "support/test_loop.h"
#include "support/window_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <cmath>

Q_IMPORT_QML_PLUGIN(Torva_UiPlugin)
Q_IMPORT_QML_PLUGIN(Torva_LivingPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Living_CavePlugin)
Q_IMPORT_QML_PLUGIN(Torva_Living_SnakesPlugin)

// The snakes-and-ladders living board: how it explains a change of cell (a table of
// paths), the ladders' and snakes' numbers, and the board itself in an offscreen window on
// stepped time with the built art, fed server states as the controllers feed them.

namespace {

constexpr double FRAME = 1.0 / 60;
using Act = SnlLiving::Act;
using Steps = QList<SnlLiving::Step>;

const QMap<int, int> LADDERS{{4, 14}, {9, 31}};
const QMap<int, int> SNAKES{{17, 7}, {54, 34}, {99, 78}};

QJsonArray ways(const QMap<int, int> &m)
{
    QJsonArray out;
    for (auto it = m.begin(); it != m.end(); ++it)
        out.append(QJsonObject{{"From", it.key()}, {"To", it.value()}});
    return out;
}

const QJsonObject LAYOUT{{"Ladders", ways(LADDERS)}, {"Snakes", ways(SNAKES)}};
// Player i of Players is seat INDEX[i]: blue, yellow, red, green.
const QStringList IDS{"b", "y", "r", "g"};

struct Seat
{
    int at = 0;
    bool shield = false;
    bool won = false;
};

QJsonObject state(const QList<Seat> &seats, int turn, bool needs_roll = true, const QJsonValue &move = QJsonValue::Null,
                  const QJsonValue &event = QJsonValue::Null, const QJsonObject &layout = LAYOUT)
{
    QJsonArray players;
    for (int i = 0; i < 4; ++i) {
        const Seat s = seats.value(i);
        players.append(QJsonObject{{"PlayerId", IDS[i]}, {"Position", s.at}, {"HasShield", s.shield}, {"HasWon", s.won}});
    }
    QJsonObject b{{"Board", layout},        {"Players", players},  {"CurrentTurnIndex", turn}, {"NeedsRoll", needs_roll},
                  {"AwaitingCommit", false}, {"LastMove", move},   {"LastPowerEvent", event}};
    if (move.isObject())
        b.insert("PendingDiceValues", QJsonArray{move.toObject().value("DiceValue")});
    return {{"State", 1}, {"BoardState", b}};
}

QJsonObject move(const QString &id, int from, int landed, int dice)
{
    return {{"PlayerId", id}, {"FromPosition", from}, {"LandedPosition", landed}, {"DiceValue", dice}};
}

QString text(const Steps &steps)
{
    static const QStringList names{"walk", "climb", "fend", "swallow", "back", "whirl"};
    QStringList out;
    for (const auto &s : steps)
        out << QStringLiteral("%1 %2").arg(names[int(s.act)]).arg(s.to);
    return out.join(", ");
}

const QByteArray SCENE = R"(import QtQuick
import Torva.Living.Snakes
SnlLivingBoard { width: 720; height: 1280 }
)";

double dist(QPointF a, QPointF b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

} // namespace

class TestSnlLiving : public QObject
{
    Q_OBJECT
    std::unique_ptr<WindowFixture> w;
    std::unique_ptr<LivingRig::Pack> pack;
    QPointer<SnlLiving> board;

    void open()
    {
        w = std::make_unique<WindowFixture>(1280, 720);
        board = LivingRig::make_board<SnlLiving>(*w, SCENE);
        QVERIFY(board);
        board->setSize(QSizeF(720, 405));
        QVERIFY(board->is_ready());
    }
    bool settle(double max = 40) { return LivingRig::settle(board, max, FRAME); }
    // Plays to `next` from `first`, then half a second more for what follows a landing.
    void play(const QJsonObject &first, const QJsonObject &next)
    {
        QVERIFY(LivingRig::play(board, first, next, 40));
        TestLoop::step(0.5, FRAME);
    }

private slots:
    void initTestCase() { TestLoop::init_test_env(); }
    void cleanup()
    {
        delete board.data();
        pack.reset();
        w.reset();
    }

    void path_data()
    {
        QTest::addColumn<int>("pos");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("landed");
        QTest::addColumn<bool>("fended");
        QTest::addColumn<QString>("steps");
        QTest::newRow("walk") << 0 << 3 << 3 << false << "walk 3";
        QTest::newRow("walk onto a ladder and climb") << 0 << 14 << 4 << false << "walk 4, climb 14";
        QTest::newRow("walk onto a snake and slide") << 12 << 7 << 17 << false << "walk 17, swallow 7";
        QTest::newRow("a shield on the head cell") << 12 << 17 << 17 << false << "walk 17, fend 17";
        QTest::newRow("a blocked snake's outcome") << 12 << 17 << 17 << true << "walk 17, fend 17";
        QTest::newRow("overshoot walks back") << 97 << 95 << -1 << false << "back 95";
        QTest::newRow("reversed onto a snake's head") << 23 << 7 << -1 << false << "back 17, swallow 7";
        QTest::newRow("reversed onto a ladder's foot") << 10 << 14 << -1 << false << "back 4, climb 14";
        QTest::newRow("further back than six") << 60 << 40 << -1 << false << "back 54, whirl 40";
        QTest::newRow("a jump of several states") << 10 << 60 << -1 << false << "whirl 60";
        QTest::newRow("a landing of fifty cells") << 10 << 60 << 60 << false << "walk 22, whirl 60";
        QTest::newRow("a landing behind the piece") << 20 << 25 << 5 << false << "whirl 25";
        QTest::newRow("from the campfire onto the track") << 0 << 1 << 1 << false << "walk 1";
    }
    void path()
    {
        QFETCH(int, pos);
        QFETCH(int, to);
        QFETCH(int, landed);
        QFETCH(bool, fended);
        QFETCH(QString, steps);
        QCOMPARE(text(SnlLiving::infer(pos, to, landed, fended, LADDERS, SNAKES)), steps);
    }

    void rungs_data()
    {
        QTest::addColumn<double>("length");
        QTest::addColumn<int>("rungs");
        QTest::newRow("no length") << 0.0 << 3;
        QTest::newRow("short") << 1.0 << 3;
        QTest::newRow("halves up") << 1.61 << 4;
        QTest::newRow("3.2 units") << 3.2 << 7;
        QTest::newRow("long") << 6.0 << 13;
    }
    void rungs()
    {
        QFETCH(double, length);
        QFETCH(int, rungs);
        QCOMPARE(LivingLadder::rungs_for(length), rungs);
    }

    // The rails' wood keeps whole end caps and mirrors the grain between them.
    void wood_stops()
    {
        const QList<QPointF> s = LivingLadder::wood_stops(300, 100, QSizeF(512, 48));
        const double cap = 44.0 / 48 * 2 * LivingLadder::POLE_HW * 100;
        QCOMPARE(s.size(), 6); // three runs
        QCOMPARE(s[0], QPointF(0, 0));
        QCOMPARE(s[1].x(), cap);
        QCOMPARE(s[2].y(), 1 - 44.0 / 512);
        QCOMPARE(s[3].y(), 44.0 / 512);
        QCOMPARE(s.last(), QPointF(300, 1));
        QCOMPARE(LivingLadder::wood_stops(200, 100, QSizeF(512, 48)).last().y(), 0.0); // two runs
    }

    void timings_data()
    {
        QTest::addColumn<double>("cells");
        QTest::addColumn<double>("carry");
        QTest::newRow("one cell: the minimum") << 1.0 << 0.6;
        QTest::newRow("four cells") << 4.0 << 0.87;
        QTest::newRow("ten cells: the maximum") << 10.0 << 1.4;
    }
    void timings()
    {
        QFETCH(double, cells);
        QFETCH(double, carry);
        QCOMPARE(LivingSnake::carry_sec(cells), carry);
    }

    void rear()
    {
        QCOMPARE(LivingSnake::rear_up(150, 100), 0.2);  // near the view's top
        QCOMPARE(LivingSnake::rear_up(1300, 140), 0.78); // low on the plate
        QVERIFY(std::abs(LivingSnake::rear_up(200, 100) - 0.3) < 1e-9);
    }

    // At start every piece sits at the campfire; the layout's bad entries are skipped.
    void start_and_bad_layout()
    {
        open();
        LogCapture log;
        QJsonObject bad = LAYOUT;
        QJsonArray snakes = bad["Snakes"].toArray();
        snakes.append(QJsonObject{{"From", 30}, {"To", 30}});
        snakes.append(QJsonObject{{"From", 101}, {"To", 5}});
        QJsonArray ladders = bad["Ladders"].toArray();
        ladders.append(QJsonObject{{"From", 0}, {"To", 20}});
        bad["Snakes"] = snakes;
        bad["Ladders"] = ladders;
        board->follow(state({}, 2, true, QJsonValue::Null, QJsonValue::Null, bad), true);
        QVERIFY(settle());
        QCOMPARE(board->snake_map(), SNAKES);
        QCOMPARE(board->ladder_map(), LADDERS);
        QCOMPARE(log.matching("snl living: a snake or ladder from").size(), 3);
        for (const QString &seat : SnlLiving::SEATS) {
            Actor *a = board->actor_of(seat);
            QCOMPARE(a->share_k(), 0.92);
            QCOMPARE(a->position(), SnlLiving::START().value(seat));
            QCOMPARE(a->base(), QStringLiteral("sit"));
        }
        QCOMPARE(board->turn_index(), int(SnlLiving::SEATS.indexOf("red")));
        // An empty Board keeps the layout built.
        board->follow(state({{1}}, 2, true, QJsonValue::Null, QJsonValue::Null, QJsonObject()));
        QVERIFY(settle());
        QCOMPARE(board->snake_map(), SNAKES);
    }

    // Red (player 2) rolls 4 from the campfire onto the ladder at 4 and climbs to 14.
    void climb()
    {
        open();
        QSignalSpy cues(board, &LivingBoard::cue);
        play(state({}, 2), state({{}, {}, {14}}, 3, true, move("r", 0, 4, 4)));
        QCOMPARE(board->pos_of("red"), 14);
        QVERIFY(dist(board->actor_of("red")->position(), board->spot("red", 14).p) < 1);
        QStringList said;
        for (const auto &c : cues)
            said << c[0].toString();
        QVERIFY(said.contains("ladder"));
        QCOMPARE(said.count("step"), 3);
        QCOMPARE(board->actor_of("red")->tile(), 13);
    }

    // A bite: the piece ends on the tail cell's spot; the snake's lump ran and stopped.
    void swallow()
    {
        open();
        QSignalSpy impacts(board, &LivingBoard::impact);
        play(state({{}, {}, {12}}, 2), state({{}, {}, {7}}, 3, true, move("r", 12, 17, 5)));
        QCOMPARE(board->pos_of("red"), 7);
        QVERIFY(dist(board->actor_of("red")->position(), board->spot("red", 7).p) < 1);
        QCOMPARE(impacts.size(), 1);
        QCOMPARE(impacts[0][1].toDouble(), 0.8);
        QCOMPARE(board->snake_at(17)->ride(), -1.0);
        QVERIFY(!board->snake_at(17)->mouth_open());
    }

    // A shield: the piece stays beside the head, with no slide.
    void fend_off()
    {
        open();
        QSignalSpy impacts(board, &LivingBoard::impact);
        play(state({{}, {}, {12, true}}, 2), state({{}, {}, {17, true}}, 3, true, move("r", 12, 17, 5)));
        QCOMPARE(board->pos_of("red"), 17);
        QVERIFY(dist(board->actor_of("red")->position(), board->snake_at(17)->bite_spot()) < 1);
        QCOMPARE(impacts.size(), 1);
        QCOMPARE(impacts[0][1].toDouble(), 0.5);
    }

    // Four pieces on one cell stand at the sharing table's offsets at reduced size.
    void four_on_a_cell()
    {
        open();
        board->follow(state({{20}, {20}, {20}, {20}}, 0), true);
        QVERIFY(settle());
        const StageCell c = board->spot("red", 20);
        const QList<QPointF> offs = SnlLiving::OFFS(4);
        for (int i = 0; i < 4; ++i) {
            Actor *a = board->actor_of(SnlLiving::SEATS[i]);
            QCOMPARE(a->share_k(), 0.76);
            QVERIFY(dist(a->position(), c.p + offs[i] * c.s) < 0.01);
        }
    }

    // Bad states: positions out of range are clamped, a turn index too; a move of fifty
    // cells walks at most a dice move's steps and whirls the rest, with a log line.
    void bad_states()
    {
        open();
        LogCapture log;
        board->follow(state({{150}, {-3}}, 9), true);
        QVERIFY(settle());
        QCOMPARE(board->pos_of("blue"), 100);
        QCOMPARE(board->pos_of("yellow"), 0);
        QCOMPARE(board->turn_index(), int(SnlLiving::SEATS.indexOf("green")));
        QSignalSpy cues(board, &LivingBoard::cue);
        board->follow(state({{100}, {0}, {60}}, 3, true, move("r", 0, 60, 6)));
        QVERIFY(settle());
        QCOMPARE(board->pos_of("red"), 60);
        int steps = 0;
        for (const auto &c : cues)
            steps += c[0].toString() == u"step";
        QVERIFY(steps <= SnlLiving::WALK_MAX);
        QCOMPARE(log.matching("snl living: a move of 60 cells").size(), 1);
        // A cut-short walk that stops on a snake's head (5 + 12 = 17) is not bitten there:
        // the piece whirls on to where it landed.
        board->follow(state({{100}, {0}, {5}}, 2), true);
        QVERIFY(settle());
        cues.clear();
        board->follow(state({{100}, {0}, {40}}, 3, true, move("r", 5, 40, 6)));
        QVERIFY(settle());
        QCOMPARE(board->pos_of("red"), 40);
        for (const auto &c : cues)
            QVERIFY2(c[0].toString() != LivingBoard::CUE_SNAKE && c[0].toString() != LivingBoard::CUE_SLIDE,
                     qPrintable(c[0].toString()));
    }

    // A pieces.json that is not there, or one that lacks the head and a jewel's colour: the
    // snakes build with their defaults (a log line for the missing file) and still bite.
    void missing_pieces_data()
    {
        QTest::addColumn<QByteArray>("pieces"); // empty: no file
        QTest::addColumn<int>("logged");
        QTest::newRow("no file") << QByteArray() << 1;
        QTest::newRow("no head, one jewel left") << QByteArray(R"({"mid":{"amber":[0.9,0.6,0.16]},"skin":{"w":256,"h":96}})") << 0;
    }
    void missing_pieces()
    {
        QFETCH(QByteArray, pieces);
        QFETCH(int, logged);
        pack = std::make_unique<LivingRig::Pack>();
        if (pieces.isEmpty())
            pack->remove(SnlLiving::DIR + SnlLiving::PIECES_FILE);
        else
            pack->put(SnlLiving::DIR + SnlLiving::PIECES_FILE, pieces);
        LogCapture log;
        open();
        board->follow(state({{}, {}, {12}}, 2), true);
        QVERIFY(settle());
        QCOMPARE(log.matching("snl living: cannot read").size(), logged);
        QVERIFY(board->snake_at(17));
        board->follow(state({{}, {}, {7}}, 3, true, move("r", 12, 17, 5)));
        QVERIFY(settle());
        QCOMPARE(board->pos_of("red"), 7);
    }

    // The local commit: the choice marks the destination in gold; a tap there asks "commit".
    void commit_input()
    {
        open();
        board->set_local_seat("red");
        QJsonObject s = state({{}, {}, {10}}, 2, false);
        QJsonObject b = s["BoardState"].toObject();
        b["AwaitingCommit"] = true;
        b["LastDiceValue"] = 3;
        s["BoardState"] = b;
        board->follow(s, true);
        QVERIFY(settle());
        QCOMPARE(board->phase_name(), LivingBoard::CHOOSE);
        QVERIFY(board->destination());
        QCOMPARE(board->marks_layer()->quads().size(), 1);
        QVERIFY(dist(*board->destination(), board->spot("red", 13).p) < 0.01);
        QSignalSpy wants(board, &LivingBoard::wants);
        w->settle();
        QTest::mouseClick(w->window, Qt::LeftButton, {}, board->screen_of(*board->destination()).toPoint());
        QCOMPARE(wants.size(), 1);
        QCOMPARE(wants[0][0].toString(), QStringLiteral("commit"));
        // A roll that passes 100 marks the piece's own cell.
        b["LastDiceValue"] = 6;
        QJsonArray players = b["Players"].toArray();
        QJsonObject red = players[2].toObject();
        red["Position"] = 97;
        players[2] = red;
        b["Players"] = players;
        s["BoardState"] = b;
        board->follow(s, true);
        QVERIFY(settle());
        QVERIFY(dist(*board->destination(), board->spot("red", 97).p) < 0.01);
    }

    // The same layout built twice gives every snake the same phase and first timers.
    void seeded_snakes()
    {
        open();
        board->follow(state({}, 0), true);
        QVERIFY(settle());
        const double phase = board->snake_at(54)->wave_phase(), blink = board->snake_at(54)->next_blink();
        QJsonObject other = LAYOUT;
        other["Ladders"] = QJsonArray();
        board->follow(state({}, 0, true, QJsonValue::Null, QJsonValue::Null, other));
        QVERIFY(settle());
        board->follow(state({}, 0, true, QJsonValue::Null, QJsonValue::Null, LAYOUT));
        QVERIFY(settle());
        QCOMPARE(board->snake_at(54)->wave_phase(), phase);
        QVERIFY(board->snake_at(54)->next_blink() <= blink);
        QVERIFY(board->ladder_map() == LADDERS);
    }
};

QTEST_MAIN(TestSnlLiving)
#include "test_snl_living.moc"
