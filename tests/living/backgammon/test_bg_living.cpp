#include "bg_living_states.h"
#include "core/frame_ticker.h"
#include "living/backgammon/bg_living.h"
#include "living/backgammon/living_checker.h"
#include "living/backgammon/living_die.h"
#include "living/arenas.h"
#include "living/board_moth.h"
#include "living/board_marks.h"
#include "../living_rig.h"
#include "support/log_capture.h"
#include "support/test_loop.h"
#include "support/window_fixture.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Torva_UiPlugin)
Q_IMPORT_QML_PLUGIN(Torva_LivingPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Living_BackgammonPlugin)

// The living backgammon board in an offscreen window on stepped time with the built art,
// fed server states as the living controller feeds them: the changes it animates, the
// snap, the refusal, the orientation, the taps and the geometry the controllers read.

using namespace bg_states;

namespace {

constexpr double FRAME = 1.0 / 60;

const QByteArray SCENE = R"(import QtQuick
import Torva.Living.Backgammon
BgLivingBoard { }
)";

int pile_size(BgLiving *b, int k)
{
    return int(b->pile(k).size());
}

} // namespace

class TestBgLiving : public QObject
{
    Q_OBJECT
    std::unique_ptr<WindowFixture> w;
    std::unique_ptr<LivingRig::Pack> pack;
    QPointer<BgLiving> board;

    void open(QSize size = QSize(1280, 720), bool external = true)
    {
        w = std::make_unique<WindowFixture>(size.width(), size.height());
        board = LivingRig::make_board<BgLiving>(*w, SCENE);
        QVERIFY(board);
        board->set_external_dice(external);
        board->setSize(QSizeF(size));
        QVERIFY(board->is_ready());
        w->settle();
    }
    bool settle(double max = 20) { return LivingRig::settle(board, max, FRAME); }
    void play(const QJsonObject &first, const QJsonObject &next) { QVERIFY(LivingRig::play(board, first, next, 20)); }
    QPointF centre_of(int slot) const
    {
        return board->screen_of(board->_zone(slot).boundingRect().center());
    }
    void tap(int slot) const
    {
        QTest::mouseClick(w->window, Qt::LeftButton, {}, centre_of(slot).toPoint());
    }

private slots:
    void initTestCase() { TestLoop::init_test_env(); }
    void cleanup()
    {
        delete board.data();
        pack.reset();
        w.reset();
    }

    // Before any state the opening position stands; the first state is a jump.
    void opening_then_first_state()
    {
        open();
        QCOMPARE(board->position(), BgSteps::start());
        QCOMPARE(pile_size(board, 11), 5);
        QVERIFY(board->homography_ok());
        const int built = board->rebuilds();
        board->follow(state(pos({{0, 15}, {23, -15}})));
        QVERIFY(settle());
        QCOMPARE(board->rebuilds(), built + 1);
        QCOMPARE(pile_size(board, 0), 15);
        QCOMPARE(board->pile(23).first()->kind, BgLiving::DARK);
    }

    // Each change explained by an offered move is played leg by leg on the piles.
    void changes_data()
    {
        QTest::addColumn<Pairs>("from");
        QTest::addColumn<QJsonObject>("m");
        QTest::addColumn<Pairs>("to");
        QTest::addColumn<QString>("cue");
        QTest::addColumn<int>("startles"); // of the lantern's moth: one per hit
        QTest::newRow("a plain move") << Pairs{{0, 2}, {23, -2}} << move(0, 3, 3)
                                      << Pairs{{0, 1}, {3, 1}, {23, -2}} << "land" << 0;
        QTest::newRow("a hit") << Pairs{{0, 2}, {3, -1}, {23, -1}} << move(0, 3, 3, true)
                               << Pairs{{0, 1}, {3, 1}, {23, -1}, {25, 1}} << "hit" << 1;
        QTest::newRow("an entry from the bar") << Pairs{{24, 1}, {23, -2}} << move(-30, 2, 3)
                                               << Pairs{{2, 1}, {23, -2}} << "land" << 0;
        QTest::newRow("a bear-off") << Pairs{{22, 2}, {26, 13}, {0, -15}} << move(22, 30, 2)
                                    << Pairs{{22, 1}, {26, 14}, {0, -15}} << "home" << 0;
        QTest::newRow("two legs") << Pairs{{2, 1}, {7, -1}, {23, -1}}
                                  << move(2, 11, 0, false, QJsonArray{move(2, 7, 5, true), move(7, 11, 4)})
                                  << Pairs{{11, 1}, {23, -1}, {25, 1}} << "land" << 1;
    }
    void changes()
    {
        QFETCH(Pairs, from);
        QFETCH(QJsonObject, m);
        QFETCH(Pairs, to);
        QFETCH(QString, cue);
        QFETCH(int, startles);
        open();
        QSignalSpy cues(board.data(), &LivingBoard::cue);
        QVERIFY(board->moth());
        QSignalSpy startled(board->moth(), &BoardMoth::startled);
        const int before = board->rebuilds();
        play(state(pos(from), LIGHT_ID, {5, 4}, offer({m})), state(pos(to), LIGHT_ID, {}, {}));
        QCOMPARE(board->rebuilds(), before + 1); // the jump only: the change is animated, not snapped
        QCOMPARE(board->position(), pos(to));
        for (int k = 0; k < BgSteps::SLOTS; ++k)
            QCOMPARE(pile_size(board, k), std::abs(pos(to)[k]));
        QStringList heard;
        for (const auto &c : cues)
            heard << c.first().toString();
        QVERIFY2(heard.contains(cue), qPrintable(heard.join(',')));
        QCOMPARE(startled.count(), startles);
        // Every checker rests on its place.
        for (int k = 0; k < BgSteps::SLOTS; ++k) {
            const auto pile = board->pile(k);
            for (int i = 0; i < pile.size(); ++i)
                QVERIFY(QLineF(pile[i]->slot.p, board->_slot(k, i, int(pile.size())).p).length() < 0.6);
        }
    }

    // A hit's victim knocks to the bar while the hitter hops higher than a plain landing.
    void hit_in_flight()
    {
        open();
        board->follow(state(pos({{0, 2}, {3, -1}, {23, -1}}), LIGHT_ID, {3, 1}, offer({move(0, 3, 3, true)})), true);
        QVERIFY(settle());
        QPointer<LivingChecker> victim = board->pile(3).last();
        board->follow(state(pos({{0, 1}, {3, 1}, {23, -1}, {25, 1}}), LIGHT_ID, {1}, {}));
        double highest = 0;
        bool victim_on_bar = false;
        TestLoop::step_until([&] {
            if (board->pile(3).size() == 1 && board->pile(3).last())
                highest = std::max(highest, board->pile(3).last()->z);
            victim_on_bar = victim_on_bar || board->pile(25).contains(victim);
            return board->is_settled();
        }, 10, FRAME);
        QVERIFY(victim_on_bar);
        QVERIFY2(highest > 150, qPrintable(QString::number(highest)));
        QVERIFY(board->lamp() > 1.0);
    }

    // The near seat's last checker off: the win is celebrated and the moth flies up from
    // the lantern; the far seat's win is not celebrated here.
    void a_win_startles_the_moth_data()
    {
        QTest::addColumn<QString>("near");
        QTest::addColumn<int>("startles");
        QTest::newRow("the near seat wins") << "light" << 1;
        QTest::newRow("the far seat wins") << "dark" << 0;
    }
    void a_win_startles_the_moth()
    {
        QFETCH(QString, near);
        QFETCH(int, startles);
        open();
        board->set_near(near);
        QSignalSpy cues(board.data(), &LivingBoard::cue);
        QSignalSpy startled(board->moth(), &BoardMoth::startled);
        play(state(pos({{22, 1}, {26, 14}, {0, -15}}), LIGHT_ID, {5, 2}, offer({move(22, 30, 2)})),
             state(pos({{26, 15}, {0, -15}}), LIGHT_ID, {}, {}));
        int wins = 0;
        for (const auto &c : cues)
            wins += c.first().toString() == LivingBoard::CUE_WIN;
        QCOMPARE(wins, startles);
        QCOMPARE(startled.count(), startles);
    }

    // The lantern's moth hangs at the lantern; a hit flares the lantern and stirs the air,
    // which the plate is fed every frame, and both settle back to rest.
    void lantern_and_air()
    {
        open();
        BoardMoth *moth = board->moth();
        QVERIFY(moth);
        QCOMPARE(moth->parentItem(), board->fx_layer());
        const QJsonArray lantern = board->board_data().value(QLatin1String("lantern")).toArray();
        QCOMPARE(moth->position(), QPointF(lantern.at(0).toDouble(), lantern.at(1).toDouble()));
        QCOMPARE(board->plate()->lamp(), 1.0);
        QCOMPARE(board->plate()->wind(), 1.0);
        board->follow(state(pos({{0, 2}, {3, -1}, {23, -1}}), LIGHT_ID, {3, 1}, offer({move(0, 3, 3, true)})), true);
        QVERIFY(settle());
        board->follow(state(pos({{0, 1}, {3, 1}, {23, -1}, {25, 1}}), LIGHT_ID, {1}, {}));
        QVERIFY(TestLoop::step_until([&] { return board->plate()->lamp() > 3.5; }, 10, FRAME));
        TestLoop::step(FRAME, FRAME);
        QCOMPARE(board->plate()->lamp(), board->lamp());
        QCOMPARE(board->plate()->wind(), 1 + 2.2 * board->draught() * board->draught());
        QVERIFY(board->plate()->wind() > 2.5);
        QVERIFY(settle());
        TestLoop::step(5, FRAME);
        QVERIFY(std::abs(board->plate()->lamp() - 1.0) < 0.01);
        QCOMPARE(board->plate()->wind(), 1.0);
    }

    // An undo walks the checker back, and a checker it had hit returns from the bar.
    void undo_walks_back()
    {
        open();
        const QJsonObject before = state(pos({{0, 2}, {3, -1}, {23, -1}}), LIGHT_ID, {3, 1}, offer({move(0, 3, 3, true)}));
        const QJsonObject after = state(pos({{0, 1}, {3, 1}, {23, -1}, {25, 1}}), LIGHT_ID, {1}, offer({move(0, 1, 1)}), 0, 1);
        play(before, after);
        const int built = board->rebuilds();
        board->follow(before);
        QVERIFY(settle());
        QCOMPARE(board->rebuilds(), built);
        QCOMPARE(pile_size(board, 0), 2);
        QCOMPARE(pile_size(board, 3), 1);
        QCOMPARE(board->pile(3).first()->kind, BgLiving::DARK);
        QCOMPARE(pile_size(board, 25), 0);
    }

    // A whole turn in one state, which no offered move explains, snaps at once.
    void unexplained_change_snaps()
    {
        open();
        const int built = board->rebuilds();
        play(state(BgSteps::start(), DARK_ID, {6, 5}, offer({move(23, 17, 6)})),
             state(pos({{0, 2}, {11, 5}, {16, 3}, {18, 5}, {12, -5}, {7, -3}, {5, -5}, {17, -1}, {12, -6}}), LIGHT_ID));
        QCOMPARE(board->rebuilds(), built + 2);
    }

    // Dice gone, nothing moved and nothing offered: the refusal.
    void refusal()
    {
        open();
        QSignalSpy cues(board.data(), &LivingBoard::cue);
        board->follow(state(BgSteps::start(), LIGHT_ID, {6, 6}, {}), true);
        QVERIFY(settle());
        board->follow(state(BgSteps::start(), DARK_ID, {}, {}));
        TestLoop::step(0.05, FRAME);
        QVERIFY(board->lamp() < 0);
        QVERIFY(settle());
        bool refused = false;
        for (const auto &c : cues)
            refused = refused || c.first().toString() == LivingBoard::CUE_REFUSE;
        QVERIFY(refused);
    }

    void orientation()
    {
        open();
        board->set_near(BgLiving::LIGHT);
        QCOMPARE(board->drawn(0), 23);
        QCOMPARE(board->drawn(24), 25);
        QCOMPARE(board->drawn(26), 27);
        board->set_near(BgLiving::DARK);
        QCOMPARE(board->drawn(0), 0);
        QCOMPARE(board->drawn(26), 26);
        LogCapture log;
        board->set_near(QStringLiteral("red"));
        QCOMPARE(board->near_seat(), BgLiving::DARK);
        QCOMPARE(log.matching("bg living: no seat").size(), 1);
    }

    // Tap an origin, then a target: the offered move leaves unchanged.
    void pick_a_move()
    {
        open();
        board->set_near(BgLiving::LIGHT);
        const QJsonObject plain = move(0, 3, 3), hit = move(0, 5, 5, true);
        board->follow(state(pos({{0, 2}, {5, -1}, {16, 1}, {23, -1}}), LIGHT_ID, {3, 5}, offer({plain, hit})), true);
        QVERIFY(settle());
        QCOMPARE(board->phase_name(), LivingBoard::CHOOSE);
        QSignalSpy wants(board.data(), &LivingBoard::wants);
        QSignalSpy no_move(board.data(), &LivingBoard::no_move);
        tap(16); // own checker, nothing offered from there
        QCOMPARE(no_move.size(), 1);
        QCOMPARE(no_move.first().first().toInt(), 16);
        QCOMPARE(board->selection(), -1);
        tap(0);
        QCOMPARE(board->selection(), 0);
        QCOMPARE(board->ghost_count(), 2);
        QCOMPARE(board->marks_layer()->quads().size(), 2);
        tap(0); // a second tap lets go
        QCOMPARE(board->selection(), -1);
        QCOMPARE(board->ghost_count(), 0);
        tap(0);
        tap(9); // no move there keeps the selection
        QCOMPARE(board->selection(), 0);
        tap(5);
        QCOMPARE(wants.size(), 1);
        QCOMPARE(wants.first().at(0).toString(), LivingBoard::WANT_MOVE);
        QCOMPARE(wants.first().at(1).toJsonObject(), hit);
        QVERIFY(board->is_locked());
        QCOMPARE(board->ghost_count(), 0);
    }

    // While every move starts on the bar, the bar is chosen and stays chosen.
    void bar_first()
    {
        open();
        board->set_near(BgLiving::LIGHT);
        board->follow(state(pos({{24, 1}, {10, 1}, {23, -1}}), LIGHT_ID, {3, 5}, offer({move(-30, 2, 3), move(-30, 4, 5)})), true);
        QVERIFY(settle());
        QCOMPARE(board->selection(), 24);
        tap(10);
        QCOMPARE(board->selection(), 24);
        tap(24);
        QCOMPARE(board->selection(), 24);
    }

    // A spectator's board and the other seat's turn take no taps.
    void no_input_for_others()
    {
        open();
        board->set_near(BgLiving::LIGHT);
        board->follow(state(BgSteps::start(), DARK_ID, {3, 5}, offer({move(23, 20, 3)})), true);
        QVERIFY(settle());
        QCOMPARE(board->phase_name(), LivingBoard::IDLE);
        board->set_input_enabled(false);
        board->follow(state(BgSteps::start(), LIGHT_ID, {3, 5}, offer({move(0, 3, 3)})), true);
        QVERIFY(settle());
        QSignalSpy wants(board.data(), &LivingBoard::wants);
        tap(0);
        tap(3);
        QCOMPARE(board->selection(), -1);
        QCOMPARE(wants.size(), 0);
    }

    // The dice area of a board with short piles spans 400 to 640 board units at most.
    void dice_area()
    {
        open();
        board->follow(state(pos({{0, 1}, {23, -1}})), true);
        QVERIFY(settle());
        const QRectF one = board->dice_rect(1, BgLiving::DARK), two = board->dice_rect(2, BgLiving::DARK);
        QVERIFY(one.width() > 0);
        QVERIFY(two.width() > one.width());
        const QRectF expect = QRectF(board->spot(0, 400), board->spot(0, 640)).normalized();
        QVERIFY(std::abs(two.top() - expect.top()) < 40);
        QVERIFY(board->board_rect().contains(two));
        // The far half's area lies on the other side of the bar.
        const QRectF far = board->dice_rect(2, BgLiving::LIGHT);
        QVERIFY((far.center().x() < board->spot(1040, 520).x()) != (two.center().x() < board->spot(1040, 520).x()));
    }

    // Without the match's thrown dice the board throws its own: a tap on them asks for the
    // roll, the roll tumbles onto the roller's half, a spent die dims.
    void own_dice()
    {
        open(QSize(1280, 720), false);
        QCOMPARE(board->own_dice().size(), 2);
        board->set_near(BgLiving::LIGHT);
        board->follow(state(BgSteps::start(), LIGHT_ID), true);
        QVERIFY(settle());
        QCOMPARE(board->phase_name(), LivingBoard::ROLL);
        const QList<LivingDie *> dice = board->own_dice();
        QVERIFY(dice[0]->waiting && dice[1]->waiting);
        QSignalSpy wants(board.data(), &LivingBoard::wants);
        const QPointF mid = board->screen_of((dice[0]->center() + dice[1]->center()) / 2);
        QTest::mouseClick(w->window, Qt::LeftButton, {}, mid.toPoint());
        QCOMPARE(wants.size(), 1);
        QCOMPARE(wants.first().first().toString(), LivingBoard::WANT_ROLL);
        board->follow(state(BgSteps::start(), LIGHT_ID, {6, 5}, offer({move(0, 6, 6), move(0, 5, 5)})));
        QVERIFY(settle());
        QCOMPARE(QSet<int>({dice[0]->value, dice[1]->value}), QSet<int>({6, 5}));
        QVERIFY(!dice[0]->spent && !dice[1]->spent);
        // Both lie in the roller's (near) half.
        const double split = board->screen_of(board->_bp(1040, 520)).x();
        QVERIFY(board->screen_of(dice[0]->center()).x() > split);
        board->follow(state(pos({{0, 1}, {6, 1}, {11, 5}, {16, 3}, {18, 5}, {23, -2}, {12, -5}, {7, -3}, {5, -5}}), LIGHT_ID, {5},
                            offer({move(0, 5, 5)}), 0, 1));
        QVERIFY(settle());
        LivingDie *six = dice[0]->value == 6 ? dice[0] : dice[1];
        LivingDie *five = six == dice[0] ? dice[1] : dice[0];
        QVERIFY(six->spent);
        QVERIFY(!five->spent);
        // With the match's thrown dice the board's own are gone.
        board->set_external_dice(true);
        QCOMPARE(board->own_dice().size(), 0);
    }

    // A board.json with a singular map: the identity, a log line, a board that still works.
    void singular_homography()
    {
        pack = std::make_unique<LivingRig::Pack>();
        QFile f(QStringLiteral(":/") + BgLiving::DIR + "board.json");
        QVERIFY(f.open(QIODevice::ReadOnly));
        QJsonObject b = QJsonDocument::fromJson(f.readAll()).object();
        b["H"] = QJsonArray{QJsonArray{1, 2, 3}, QJsonArray{2, 4, 6}, QJsonArray{0, 0, 1}};
        pack->put(BgLiving::DIR + "board.json", QJsonDocument(b).toJson());
        LogCapture log;
        open();
        QVERIFY(!board->homography_ok());
        QVERIFY(!log.matching("living board: a projection").isEmpty());
        board->follow(state(BgSteps::start(), LIGHT_ID, {3, 1}, offer({move(0, 3, 3)})), true);
        QVERIFY(settle());
        QCOMPARE(board->position(), BgSteps::start());
    }

    // A leg from an empty point cannot be animated: the board snaps to the server's position.
    void move_from_empty_point()
    {
        open();
        const QList<int> from = pos({{0, 1}, {23, -1}});
        board->follow(state(from, LIGHT_ID, {3, 1}, offer({move(5, 8, 3)})), true);
        QVERIFY(settle());
        const QList<int> target = BgSteps::apply(from, 1, BgLiving::_move_of(move(5, 8, 3)));
        LogCapture log;
        board->follow(state(target, LIGHT_ID));
        QVERIFY(settle());
        QCOMPARE(board->position(), target);
        QCOMPARE(pile_size(board, 8), 1);
        QCOMPARE(pile_size(board, 5), 1);
        QVERIFY(!log.matching("bg living: a leg from").isEmpty());
    }
};

QTEST_MAIN(TestBgLiving)
#include "test_bg_living.moc"
