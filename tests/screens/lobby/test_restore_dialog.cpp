/*
 * Opens the dialog in the fixture's window with a hand-written prompt and reads back what its
 * named items show. Two counters stand behind the join and resign callbacks, so a test can tell
 * which choice ran and how often. The fixture is built once and reset before each test row,
 * together with the counters. Stake rows skip the window, because the stake is worked out by a
 * static function from the prompt alone.
 */
#include "screens/lobby/restore_game_dialog.h"
#include "screens/screen_checks.h"
#include "shared/ui/callable.h"
#include "shared/ui/navigation/back_navigation.h"

#include <QTest>

using namespace ScreenChecks;

// The restore-game dialog as the dialog manager opens it over the app's window: the stake
// a prompt names, the labels it fills, the one choice and the back key that leaves it open.
class TestRestoreDialog : public QObject
{
    Q_OBJECT
    std::unique_ptr<ScreenFixture> fx;
    int joins = 0;
    int resigns = 0;

    // Gives null when the manager returned nothing or an item of another type, so callers check
    // the result first. The callbacks only count. Two frames run before the dialog is handed on,
    // so tests read it after it has been drawn.
    RestoreGameDialog *open(const QJsonObject &prompt)
    {
        QQuickItem *d = DialogManager::Instance()->show_restore_game(
            prompt.toVariantMap(), Callable::of([this] { ++joins; }), Callable::of([this] { ++resigns; }));
        fx->frames(2);
        return qobject_cast<RestoreGameDialog *>(d);
    }
    // A full prompt that tests use whole or change in one place. Neither player id is that of a
    // signed-in account, and the scores differ (3 and 1) so that swapped seats show up.
    static QJsonObject prompt()
    {
        return QJsonObject{{"GameId", "g1"},
                           {"GameType", "Backgammon"},
                           {"OpponentName", "نیما"},
                           {"OpponentLevel", 7},
                           {"Player1Id", "p1"},
                           {"Player2Id", "p2"},
                           {"Player1Score", 3},
                           {"Player2Score", 1},
                           {"WinReward", QJsonObject{{"Coins", 12500}, {"Cups", 30}}},
                           {"LoseReward", QJsonObject{{"Coins", -12500}, {"Cups", -15}}},
                           {"TurnTimeRemaining", 25}};
    }

private slots:
    void initTestCase()
    {
        TestLoop::init_test_env();
        fx = std::make_unique<ScreenFixture>();
    }
    // Qt Test calls this before every data row too, so the counters start at 0 for each one.
    void init()
    {
        fx->reset();
        joins = resigns = 0;
    }
    // This destroys the fixture itself through the smart pointer, while fx->reset() in init()
    // keeps it and only resets its state.
    void cleanupTestCase() { fx.reset(); }

    void the_stake_of_a_prompt_data()
    {
        QTest::addColumn<QJsonObject>("prompt");
        QTest::addColumn<QJsonObject>("stake");
        // Arguments run win coins, lose coins, win cups, lose cups. Losses are expected as
        // magnitudes: a prompt with Coins -12500 gives lose_coins 12500.
        auto stake = [](int wc, int lc, int wu, int lu, bool coins) {
            return QJsonObject{{"win_coins", wc}, {"lose_coins", lc}, {"win_cups", wu}, {"lose_cups", lu}, {"has_coins", coins}};
        };
        QTest::newRow("both rewards") << QJsonObject{{"WinReward", QJsonObject{{"Coins", 12500}, {"Cups", 30}}},
                                                     {"LoseReward", QJsonObject{{"Coins", -12500}, {"Cups", -15}}}}
                                      << stake(12500, 12500, 30, 15, true);
        // With no reward records the cups come from the prompt's top level: CupsAtStake 20 is the
        // win, MmrAtStake 18 the loss.
        QTest::newRow("cups at stake only") << QJsonObject{{"CupsAtStake", 20}, {"MmrAtStake", 18}} << stake(0, 0, 20, 18, false);
        QTest::newRow("negative cups at stake") << QJsonObject{{"CupsAtStake", -20}, {"MmrAtStake", -18}}
                                                << stake(0, 0, 20, 18, false);
        // A win record that holds cups beats the top level, so the result is 5 and not 99. The
        // loss has neither a record nor MmrAtStake and stays 0.
        QTest::newRow("a win of no coins") << QJsonObject{{"WinReward", QJsonObject{{"Coins", 0}, {"Cups", 5}}}, {"CupsAtStake", 99}}
                                           << stake(0, 0, 5, 0, false);
        // One side with coins is enough for has_coins: winning gives 0, losing costs 300.
        QTest::newRow("a lose record only") << QJsonObject{{"LoseReward", QJsonObject{{"Coins", -300}}}} << stake(0, 300, 0, 0, true);
        // A reward that is not an object counts as absent, so the cups fall back to CupsAtStake,
        // 4.
        QTest::newRow("rewards that are not records") << QJsonObject{{"WinReward", 5}, {"LoseReward", "x"}, {"CupsAtStake", 4}}
                                                      << stake(0, 0, 4, 0, false);
        // Text is not converted, not even the numeric "7", which gives 0 cups.
        QTest::newRow("texts where numbers go") << QJsonObject{{"WinReward", QJsonObject{{"Coins", "x"}, {"Cups", "7"}}}}
                                                << stake(0, 0, 0, 0, false);
        QTest::newRow("empty") << QJsonObject{} << stake(0, 0, 0, 0, false);
    }
    void the_stake_of_a_prompt()
    {
        QFETCH(QJsonObject, prompt);
        QFETCH(QJsonObject, stake);
        // The whole object is compared, so a missing or an extra key fails as well as a wrong
        // number.
        QCOMPARE(RestoreGameDialog::stake_of(prompt), stake);
    }

    void a_prompt_fills_the_dialog()
    {
        RestoreGameDialog *d = open(prompt());
        QVERIFY(d);
        QCOMPARE(text(*fx, "GameTypeLabel"), QStringLiteral("تخته نرد"));
        QCOMPARE(text(*fx, "OpponentNameLabel"), QStringLiteral("نیما"));
        QCOMPARE(text(*fx, "OpponentLevelLabel"), QStringLiteral("سطح 7"));
        QCOMPARE(text(*fx, "MyLevelLabel"), QStringLiteral("سطح 1")); // level 0 shows 1
        QVERIFY(shown(*fx, "CoinChip"));
        // The stake holds bare magnitudes; the sign and the thousands separator are added for the
        // label, 12500 becoming +12,500 and -12,500.
        QCOMPARE(text(*fx, "CoinWinLabel"), QStringLiteral("+12,500"));
        QCOMPARE(text(*fx, "CoinLoseLabel"), QStringLiteral("-12,500"));
        QCOMPARE(text(*fx, "CupsWinLabel"), QStringLiteral("+30"));
        QCOMPARE(text(*fx, "CupsLoseLabel"), QStringLiteral("-15"));
        QVERIFY(shown(*fx, "TimerChip"));
        QCOMPARE(text(*fx, "TimerLabel"), QStringLiteral("25s"));
        // A label that ticked would read 22s after these three seconds.
        fx->step(3.0);
        QCOMPARE(text(*fx, "TimerLabel"), QStringLiteral("25s")); // written once
        fx->shot(QStringLiteral("restore_dialog.png"));
    }

    void an_empty_prompt_hides_the_chips_and_names_the_opponent()
    {
        // Only cups are given, so the coin labels read a plain 0 without a sign, a general word
        // replaces the missing name, and no turn time means no timer.
        QVERIFY(open(QJsonObject{{"CupsAtStake", 20}, {"MmrAtStake", 18}}));
        QCOMPARE(text(*fx, "OpponentNameLabel"), QStringLiteral("حریف"));
        QVERIFY(!shown(*fx, "CoinChip"));
        QCOMPARE(text(*fx, "CoinWinLabel"), QStringLiteral("0"));
        QCOMPARE(text(*fx, "CoinLoseLabel"), QStringLiteral("0"));
        QCOMPARE(text(*fx, "CupsWinLabel"), QStringLiteral("+20"));
        QCOMPARE(text(*fx, "CupsLoseLabel"), QStringLiteral("-18"));
        QVERIFY(!shown(*fx, "TimerChip"));
    }

    // The scores are by seat; each stands beside its player whichever seat is the local one.
    void each_score_stands_beside_its_player_data()
    {
        QTest::addColumn<bool>("second_seat");
        QTest::newRow("first seat") << false;
        QTest::newRow("second seat") << true;
    }
    void each_score_stands_beside_its_player()
    {
        QFETCH(bool, second_seat);
        const QString me = sign_in_guest(*fx);
        QVERIFY(!me.isEmpty());
        QJsonObject p = prompt();
        // insert() replaces the value under an existing key, so the guest takes one seat and the
        // other keeps its made-up id.
        p.insert(second_seat ? "Player2Id" : "Player1Id", me);
        RestoreGameDialog *d = open(p);
        QVERIFY(d);
        QCOMPARE(d->local_seat(), second_seat ? 2 : 1);
        // Positions are measured below, so the layout has to come to rest first.
        fx->settle();
        QQuickItem *mine = fx->item(QStringLiteral("MyNameLabel"));
        QQuickItem *theirs = fx->item(QStringLiteral("OpponentNameLabel"));
        QQuickItem *my_score = fx->item(second_seat ? QStringLiteral("Player2ScoreLabel") : QStringLiteral("Player1ScoreLabel"));
        QQuickItem *their_score = fx->item(second_seat ? QStringLiteral("Player1ScoreLabel") : QStringLiteral("Player2ScoreLabel"));
        QVERIFY(mine && theirs && my_score && their_score);
        // Scores stay tied to the seat: 3 is always the first seat's and 1 the second's, whichever
        // of them is the guest.
        QCOMPARE(my_score->property("text").toString(), second_seat ? QStringLiteral("1") : QStringLiteral("3"));
        // Nearer its own player than the other one, across the card.
        auto x = [](QQuickItem *i) { return i->mapToScene(QPointF(i->width() / 2, 0)).x(); };
        // Centres are compared in scene coordinates because the labels may have different parents.
        // Absolute distances make the check hold in either layout direction.
        QVERIFY(std::abs(x(my_score) - x(mine)) < std::abs(x(my_score) - x(theirs)));
        QVERIFY(std::abs(x(their_score) - x(theirs)) < std::abs(x(their_score) - x(mine)));
    }

    void only_the_first_choice_runs_data()
    {
        QTest::addColumn<QStringList>("presses");
        QTest::addColumn<int>("join");
        QTest::addColumn<int>("resign");
        QTest::newRow("join twice") << QStringList{"JoinButton", "JoinButton"} << 1 << 0;
        QTest::newRow("join then resign") << QStringList{"JoinButton", "ResignButton"} << 1 << 0;
        QTest::newRow("resign then join") << QStringList{"ResignButton", "JoinButton"} << 0 << 1;
    }
    void only_the_first_choice_runs()
    {
        QFETCH(QStringList, presses);
        QFETCH(int, join);
        QFETCH(int, resign);
        QPointer<RestoreGameDialog> d = open(prompt());
        QVERIFY(d);
        // Looked up before the first click, while the dialog is sure to be open.
        QQuickItem *second = fx->item(presses.at(1));
        fx->click(fx->item(presses.at(0)));
        // The second press calls the dialog's method directly, so it tests the dialog's own guard
        // against a second choice and not whether the button still takes clicks. The pointer is
        // checked again because the first click may already have freed the dialog.
        if (second && d)
            d->metaObject()->invokeMethod(d, presses.at(1) == "JoinButton" ? "press_join" : "press_resign");
        QCOMPARE(joins, join);
        QCOMPARE(resigns, resign);
        // QPointer turns null when the object is destroyed, which makes it the sign that the
        // dialog is gone.
        QVERIFY(fx->until([&] { return !d; }, 1.0)); // faded out and freed
    }

    void the_back_key_leaves_it_open()
    {
        QPointer<RestoreGameDialog> d = open(prompt());
        QVERIFY(d);
        fx->back();
        fx->back();
        // Half a second gives a wrongly started fade time to show in the opacity checked below.
        fx->step(0.5);
        QVERIFY(d);
        QVERIFY(!d->decided());
        QCOMPARE(joins + resigns, 0);
        QCOMPARE(d->opacity(), 1.0);
    }
};

QTEST_MAIN(TestRestoreDialog)
#include "test_restore_dialog.moc"
