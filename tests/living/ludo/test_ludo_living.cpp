/*
 * Drives a real LudoLiving board in a window with made-up server states and checks what it shows,
 * logs and asks for. Static helpers (_step_of, _infer, back_path) are called directly with tables;
 * the other tests open a board for a seat, follow a state, step time until the board has settled,
 * then read its pieces, marks and signals. The board plays changes over time, so positions and
 * cues are read after settle(). The window, board and recorded cues are shared members: open()
 * renews them and cleanup() drops the board and window after each test.
 */
#include "core/clock.h"
#include "living/board_cells.h"
#include "living/board_marks.h"
#include "living/ludo/ludo_living.h"
#include "ludo_living_rig.h"
#include "support/log_capture.h"
#include "support/test_loop.h"
#include "support/window_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// The scene is QML text that imports Torva.Living.Ludo by name. These macros link the statically
// built QML modules into the test binary; without them that import finds nothing and open() gets
// no board.
Q_IMPORT_QML_PLUGIN(Torva_UiPlugin)
Q_IMPORT_QML_PLUGIN(Torva_LivingPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Living_LudoPlugin)

// The living ludo board with its generated plates: steps and the turned corners, the move
// inference as a table, walks and captures played through the queue with their cues, the
// local player's choices by tap, and bad states.
namespace {

// Seconds of one step of test time. Hops and waits advance by this much per step, not by the wall
// clock.
constexpr double FRAME = 1.0 / 60;

// Counts the warnings and criticals that contain the text, so a test can ask for exactly one line
// and catch both silence and repeats. Messages from before the LogCapture was made are not in it.
int seen(const LogCapture &log, const QString &text)
{
    int n = 0;
    for (const QString &t : log.texts(QtWarningMsg) + log.texts(QtCriticalMsg))
        n += t.contains(text);
    return n;
}
using Steps = QMap<QString, QList<int>>;
using Tok = std::pair<QString, int>;

using LudoLivingRig::state;

} // namespace

// The board belongs to the window's host item, and both are replaced by each open(), so a test
// must not keep an Actor pointer across a second open().
class TestLudoLiving : public QObject
{
    Q_OBJECT
    std::unique_ptr<WindowFixture> w;
    // Goes null by itself when the board is deleted, whether directly or with its window, so the
    // deletes in open() and cleanup() never hit a board twice.
    QPointer<LudoLiving> board;
    // Cues in the order they were sent, as "what:seat", or plain "what" when the board names no
    // seat for the cue. The tests compare positions in this list, so order matters.
    QStringList cues;

    // Opens a fresh board and starts recording. The connection is made after the scene is built,
    // so cues sent during construction are not recorded. The seat name is read inside the slot,
    // while the cue is being sent, because it is the board's current value and not part of the
    // signal.
    void open(const QString &seat = QStringLiteral("yellow"))
    {
        QVERIFY(LudoLivingRig::open(w, board, seat));
        cues.clear();
        connect(board.data(), &LivingBoard::cue, this, [this](const QString &what) {
            cues << (board->cue_seat_name().isEmpty() ? what : what + ":" + board->cue_seat_name());
        });
    }
    void step(double s) { TestLoop::step(s, FRAME); }
    bool settle(double max = 30) { return LivingRig::settle(board, max, FRAME); }
    // Clicks through the window, so the event takes the same route as a finger's tap. The point is
    // in stage coordinates; screen_point maps it to the picture first, and the window is settled
    // before that.
    void tap(QPointF stage_point)
    {
        w->settle();
        QTest::mouseClick(w->window, Qt::LeftButton, {}, board->screen_point(stage_point).toPoint());
    }

private slots:
    void initTestCase() { TestLoop::init_test_env(); }
    // The board goes first, while its window still exists, then the window.
    void cleanup()
    {
        delete board.data();
        w.reset();
    }

    // Track indexes are the server's: 0 to 51 for the ring, shared by all seats, then lane cells
    // from 52, and 72 for home. Steps count from the seat's own start. Ring example: blue starts
    // at 13, so track 12 is (12 - 13 + 52) % 52 = 51. Lane example: 68 is 52 + (68 - 52) % 5 = 53,
    // and 99 gives 52 + 47 % 5 = 54.
    void steps_data()
    {
        QTest::addColumn<QString>("seat");
        QTest::addColumn<int>("track");
        QTest::addColumn<int>("step");
        QTest::newRow("yard") << "red" << -1 << -1;
        QTest::newRow("home") << "blue" << 72 << 57;
        QTest::newRow("first lane cell") << "green" << 52 << 52;
        QTest::newRow("lane wraps by five") << "yellow" << 68 << 53;
        QTest::newRow("blue starts at 13") << "blue" << 13 << 0;
        QTest::newRow("blue's last ring step") << "blue" << 12 << 51;
        QTest::newRow("red counts from 0") << "red" << 40 << 40;
        QTest::newRow("green from 39") << "green" << 0 << 13;
        QTest::newRow("a track of 99 is a lane cell") << "red" << 99 << 54;
    }
    void steps()
    {
        QFETCH(QString, seat);
        QFETCH(int, track);
        QFETCH(int, step);
        QCOMPARE(LudoLiving::_step_of(seat, track), step);
    }

    // The local seat takes the near left; the others follow clockwise; the plate is its own.
    void turning_data()
    {
        QTest::addColumn<QString>("local");
        QTest::addColumn<QStringList>("corners"); // seats at near left, far left, far right, near right
        QTest::newRow("green") << "green" << QStringList{"green", "red", "blue", "yellow"};
        QTest::newRow("red") << "red" << QStringList{"red", "blue", "yellow", "green"};
        QTest::newRow("blue") << "blue" << QStringList{"blue", "yellow", "green", "red"};
        QTest::newRow("yellow") << "yellow" << QStringList{"yellow", "green", "red", "blue"};
    }
    void turning()
    {
        QFETCH(QString, local);
        QFETCH(QStringList, corners);
        open(local);
        QCOMPARE(board->plate_seat(), local);
        QVERIFY(board->plate_source().endsWith("plate_" + local + ".png"));
        for (int k = 0; k < 4; ++k) {
            QCOMPARE(LudoLiving::seat_in_corner(local, LudoLiving::CLOCK[k]), corners[k]);
            QCOMPARE(board->corner_of(corners[k]), LudoLiving::CLOCK[k]);
        }
        // Each seat's server ring index lands on one board cell whatever the turning.
        for (const QString &seat : LudoLiving::SEATS)
            for (int t : {0, 5, 26, 51})
                QCOMPARE(board->_tile(seat, LudoLiving::_step_of(seat, t)), board->power_cell(t));
        // The far-left seat's last lane cell is painted over.
        QCOMPARE(board->far_tile(), 5 * int(LudoLiving::SEATS.indexOf(corners[1])) + 4);
        // 52 ring cells and four lanes of five cells. Lane cells are numbered five to a seat in
        // SEATS order, which the line above uses: a seat at index 1 ends its lane at 5 * 1 + 4 =
        // 9.
        QCOMPARE(board->cell_layer()->count(), 72);
    }
    // The capture is made before the board, since the warning comes while the board is being
    // opened.
    void unknown_local_seat_falls_back_to_yellow()
    {
        LogCapture log;
        open("purple");
        QCOMPARE(board->local_seat(), QString("yellow"));
        QCOMPARE(board->plate_seat(), QString("yellow"));
        QCOMPARE(seen(log, "no plate for local seat purple"), 1);
    }

    // The tables hold steps counted from each seat's start, not server track indexes, and a seat
    // that is left out has all four tokens in the yard. That is how a token is sent home in these
    // rows: its seat is missing from the second table. The whole list is compared, so the order of
    // the changes counts too.
    void inference_data()
    {
        QTest::addColumn<Steps>("from");
        QTest::addColumn<Steps>("to");
        QTest::addColumn<int>("power");
        QTest::addColumn<QList<LudoChange>>("expected");
        auto walk = [](Tok t, int a, int b, QList<Tok> victims = {}, bool boost = false) {
            LudoChange c;
            c.kind = LudoChange::WALK;
            c.tokens = {t};
            c.from = a;
            c.to = b;
            c.victims = victims;
            c.boost = boost;
            return c;
        };
        // n is the number of hops backwards, kept apart from the two ends because a walk back may
        // pass the start, where b is larger than a.
        auto back = [](Tok t, int a, int b, int n) {
            LudoChange c;
            c.kind = LudoChange::BACK;
            c.tokens = {t};
            c.from = a;
            c.to = b;
            c.hops = n;
            return c;
        };
        // The ends are given for a lone token that whirls because of its distance. Rows with a
        // power or several tokens expect -1 for both.
        auto whirl = [](QList<Tok> list, int a = -1, int b = -1) {
            LudoChange c;
            c.kind = LudoChange::WHIRL;
            c.tokens = list;
            c.from = a;
            c.to = b;
            return c;
        };
        auto knock = [](QList<Tok> list) {
            LudoChange c;
            c.kind = LudoChange::KNOCK;
            c.tokens = list;
            return c;
        };
        const Tok r0{"red", 0}, b1{"blue", 1}, g2{"green", 2};
        QTest::newRow("a walk") << Steps{{"red", {3, -1, -1, -1}}} << Steps{{"red", {8, -1, -1, -1}}} << 0
                                << QList<LudoChange>{walk(r0, 3, 8)};
        QTest::newRow("out of the yard") << Steps{} << Steps{{"red", {0, -1, -1, -1}}} << 0 << QList<LudoChange>{walk(r0, -1, 0)};
        QTest::newRow("past the corner into the lane")
            << Steps{{"red", {50, -1, -1, -1}}} << Steps{{"red", {53, -1, -1, -1}}} << 0 << QList<LudoChange>{walk(r0, 50, 53)};
        // Blue's step 20 is ring cell 33 and red's step 7 is ring cell 7, so the cells do not
        // meet. The victim is paired with the single walker because it went back to the yard, not
        // by comparing places.
        QTest::newRow("a capture is a walk that strikes")
            << Steps{{"red", {3, -1, -1, -1}}, {"blue", {-1, 20, -1, -1}}} << Steps{{"red", {7, -1, -1, -1}}}
            << 0 << QList<LudoChange>{walk(r0, 3, 7, {b1})};
        QTest::newRow("speed boost") << Steps{{"red", {3, -1, -1, -1}}} << Steps{{"red", {9, -1, -1, -1}}} << 8
                                     << QList<LudoChange>{walk(r0, 3, 9, {}, true)};
        // Read forwards this would be 46 steps. Backwards it is 6: 2 - 6 = -4, and -4 + 52 = 48.
        QTest::newRow("a walk back round the start")
            << Steps{{"red", {2, -1, -1, -1}}} << Steps{{"red", {48, -1, -1, -1}}} << 0 << QList<LudoChange>{back(r0, 2, 48, 6)};
        QTest::newRow("a walk back out of the lane")
            << Steps{{"red", {53, -1, -1, -1}}} << Steps{{"red", {49, -1, -1, -1}}} << 0 << QList<LudoChange>{back(r0, 53, 49, 4)};
        // Neither a walk nor a walk back: 13 steps forwards, or 39 backwards round the ring.
        QTest::newRow("thirteen forward whirls")
            << Steps{{"red", {3, -1, -1, -1}}} << Steps{{"red", {16, -1, -1, -1}}} << 0 << QList<LudoChange>{whirl({r0}, 3, 16)};
        // Two steps would be a plain walk with power 0, as in the first row; the power decides
        // here before the distance does.
        QTest::newRow("tornado whirls a short move")
            << Steps{{"red", {3, -1, -1, -1}}} << Steps{{"red", {5, -1, -1, -1}}} << 1 << QList<LudoChange>{whirl({r0})};
        QTest::newRow("swap whirls both")
            << Steps{{"red", {3, -1, -1, -1}}, {"green", {-1, -1, 30, -1}}}
            << Steps{{"red", {20, -1, -1, -1}}, {"green", {-1, -1, 15, -1}}} << 2 << QList<LudoChange>{whirl({r0, g2})};
        // Red goes 3 steps and green 4, each a fair walk alone. With two movers blue is not made a
        // victim of either, and its fall becomes a change of its own after the whirl.
        QTest::newRow("two states at once whirl together, the knocked knocked")
            << Steps{{"red", {3, -1, -1, -1}}, {"blue", {-1, 20, -1, -1}}, {"green", {-1, -1, 30, -1}}}
            << Steps{{"red", {6, -1, -1, -1}}, {"green", {-1, -1, 34, -1}}} << 0
            << QList<LudoChange>{whirl({r0, g2}), knock({b1})};
        QTest::newRow("knocked with no walker") << Steps{{"blue", {-1, 20, -1, -1}}} << Steps{} << 0 << QList<LudoChange>{knock({b1})};
    }
    void inference()
    {
        QFETCH(Steps, from);
        QFETCH(Steps, to);
        QFETCH(int, power);
        QFETCH(QList<LudoChange>, expected);
        QCOMPARE(LudoLiving::_infer(from, to, power), expected);
    }
    // The path leaves out the cell the token stands on and ends with the one it lands on, one
    // entry per hop. Below step 0 it goes on at 51; out of the lane, 52 is followed by 51 with no
    // jump.
    void walk_back_path()
    {
        QCOMPARE(LudoLiving::back_path(2, 6), (QList<int>{1, 0, 51, 50, 49, 48}));
        QCOMPARE(LudoLiving::back_path(53, 4), (QList<int>{52, 51, 50, 49}));
    }

    // Played through the queue: the hops and their cues, a capture's strike before the last
    // hop, the victim back in its yard, the places afterwards.
    void walk_into_the_lane_cues()
    {
        open("red");
        board->follow(state(3, {{"red", {50, -1, -1, -1}}}, false, {3}));
        QVERIFY(settle());
        // Showing the first state may have sent cues of its own; they are dropped so that the list
        // holds those of the walk.
        cues.clear();
        board->follow(state(3, {{"red", {53, -1, -1, -1}}}, true));
        QVERIFY(settle());
        QCOMPARE(board->positions().value("red"), (QList<int>{53, -1, -1, -1}));
        // 50 to 53 is three hops: the first two sound as steps, the last as the landing. The slice
        // starts at the move cue because other cues may come before it.
        const QStringList walk = cues.mid(cues.indexOf("move:red"), 4);
        QCOMPARE(walk, (QStringList{"move:red", "step:red", "step:red", "land:red"}));
        QCOMPARE(board->piece_node("red", 0)->tile(), board->_tile("red", 53));
    }
    void capture_sends_the_victim_home()
    {
        open("red");
        // Red on step 3, blue's token 1 on red's step 7 (ring 7 is blue's step 46).
        board->follow(state(3, {{"red", {3, -1, -1, -1}}, {"blue", {-1, 7, -1, -1}}}, false, {4}));
        QVERIFY(settle());
        QSignalSpy impacts(board.data(), &LivingBoard::impact);
        cues.clear();
        board->follow(state(2, {{"red", {7, -1, -1, -1}}}, true));
        QVERIFY(settle());
        QCOMPARE(impacts.size(), 1);
        // A missing hit gives -1 and fails the first condition. The last landing is taken, as the
        // strike has to come before the walker's final one.
        const int hit = int(cues.indexOf("hit:red")), land = int(cues.lastIndexOf("land:red"));
        QVERIFY2(hit > 0 && hit < land, qPrintable(cues.join(',')));
        QCOMPARE(board->positions().value("blue"), (QList<int>{-1, -1, -1, -1}));
        Actor *victim = board->piece_node("blue", 1);
        QCOMPARE(victim->tile(), -1);
        // Each token has its own place in the yard, so the victim is compared with the spot for
        // token 1, within one stage unit.
        QVERIFY(QLineF(victim->position(), board->_spot("blue", 1, -1).p).length() < 1);
        // The turn passed to blue.
        QCOMPARE(board->turn_index(), 1);
    }
    // Tokens on one cell are drawn smaller and side by side, the lower index on the left as red's
    // own player sees it.
    void two_tokens_share_a_cell()
    {
        open("red");
        board->follow(state(3, {{"red", {5, 5, -1, -1}}}));
        QVERIFY(settle());
        Actor *a = board->piece_node("red", 0), *b = board->piece_node("red", 1);
        QCOMPARE(a->share_k(), 0.82);
        QVERIFY(a->x() < b->x());
    }

    // Local choices: a mark for each non-winning option, a tap on the mark asks for that
    // move record unchanged; a token with two moves is focused first.
    void tap_on_a_mark_chooses_its_move()
    {
        open("red");
        // The extra field stands for whatever else the server puts in a move: the record must come
        // back whole, not rebuilt from the token and target.
        const QJsonObject m1{{"TokenIndex", 0}, {"ToTrackIndex", 9}, {"Extra", "kept"}};
        const QJsonObject m2{{"TokenIndex", 0}, {"ToTrackIndex", 11}};
        board->follow(state(3, {{"red", {5, -1, -1, -1}}}, false, {4, 6}, {{"0", QJsonArray{m1, m2}}}));
        QVERIFY(settle());
        QCOMPARE(board->phase_name(), LivingBoard::CHOOSE);
        QCOMPARE(board->options().size(), 2);
        QCOMPARE(board->marks_layer()->quads().size(), 2);
        QSignalSpy wants(board.data(), &LivingBoard::wants);
        // Red starts at ring cell 0, so its track index 9 is also its step 9, which _spot takes.
        tap(board->_spot("red", 0, 9).p);
        QCOMPARE(wants.size(), 1);
        QCOMPARE(wants[0][0].toString(), QString("move"));
        QCOMPARE(wants[0][1].toJsonObject(), m1);
    }
    // Three marks in all: two for token 0, one for token 1. A tap on token 0 cannot tell which
    // move is meant, so it sends no wish but narrows the marks to its own two. A second tap widens
    // them to three again.
    void two_moves_focus_first()
    {
        open("red");
        const QJsonObject m1{{"TokenIndex", 0}, {"ToTrackIndex", 9}}, m2{{"TokenIndex", 0}, {"ToTrackIndex", 11}};
        const QJsonObject m3{{"TokenIndex", 1}, {"ToTrackIndex", 30}};
        board->follow(state(3, {{"red", {5, 26, -1, -1}}}, false, {4, 6}, {{"0", QJsonArray{m1, m2}}, {"1", QJsonArray{m3}}}));
        QVERIFY(settle());
        QSignalSpy wants(board.data(), &LivingBoard::wants);
        Actor *a = board->piece_node("red", 0);
        tap(a->hit_rect().center());
        QCOMPARE(wants.size(), 0);
        QCOMPARE(board->focus(), 0);
        QCOMPARE(board->marks_layer()->quads().size(), 2);
        QVERIFY(!board->piece_node("red", 1)->selectable());
        tap(a->hit_rect().center());
        QCOMPARE(board->focus(), -1);
        QCOMPARE(board->marks_layer()->quads().size(), 3);
        // While one token is focused, a tap on another offered token still takes its move.
        tap(a->hit_rect().center());
        QCOMPARE(board->focus(), 0);
        QSignalSpy no_move(board.data(), &LivingBoard::no_move);
        // Token 1 is not selectable while token 0 has the focus, yet it still holds a move. It
        // must not be taken for a token that cannot go, and having a single move it is sent at
        // once.
        tap(board->piece_node("red", 1)->hit_rect().center());
        QCOMPARE(no_move.size(), 0);
        QCOMPARE(wants.size(), 1);
        QCOMPARE(wants[0][1].toJsonObject(), m3);
    }
    void winning_option_lights_the_cup()
    {
        open("red");
        // Track 55 is step 55, and the die of 2 brings it to 57, which the server writes as 72.
        // Such a move gets no mark on a cell; the cup and the token itself show it.
        const QJsonObject win{{"TokenIndex", 3}, {"ToTrackIndex", 72}};
        board->follow(state(3, {{"red", {72, 72, 72, 55}}}, false, {2}, {{"3", QJsonArray{win}}}));
        QVERIFY(settle());
        QVERIFY(board->cup_lit());
        QVERIFY(board->piece_node("red", 3)->prize());
        QCOMPARE(board->marks_layer()->quads().size(), 0);
    }
    // Token 1 has no entry in the moves. The signal carries its index, so the listener can tell
    // which token was refused.
    void own_token_without_a_move_says_so()
    {
        open("red");
        const QJsonObject m{{"TokenIndex", 0}, {"ToTrackIndex", 9}};
        board->follow(state(3, {{"red", {5, 30, -1, -1}}}, false, {4}, {{"0", QJsonArray{m}}}));
        QVERIFY(settle());
        QSignalSpy none(board.data(), &LivingBoard::no_move);
        tap(board->piece_node("red", 1)->hit_rect().center());
        QCOMPARE(none.size(), 1);
        QCOMPARE(none[0][0].toInt(), 1);
    }
    void dice_rect_gives_way_to_a_home_row()
    {
        open("yellow");
        board->follow(state(1, {}));
        QVERIFY(settle());
        // Screen pixels per stage unit, measured from a box 100 units wide. Dividing by it lets
        // the size be checked in stage units whatever the window's scale.
        const double k = board->screen_box({QPointF(0, 0), QPointF(100, 100)}).width() / 100;
        QRectF r = board->dice_rect(2);
        QVERIFY2(std::abs(r.width() / k - 268) < 1 && std::abs(r.height() / k - 150) < 1,
                 qPrintable(QString("%1 x %2 at %3").arg(r.width() / k).arg(r.height() / k).arg(k)));
        // Red sits at the far right (yellow local): a red token on step 50 brings red's home
        // row into play; the box keeps above the near edge's limit.
        board->follow(state(1, {{"red", {50, -1, -1, -1}}}));
        QVERIFY(settle());
        r = board->dice_rect(2);
        // The limit is a stage height, 774 - 76 = 698, turned into pixels through the bottom of a
        // box. Half a pixel is allowed for rounding.
        const QRectF screen_row = board->screen_box({QPointF(0, 0), QPointF(1, 774 - 76)});
        QVERIFY(r.bottom() <= screen_row.bottom() + 0.5);
        // Red's home places (the centre's triangle red's lane comes in by) stay clear of it.
        for (const QJsonValue &v : board->board_data().value("home_slots").toObject().value("red").toArray()) {
            const QJsonArray p = v.toObject().value("p").toArray();
            const QPointF foot = board->screen_point(QPointF(p.at(0).toDouble(), p.at(1).toDouble()));
            QVERIFY2(!r.contains(foot), qPrintable(QString("%1,%2 in %3,%4 %5x%6").arg(foot.x()).arg(foot.y()).arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())));
        }
    }

    // Bad states: the defaults, a log line, no crash.
    void bad_states()
    {
        // The capture starts after the board is open, so the counts below come from the bad states
        // alone.
        open("red");
        LogCapture log;
        QJsonObject s = state(7, {{"red", {99, -1, -1, -1}}, {"blue", {-1, -1, -1, -1}}});
        QJsonObject b = s.value("BoardState").toObject();
        QJsonObject green = b.value("GreenPlayer").toObject();
        // The first entry for a token wins: track 10 is green's step (10 - 39 + 52) % 52 = 23, and
        // the later 30 is ignored. Index 9 is outside 0 to 3. The other tokens stay in the yard.
        green.insert("Tokens", QJsonArray{QJsonObject{{"TokenIndex", 2}, {"TrackIndex", 10}},
                                          QJsonObject{{"TokenIndex", 2}, {"TrackIndex", 30}},
                                          QJsonObject{{"TokenIndex", 9}, {"TrackIndex", 3}}, QJsonObject{{"TokenIndex", "x"}}});
        b.insert("GreenPlayer", green);
        b.insert("PurplePlayer", QJsonObject{{"PlayerId", "p5"}});
        b.insert("LastPowerEvent", QJsonObject{{"Power", 6}, {"Victim", 9}, {"Attacker", 9}});
        s.insert("BoardState", b);
        board->follow(s);
        QVERIFY(settle());
        // Turn 7 names no seat: before any state the local seat's colour (red is 3) is taken.
        QCOMPARE(board->turn_index(), 0);
        // 99 is past every real lane cell but is folded into the lane as in steps(): 52 + 47 % 5 =
        // 54.
        QCOMPARE(board->positions().value("red").value(0), 54);
        QCOMPARE(board->positions().value("green"), (QList<int>{-1, -1, LudoLiving::_step_of("green", 10), -1}));
        QVERIFY(seen(log, "ludo living: token 2 of green listed twice") == 1);
        QVERIFY(seen(log, "ludo living: token 9 of green dropped") == 1);
        // A power event naming no seat takes the turn's seat.
        QJsonObject next = s;
        b.insert("LastPowerEvent", QJsonObject{{"Power", 6}, {"Victim", 9}, {"Attacker", 9}, {"Outcome", 0}});
        b.insert("CurrentTurnColor", 2);
        // Red now lists a single token. A short list has to be taken as well as a full one.
        b.insert("RedPlayer", QJsonObject{{"PlayerId", "p_red"}, {"Tokens", QJsonArray{QJsonObject{{"TokenIndex", 0}, {"TrackIndex", -1}}}}});
        b.insert("LastPowerEvent", QJsonObject{{"Power", 6}, {"Victim", 9}, {"Attacker", 8}, {"Outcome", 0}});
        next.insert("BoardState", b);
        board->follow(next);
        QVERIFY(settle());
        // Both states carry a colour 9 and the capture spans them, so this asks for at least one
        // line, not exactly one.
        QVERIFY(seen(log, "ludo living: a power event names colour 9") >= 1);
        // Colour 2 is blue, so the board goes on from the bad turn as soon as a valid one arrives.
        QCOMPARE(board->turn_index(), 1);
    }
};

QTEST_MAIN(TestLudoLiving)
#include "test_ludo_living.moc"
