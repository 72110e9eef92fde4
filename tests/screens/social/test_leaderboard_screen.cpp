/*
 * Runs the leaderboard screen against a local HTTP service and checks which requests it sends,
 * what it shows while loading, empty, failed or filled, and how the drawn result looks. One
 * fixture and one set of accounts serve the whole run; the fixture is reset before every case,
 * while the counter behind the account names keeps rising. A case starts with
 * sign_in_with_board(), which leaves the cache and the request log empty, then may warm the cache
 * or script an answer before it opens the screen. Answers arrive over several frames, so the cases
 * wait on conditions before they compare.
 */
#include "core/backend/backend_leaderboard.h"
#include "core/clock.h"
#include "screens/home/league_roadmap_panel.h"
#include "screens/social/leaderboard_item.h"
#include "screens/social/leaderboard_screen.h"
#include "social_fixture.h"

#include <QtTest>

// The leaderboard screen against the local service with ranks of several accounts.
class TestLeaderboardScreen : public QObject
{
    Q_OBJECT

    std::unique_ptr<ScreenFixture> fx;
    // Built on the fixture, so it is made after it and released before it.
    std::unique_ptr<SocialAccounts> accounts;
    // Goes into every account name and is not reset between cases, so a name such as p3x0 cannot
    // come up twice in one run.
    int serial = 0;
    QString me;

    LeaderboardScreen *screen() const { return fx->screen_as<LeaderboardScreen>(); }
    BackendLeaderboard *lb() const { return fx->gm->Leaderboard; }

    // Signs in a new player with these cups on the backgammon board, beside `others`
    // players of 100, 200, ... cups; `others` runs across cases, so each case sets
    // its own board through the stat name's game.
    void sign_in_with_board(int others, qint64 my_cups, const QString &stat = QStringLiteral("backgammon_cups"))
    {
        // Empties the board left by an earlier case; without this its players would shift the
        // ranks the next case expects. The high limit is there to reach past the first page of the
        // ranking.
        for (const auto &[id, value] : fx->store().ranked(stat, 1000000))
            fx->store().clear_stats(id);
        // Values rise with i, so the player added last leads: with 5 others the cups are 100 to
        // 500 and the leader has 500.
        for (int i = 0; i < others; ++i)
            fx->store().set_stat(accounts->add(QStringLiteral("p%1x%2").arg(++serial).arg(i)), stat, 100 * (i + 1));
        // A negative my_cups leaves the new player without a value for the statistic, which is how
        // a case gets an unranked player.
        me = accounts->add(QStringLiteral("me%1").arg(++serial));
        if (my_cups >= 0)
            fx->store().set_stat(me, stat, my_cups);
        QVERIFY(accounts->sign_in(fx->store().account(me)->username));
        // The frames let the work started by signing in run first; the cache and the log are
        // cleared after it, so that a case sees just the requests of its own steps.
        fx->frames(20);
        lb()->clear_cache();
        fx->http().clear_requests();
    }
    // The leaderboard requests in order, "top:" or "me:" and the statistic.
    QStringList board_requests() const
    {
        QStringList out;
        for (const auto &r : fx->http().requests()) {
            if (!r.path.startsWith(u"/leaderboard/"))
                continue;
            // The prefix "/leaderboard/" is 13 characters long. "/leaderboard/ludo_cups/me" leaves
            // "ludo_cups/me", whose last 3 characters are cut to give "me:ludo_cups"; without the
            // ending it becomes "top:ludo_cups".
            const QString rest = r.path.mid(13);
            out << (rest.endsWith(u"/me") ? QStringLiteral("me:") + rest.chopped(3) : QStringLiteral("top:") + rest);
        }
        return out;
    }
    // Fetches both halves of a board, the top list and the player's own place, because the screen
    // asks for the two separately and a board with one half cached would still send a request.
    void warm(const QString &stat)
    {
        QVERIFY(TaskRunner::run(lb()->get_leaderboard(stat), 10.0, TaskRunner::FRAME).has_value());
        QVERIFY(TaskRunner::run(lb()->get_around_player(stat), 10.0, TaskRunner::FRAME).has_value());
    }
    void open_board()
    {
        fx->open(routes::LEADERBOARD);
        QVERIFY(screen());
    }
    // The look of the board as drawn: the podium's places and the rows in view whole,
    // inside their list, the own row as well; "" when nothing is wrong.
    QString board_faults()
    {
        // The picture is taken after things have settled, and the positions read below must belong
        // to that same moment; a row still moving would be measured beside its pixels.
        fx->settle();
        const QImage shot = fx->window->grabWindow();
        QStringList out;
        for (const char *place : {"First", "Second", "Third"})
            if (const QString f = SocialLook::row_faults(shot, fx->item(QLatin1String(place))); !f.isEmpty())
                out << QStringLiteral("%1: %2").arg(QLatin1String(place), f);
        QQuickItem *scroll = fx->item(QStringLiteral("Scroll"));
        // Half a pixel of slack on every side, so that a row flush with the edge is not taken for
        // a cut one because of rounding.
        const QRectF view = SocialLook::box(scroll).adjusted(-0.5, -0.5, 0.5, 0.5);
        int whole = 0;
        for (QQuickItem *r : fx->item(QStringLiteral("Rows"))->childItems()) {
            auto *row = qobject_cast<LeaderboardItem *>(r);
            if (!row || !row->isVisible())
                continue;
            // The width is checked for a row that is partly scrolled out too, since scrolling down
            // cannot excuse a row that sticks out sideways.
            if (!SocialLook::across_inside(row, scroll))
                out << QStringLiteral("row %1 outside the list").arg(row->rank_text());
            // A row cut by the top or bottom edge is normal in a scrolled list and would fail the
            // look check for that alone, so it is passed over.
            if (!view.contains(SocialLook::box(row)))
                continue;
            ++whole;
            if (const QString f = SocialLook::row_faults(shot, row, scroll); !f.isEmpty())
                out << QStringLiteral("row %1: %2").arg(row->rank_text(), f);
        }
        if (QQuickItem *me_row = fx->item(QStringLiteral("MeRow")); me_row->isVisible())
            if (const QString f = SocialLook::row_faults(shot, me_row); !f.isEmpty())
                out << QStringLiteral("own row: ") + f;
        if (QQuickItem *note = fx->item(QStringLiteral("MeNote")); note->isVisible() && SocialLook::contrast(shot, note) < 4.5)
            out << QStringLiteral("own note contrast");
        // Guards the loop above against passing on nothing: if the model has rows but none lies
        // whole inside the list, there was no row to judge.
        if (scroll->isVisible() && screen()->shown_rows() > 0 && whole == 0)
            out << QStringLiteral("no row in view");
        return out.join(u'\n');
    }
    // The message of an empty or failed board: its texts readable.
    void check_message()
    {
        fx->settle();
        const QImage shot = fx->window->grabWindow();
        QVERIFY(fx->item(QStringLiteral("Message"))->isVisible());
        QVERIFY(SocialLook::contrast(shot, fx->item(QStringLiteral("MessageTitle"))) >= 3.0);
        QVERIFY(SocialLook::contrast(shot, fx->item(QStringLiteral("MessageBody"))) >= 4.5);
        QVERIFY(SocialLook::texts_outside(fx->item(QStringLiteral("Message"))).isEmpty());
    }
    // An answer that a script holds back counts as unsettled, so a case that keeps one held has to
    // wait on the board state instead.
    bool settled() { return screen()->board_state() != LeaderboardScreen::LOADING && fx->http().held_count() == 0; }

private slots:
    void initTestCase()
    {
        fx = std::make_unique<ScreenFixture>();
        accounts = std::make_unique<SocialAccounts>(*fx);
    }
    void init() { fx->reset(); }
    void cleanupTestCase()
    {
        accounts.reset();
        fx.reset();
    }

    // A missing and a stale cache expect the same ten requests: the two for the board shown, then
    // eight ahead of need, for the game's other two statistics and the cups of the other two
    // games. A fresh cache drops the first two and leaves eight.
    void the_requests_follow_the_cache_data()
    {
        QTest::addColumn<QString>("cache");
        QTest::addColumn<QStringList>("expected");
        const QStringList prefetch{"top:backgammon_games_won", "me:backgammon_games_won", "top:backgammon_games_played",
                                   "me:backgammon_games_played", "top:ludo_cups", "me:ludo_cups", "top:snakeLadder_cups",
                                   "me:snakeLadder_cups"};
        QTest::newRow("missing") << "missing" << QStringList{"top:backgammon_cups", "me:backgammon_cups"} + prefetch;
        QTest::newRow("stale") << "stale" << QStringList{"top:backgammon_cups", "me:backgammon_cups"} + prefetch;
        QTest::newRow("fresh") << "fresh" << prefetch;
    }
    void the_requests_follow_the_cache()
    {
        QFETCH(QString, cache);
        QFETCH(QStringList, expected);
        sign_in_with_board(5, 250);
        if (cache != u"missing") {
            warm(QStringLiteral("backgammon_cups"));
            // One second past the cache's lifetime, so that the entry is surely expired and not
            // just on its limit.
            if (cache == u"stale")
                Clock::advance(BackendLeaderboard::CACHE_DURATION_SECONDS + 1);
            // Warming sent requests of its own; they must not count as the screen's.
            fx->http().clear_requests();
        }
        open_board();
        // A cached board shows at once, before any answer.
        if (cache != u"missing")
            QCOMPARE(screen()->board_state(), int(LeaderboardScreen::BOARD));
        QVERIFY(fx->until([&] { return board_requests().size() >= expected.size() && settled(); }));
        // The wait above ends once enough requests have gone out. These extra frames give a
        // surplus one time to show up, which the comparison of the full lists then catches.
        fx->frames(10);
        // Sorting the first two in descending order puts "top:" before "me:", the order in the
        // expected list. The later entries are left as they came, so the order of the prefetch is
        // checked as well.
        QStringList got = board_requests();
        // The two of a fetch go out together; their order on the wire is the network's.
        if (cache != u"fresh")
            std::sort(got.begin(), got.begin() + 2, [](const QString &a, const QString &b) { return a > b; });
        QCOMPARE(got, expected);
        QCOMPARE(screen()->board_state(), int(LeaderboardScreen::BOARD));
    }

    void a_switch_during_a_fetch_drops_the_late_answer()
    {
        sign_in_with_board(8, 250);
        // Holding the answer keeps the first board in its loading state for as long as the case
        // needs, so the switch surely happens in the middle of the fetch.
        fx->http().script("GET", "/leaderboard/backgammon_cups", {HttpServer::Answer::hold()});
        open_board();
        QVERIFY(fx->until([&] { return fx->http().held_count() == 1; }));
        // The index names this one held request, so that it can be answered after the switch, when
        // other requests have been logged.
        const int held = fx->http().held_indices().first();
        QCOMPARE(screen()->board_state(), int(LeaderboardScreen::LOADING));
        screen()->press_game(QStringLiteral("ludo"));
        QVERIFY(fx->until([&] { return board_requests().contains(QStringLiteral("top:ludo_cups")); }));
        // Waits on the state alone: settled() would stay false here, because the backgammon
        // request is still held.
        QVERIFY(fx->until([&] { return screen()->board_state() != LeaderboardScreen::LOADING; }));
        // Ludo's board is empty: the late backgammon answer must not bring a board back.
        QCOMPARE(screen()->board_state(), int(LeaderboardScreen::EMPTY));
        // The late answer is a valid board with one entry. Had it been empty, a screen that
        // wrongly took it over would look the same as Ludo's empty board and the case would prove
        // nothing.
        QVERIFY(fx->http().release(held, HttpServer::Answer::json(200, QJsonArray{QJsonObject{{"accountId", "acc-1"}, {"rank", 1}, {"value", 9}}})));
        fx->frames(20);
        QCOMPARE(screen()->board_state(), int(LeaderboardScreen::EMPTY));
        QCOMPARE(screen()->shown_key(), QStringLiteral("ludo_cups"));
        QCOMPARE(screen()->message_title(), QStringLiteral("هنوز کسی در این جدول نیست"));
        QVERIFY(!fx->item(QStringLiteral("RetryButton"))->isVisible());
        fx->shot(QStringLiteral("leaderboard_empty.png"));
        check_message();
    }

    void fifty_entries_fill_six_then_three_a_frame()
    {
        // With 60 others the lowest has 100 cups, so one cup puts the player at rank 61, outside
        // the top 50.
        sign_in_with_board(60, 1);
        warm(QStringLiteral("backgammon_cups"));
        // From the cache: the podium and the first rows come in the screen's first frame.
        QVERIFY(SceneRouter::change_scene(fx->window.data(), routes::LEADERBOARD));
        // The test runs no frame between the scene change and these checks, so the rows counted
        // here came with the scene itself and not from a later tick.
        QVERIFY(screen());
        QCOMPARE(screen()->board_state(), int(LeaderboardScreen::BOARD));
        QCOMPARE(screen()->rows_model()->count(), LeaderboardScreen::ROWS_AT_ONCE);
        // What each frame of the app's ticker adds.
        QList<int> per_frame;
        // Starts from the rows already there, so the first batch is not recorded as an addition.
        // Ticks that add nothing are left out of per_frame.
        int last = screen()->rows_model()->count();
        QObject probe;
        FrameTicker::Instance()->add(&probe, [&](double) {
            const int now = screen()->rows_model()->count();
            if (now != last)
                per_frame << now - last;
            last = now;
        });
        fx->frames(30);
        QCOMPARE(screen()->shown_rows(), 47);
        // The top 50 less the 3 on the podium gives 47 rows. Six are there at once, and the other
        // 41 come as 13 batches of 3 and a last one of 2. The 30 frames run above leave room for
        // these 14 batches.
        const QList<int> expected{3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 2};
        QCOMPARE(per_frame, expected);
        // Out of the top 50: the own row holds the player's own rank.
        QVERIFY(fx->until([&] { return screen()->me_row_visible(); }));
        QCOMPARE(qobject_cast<LeaderboardItem *>(fx->item(QStringLiteral("MeRow")))->rank_text(), QStringLiteral("61"));
    }

    void the_own_row_outside_the_top_and_the_podium()
    {
        // The others have 100 to 5200 cups, so 50 cups means rank 53, and the leader's score is
        // shown as 5,200 with its separator.
        sign_in_with_board(52, 50);
        open_board();
        QVERIFY(fx->until([&] { return settled() && screen()->me_row_visible(); }));
        auto *me_row = qobject_cast<LeaderboardItem *>(fx->item(QStringLiteral("MeRow")));
        QVERIFY(me_row && me_row->isVisible());
        QCOMPARE(me_row->rank_text(), QStringLiteral("53"));
        QCOMPARE(me_row->style_name(), QStringLiteral("b_row_me"));
        auto *first = qobject_cast<PodiumCard *>(fx->item(QStringLiteral("First")));
        QVERIFY(first);
        QCOMPARE(first->score_text(), QStringLiteral("5,200"));
        QVERIFY(!fx->item(QStringLiteral("WaitingLabel"))->isVisible());
        fx->frames(20);
        fx->shot(QStringLiteral("leaderboard_backgammon.png"));
        QVERIFY2(board_faults().isEmpty(), qPrintable(board_faults()));
        screen()->press_game(QStringLiteral("ludo"));
        QVERIFY(fx->until([&] { return settled(); }));
        fx->frames(5);
        fx->shot(QStringLiteral("leaderboard_ludo_empty.png"));
        check_message();
        QVERIFY2(board_faults().isEmpty(), qPrintable(board_faults()));
    }

    // Both ranked players fit on the podium, so the list has no rows, third place shows a dash
    // without a score, and the waiting label appears. The player has no value and gets the note in
    // place of a rank.
    void a_small_board_and_an_unranked_player()
    {
        sign_in_with_board(2, -1, QStringLiteral("snakeLadder_games_won"));
        open_board();
        QVERIFY(fx->until([&] { return settled(); }));
        screen()->press_game(QStringLiteral("snakeLadder"));
        screen()->press_metric(QStringLiteral("games_won"));
        // The key changes with the press, but the player's own place comes by a separate request;
        // the note must have lost its ellipsis before its final text can be compared.
        QVERIFY(fx->until([&] { return settled() && screen()->shown_key() == u"snakeLadder_games_won" && !screen()->me_note().contains(u"…"); }));
        fx->frames(5);
        QCOMPARE(screen()->board_state(), int(LeaderboardScreen::BOARD));
        QVERIFY(fx->item(QStringLiteral("WaitingLabel"))->isVisible());
        QCOMPARE(screen()->shown_rows(), 0);
        auto *third = qobject_cast<PodiumCard *>(fx->item(QStringLiteral("Third")));
        QCOMPARE(third->username_text(), QStringLiteral("—"));
        QVERIFY(!fx->item_in(third, QStringLiteral("ScoreRow"))->isVisible());
        QCOMPARE(screen()->me_note(), QStringLiteral("هنوز در این جدول نیستی. یک بازی کن تا رتبه بگیری."));
        fx->shot(QStringLiteral("leaderboard_snakes_small.png"));
        QVERIFY2(board_faults().isEmpty(), qPrintable(board_faults()));
    }

    void refresh_keeps_the_board_when_it_fails_and_a_failed_board_retries()
    {
        sign_in_with_board(6, 250);
        open_board();
        QVERIFY(fx->until([&] { return settled() && screen()->board_state() == LeaderboardScreen::BOARD; }));
        fx->frames(10);
        // One 503 for the refresh. The board is already on screen, so the failure must leave both
        // its state and its key as they were.
        fx->http().script("GET", "/leaderboard/backgammon_cups", {HttpServer::Answer::no_body(503)});
        fx->click(fx->item_in(fx->item(QStringLiteral("TitleBar")), QStringLiteral("ActionButton")));
        fx->frames(20);
        QCOMPARE(screen()->board_state(), int(LeaderboardScreen::BOARD));
        QCOMPARE(screen()->shown_key(), QStringLiteral("backgammon_cups"));

        // Nothing of the board on screen: the failed message, and its retry loads again.
        screen()->press_game(QStringLiteral("ludo"));
        // Its prefetch of the neighbours (backgammon's board among them) has run.
        QVERIFY(fx->until([&] { return settled(); }));
        fx->frames(60);
        // Queued after Ludo's prefetch is over, since that prefetch also asks for this path and
        // would use up a failure. Three answers cover repeated requests for the board.
        fx->http().script("GET", "/leaderboard/backgammon_cups", {HttpServer::Answer::no_body(503), HttpServer::Answer::no_body(503),
                                                                  HttpServer::Answer::no_body(503)});
        // The prefetch has put a good backgammon board in the cache; left there, it would be shown
        // and the failed state would not come up.
        lb()->clear_cache();
        screen()->press_game(QStringLiteral("backgammon"));
        QVERIFY(fx->until([&] { return screen()->board_state() == LeaderboardScreen::FAILED; }));
        QVERIFY(fx->item(QStringLiteral("RetryButton"))->isVisible());
        fx->frames(3);
        fx->shot(QStringLiteral("leaderboard_failed.png"));
        check_message();
        QVERIFY2(board_faults().isEmpty(), qPrintable(board_faults()));
        // Any failure still queued is dropped, so the retry is answered from the store and the
        // board can load.
        fx->http().clear_scripts();
        fx->click(fx->item(QStringLiteral("RetryButton")));
        QVERIFY(fx->until([&] { return screen()->board_state() == LeaderboardScreen::BOARD; }));
    }

    void bad_boards_are_capped_and_plain()
    {
        sign_in_with_board(0, -1);
        QJsonArray rows;
        // Entry 3 is the odd one, with markup and 500 letters as its name and a rank of -4.
        // Entries 0 to 2 fill the podium, so entry 3 becomes the first row of the list, where the
        // checks below look.
        for (int i = 0; i < 10000; ++i)
            rows.append(QJsonObject{{"accountId", QStringLiteral("acc-x%1").arg(i)},
                                    {"displayName", i == 3 ? QStringLiteral("<i>") + QString(500, u'x') : QStringLiteral("n%1").arg(i)},
                                    {"rank", i == 3 ? -4 : i + 1},
                                    {"value", 10000 - i}});
        fx->http().script("GET", "/leaderboard/backgammon_cups", {HttpServer::Answer::json(200, rows)});
        open_board();
        // Of the 10000 entries 50 are kept: 3 on the podium and 47 in the list.
        QVERIFY(fx->until([&] { return screen()->board_state() == LeaderboardScreen::BOARD && screen()->shown_rows() == 47; }));
        // Finds the first rank label below the list and takes its parent, which is the row itself.
        // A rank below 1 must be drawn as a dash, and the name as plain text so that its tag is
        // not read as markup.
        auto *first_row = qobject_cast<LeaderboardItem *>(fx->item_in(fx->item(QStringLiteral("Rows")), QStringLiteral("RankLabel"))->parentItem());
        QVERIFY(first_row);
        QCOMPARE(first_row->rank_text(), QStringLiteral("—"));
        QCOMPARE(fx->item_in(first_row, QStringLiteral("UsernameLabel"))->property("textFormat").toInt(), int(Qt::PlainText));
    }

    void the_roadmap_opens_over_the_board_and_takes_the_back_key()
    {
        sign_in_with_board(3, 250);
        open_board();
        QVERIFY(fx->until([&] { return settled(); }));
        fx->click(fx->item(QStringLiteral("RoadmapButton")));
        fx->frames(20);
        QVERIFY(fx->item(QStringLiteral("LeagueRoadmapPanel")));
        // The first back closes the panel and must leave the leaderboard in place; the second one
        // leaves the screen for home.
        fx->back();
        fx->frames(20);
        QVERIFY(!fx->item(QStringLiteral("LeagueRoadmapPanel")));
        QVERIFY(fx->screen_is("LeaderboardScreen"));
        fx->back();
        QVERIFY(fx->until([&] { return fx->screen_is("HomeScreen"); }));
    }
};

QTEST_MAIN(TestLeaderboardScreen)
#include "test_leaderboard_screen.moc"
