/*
 * Checks how PlayerState is filled from three directions: HTTP loads from a test backend,
 * snapshots pushed over a socket, and local changes such as game results and claims. Each test
 * starts with a new state on a running backend whose wallet and statistics are set in init, and
 * load_requests tells how many HTTP calls a load made. The flags has_loaded and statistics_loaded
 * are followed throughout, because they do not change together.
 */
#include "core/backend/backend_profile.h"
#include "core/backend/backend_session.h"
#include "core/backend/backend_user.h"
#include "core/network/message_type.h"
#include "core/services/player_state.h"
#include "support/service_rig.h"
#include "support/task_runner.h"
#include "support/match_records.h"
#include "support/player_backend.h"

#include <QSignalSpy>
#include <QTest>

class TestPlayerState : public QObject
{
    Q_OBJECT
    PlayerBackend backend;
    // Both objects are created with backend.host as their last argument and are not deleted here.
    // The state works with these pointers, so it must be gone before the backend stops.
    BackendUser *user = nullptr;
    BackendProfile *profile = nullptr;
    std::unique_ptr<PlayerState> state;

    int load_requests() const
    {
        // A complete load asks each of these four paths once, so one load counts as 4. Repeated
        // attempts at a path are counted too.
        return backend.peer->count("GET", "/me/wallet") + backend.peer->count("GET", "/me/progression")
               + backend.peer->count("GET", "/me/stats") + backend.peer->count("GET", "/me/profile");
    }

private slots:
    void initTestCase() { TestLoop::init_test_env(); }
    void init()
    {
        // The backend must be running first, as the objects below take its http, session and host.
        QVERIFY(backend.start());
        user = new BackendUser(backend.http, backend.host.get());
        profile = new BackendProfile(backend.http, backend.session, backend.host.get());
        state = std::make_unique<PlayerState>(user, profile, backend.session, backend.session);
        const QString id = backend.account->account_id;
        backend.routes->set_wallet(id, QJsonObject{{"coin", 1200}, {"gem", 35}, {"toman", 5000}, {"usd", 250}});
        // The names mix a game prefix with a statistic. XP belongs to no game, and rank has no
        // game prefix and is ignored.
        backend.routes->set_stats(id, QJsonObject{{"backgammon_cups", 350}, {"ludo_best_streak", 4}, {"XP", 900}, {"rank", 1}});
    }
    void cleanup()
    {
        state.reset();
        backend.stop();
    }

    void two_loads_at_once_share_one_set_of_calls()
    {
        QSignalSpy changed(state.get(), &PlayerState::changed);
        QSignalSpy finished(state.get(), &PlayerState::load_finished);
        auto first = TaskRunner::start(state->ensure_loaded());
        // Started while the first load is still open, so it joins that load and makes no calls of
        // its own.
        auto second = TaskRunner::start(state->ensure_loaded());
        QVERIFY(TestLoop::step_until([&] { return *first && *second; }, 30.0));
        QCOMPARE(load_requests(), 4);
        // The signal is given once per load, not once per caller.
        QCOMPARE(finished.count(), 1);
        QVERIFY(state->has_loaded);
        // The wallet's own names are mapped: coin 1200 becomes Coins, gem 35 becomes Gems.
        QCOMPARE(state->balance, (QJsonObject{{"Coins", 1200}, {"Gems", 35}, {"Toman", 5000}, {"Usd", 250}}));
        QCOMPARE(state->experience_level(), qint64(7));
        QCOMPARE(state->stats_get("backgammon")->Cups.CurrentCups, qint64(350));
        QCOMPARE(state->stats_get("ludo")->WinStreak.BestStreak, qint64(4));
        QCOMPARE(state->stats_xp(), qint64(900));
        QVERIFY(state->statistics_loaded);
        // Loaded: a third call asks nothing.
        QVERIFY(TaskRunner::done(state->ensure_loaded()));
        QCOMPARE(load_requests(), 4);
        // Only a lower bound, so the test does not depend on how many steps of a load signal a
        // change.
        QVERIFY(changed.count() >= 1);
    }

    void failed_wallet_keeps_the_balance_and_loads_again()
    {
        // A known balance, so that it can be seen whether the failed load overwrites it.
        state->apply_balance(70, 3);
        const auto fail = BackendPeer::Answer::error(500, "boom");
        // Several failures in a row, so that a repeated attempt within the same load fails as
        // well.
        backend.peer->script("GET", "/me/wallet", {fail, fail, fail, fail, fail, fail});
        QVERIFY(TaskRunner::done(state->ensure_loaded()));
        // Drops the failures that were not used up, which would otherwise hit the second load.
        backend.peer->clear_scripts();
        // Measured and not assumed to be 4, since a failing wallet can be asked more than once.
        const int first = load_requests();
        // One failed part is enough to leave the state unloaded, which lets the next ensure_loaded
        // try again.
        QVERIFY(!state->has_loaded);
        QCOMPARE(state->balance.value("Coins").toInteger(), qint64(70));
        QVERIFY(TaskRunner::done(state->ensure_loaded()));
        QVERIFY(state->has_loaded);
        // The second load asks all four paths again, not just the wallet that failed.
        QCOMPARE(load_requests(), first + 4);

        backend.peer->script("GET", "/me/wallet", {fail, fail, fail, fail, fail, fail});
        // The task ends in spite of the errors, and the balance from the last good load stays.
        QVERIFY(TaskRunner::done(state->refresh_balance()));
        QCOMPARE(state->balance.value("Coins").toInteger(), qint64(1200));
    }

    void a_load_running_at_clear_writes_nothing()
    {
        backend.peer->script("GET", "/me/wallet", {BackendPeer::Answer::hold()});
        auto done = TaskRunner::start(state->ensure_loaded());
        // The wallet request must be waiting at the backend before clear runs, or no load would be
        // under way to interrupt.
        QVERIFY(TestLoop::wait_for([&] { return backend.peer->held_count() == 1; }));
        state->clear();
        // The late answer is a valid one with 999 coins, so the 0 checked below shows that it was
        // discarded.
        QVERIFY(backend.peer->release(backend.peer->held_indices().first(),
                                      BackendPeer::Answer::json(200, QJsonObject{{"coin", 999}, {"gem", 9}})));
        // The interrupted task still ends, so its caller is not left waiting.
        QVERIFY(TestLoop::step_until([&] { return *done; }, 10.0));
        TestLoop::pump(30);
        QVERIFY(!state->has_loaded);
        QCOMPARE(state->balance.value("Coins").toInteger(), qint64(0));
        QCOMPARE(state->experience_level(), qint64(0));
        QVERIFY(!state->statistics_loaded);
        // The next account's load runs afresh.
        QVERIFY(TaskRunner::done(state->ensure_loaded()));
        QVERIFY(state->has_loaded);
        QCOMPARE(state->balance.value("Coins").toInteger(), qint64(1200));
    }

    void statistic_names_data()
    {
        // An empty game means the name is ignored, and "__xp__" marks the value that belongs to no
        // game. The field column is filled only for statistics of a game.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("game");
        QTest::addColumn<QString>("field");
        QTest::newRow("cups") << "backgammon_cups" << "backgammon" << "CurrentCups";
        QTest::newRow("highest") << "ludo_highest_cups" << "ludo" << "HighestCups";
        // The rating is read directly from the record, unlike the other fields, which sit in the
        // groups Cups, Games and WinStreak.
        QTest::newRow("mmr") << "snakeLadder_mmr" << "snakeLadder" << "CurrentMmr";
        QTest::newRow("played") << "backgammon_games_played" << "backgammon" << "TotalGames";
        QTest::newRow("won") << "ludo_games_won" << "ludo" << "TotalWins";
        QTest::newRow("lost") << "ludo_games_lost" << "ludo" << "TotalLosses";
        QTest::newRow("streak") << "snakeLadder_current_streak" << "snakeLadder" << "CurrentStreak";
        QTest::newRow("best") << "backgammon_best_streak" << "backgammon" << "BestStreak";
        QTest::newRow("xp") << "XP" << "__xp__" << "";
        QTest::newRow("no game prefix") << "rank" << "" << "";
        QTest::newRow("unknown stat") << "ludo_rank" << "" << "";
        // The game's name alone is not enough; the underscore after it is part of the prefix.
        QTest::newRow("prefix without underscore") << "ludocups" << "" << "";
    }

    void statistic_names()
    {
        QFETCH(QString, name);
        QFETCH(QString, game);
        QFETCH(QString, field);
        state->store_statistics(QJsonArray{QJsonObject{{"StatName", name}, {"Value", 42}}});
        const QVariantMap all = state->stats_variant();
        // All games have a record, including those the statistics did not mention.
        QCOMPARE(all.size(), 4);
        // Counts the values other than 0 across all games, so a value written to a wrong or second
        // place is noticed.
        qint64 nonzero = 0;
        for (const QString &g : PlayerState::ALL_GAMES) {
            const QVariantMap rec = all.value(g).toMap();
            // A record mixes nested groups with plain values. A plain value is wrapped in a list
            // of one, so the same loop walks both.
            for (const QVariant &group : rec)
                for (const QVariant &v : (group.typeId() == QMetaType::QVariantMap ? group.toMap().values() : QVariantList{group}))
                    nonzero += v.toLongLong() != 0;
        }
        QCOMPARE(state->stats_xp(), game == "__xp__" ? qint64(42) : qint64(0));
        // Exactly one field changes: "ludo_games_won" with 42 sets TotalWins and leaves TotalGames
        // at 0, as totals are not derived here.
        QCOMPARE(nonzero, (game.isEmpty() || game == "__xp__") ? 0 : 1);
        if (!field.isEmpty()) {
            const GameStats *s = state->stats_get(game);
            const QVariantMap v = s->to_variant();
            // Looks the field up in the group that contains it and falls back to WinStreak.
            const qint64 got = field == "CurrentMmr" ? s->CurrentMmr
                               : v.value("Cups").toMap().contains(field)     ? v.value("Cups").toMap().value(field).toLongLong()
                               : v.value("Games").toMap().contains(field)    ? v.value("Games").toMap().value(field).toLongLong()
                                                                             : v.value("WinStreak").toMap().value(field).toLongLong();
            QCOMPARE(got, qint64(42));
        }
        // Set even when the only name was ignored: it says that statistics were taken in, not that
        // one of them matched.
        QVERIFY(state->statistics_loaded);
    }

    void snapshot_mapping_over_the_socket()
    {
        ServiceRig rig;
        QVERIFY(rig.start());
        PlayerSnapshotNetService service(rig.client.get(), state.get());
        state->balance = QJsonObject{{"Coins", 5}, {"Gems", 5}, {"Toman", 7000}, {"Usd", 30}};
        // A value the snapshot does not carry, to show that the old game records are replaced. It
        // also sets statistics_loaded, which is checked at the end.
        state->store_statistics(QJsonArray{QJsonObject{{"StatName", "backgammon_highest_cups"}, {"Value", 800}}});
        QSignalSpy changed(state.get(), &PlayerState::changed);
        rig.peer->push(MessageType::PLAYER_SNAPSHOT,
                       MatchRecords::snapshot(300, 12, 8, 50, 1200,
                                              QJsonObject{{"ludo", QJsonObject{{"Cups", 120}, {"Wins", 3}, {"Losses", 2}}},
                                                          {"chess", QJsonObject{{"Cups", "7"}}},
                                                          {"snakeLadder", "broken"}}));
        // The whole snapshot gives a single change signal, although it touches balance,
        // experience, games and avatar.
        QVERIFY(TestLoop::wait_for([&] { return changed.count() == 1; }));
        // Toman and Usd are not in a snapshot and stay.
        QCOMPARE(state->balance, (QJsonObject{{"Coins", 300}, {"Gems", 12}, {"Toman", 7000}, {"Usd", 30}}));
        // The snapshot brings only level 8, 50 XP and the 1200 required; the other two fields get
        // a zero and an empty list.
        QCOMPARE(state->experience, (QJsonObject{{"currentXP", 50}, {"totalXPEarned", 0}, {"level", 8}, {"requiredXP", 1200}, {"milestones", QJsonArray()}}));
        const GameStats *ludo = state->stats_get("ludo");
        QCOMPARE(ludo->Cups.CurrentCups, qint64(120));
        // The total is derived from the snapshot: 3 wins and 2 losses make 5 games.
        QCOMPARE(ludo->Games.TotalGames, qint64(5));
        // The highest value is not derived from the current 120 cups.
        QCOMPARE(ludo->Cups.HighestCups, qint64(0));
        // This game is missing from the snapshot, so its earlier 800 is gone and not kept.
        QCOMPARE(state->stats_get("backgammon")->Cups.HighestCups, qint64(0));
        // An entry that is not an object gives an empty record and does not stop the other games
        // from being read.
        QCOMPARE(state->stats_get("snakeLadder")->Games.TotalGames, qint64(0));
        // Cups sent as the text "7" are read as a number.
        QCOMPARE(state->stats_get("chess")->Cups.CurrentCups, qint64(7));
        QCOMPARE(state->avatar_url, QString("char=ava;skin=3"));
        QCOMPARE(state->owned_avatars, QStringList({"ava"}));
        QVERIFY(state->has_loaded);
        QVERIFY(state->statistics_loaded); // a snapshot leaves the statistics flag
        QCOMPARE(state->snapshots_applied, qint64(1));
        rig.stop();
    }

    void local_changes()
    {
        state->balance = QJsonObject{{"Coins", 200}, {"Gems", 10}, {"Toman", 4000}, {"Usd", 0}};
        state->stats_get_or_create("ludo").Cups.CurrentCups = 10;
        state->statistics_loaded = true;
        state->experience = QJsonObject{{"currentXP", 30}, {"level", 3}, {"requiredXP", 500}};
        const QJsonObject before = state->experience;
        // Coins and cups stop at zero: 200 - 500 and 10 - 30 both end at 0. The XP change is 0, so
        // the experience object must stay equal, with no fields added.
        state->apply_game_result("ludo", -500, 0, 0, -30);
        QCOMPARE(state->balance.value("Coins").toInteger(), qint64(0));
        QCOMPARE(state->stats_get("ludo")->Cups.CurrentCups, qint64(0));
        QCOMPARE(state->experience, before);
        // A local result makes the loaded statistics out of date, so the flag is cleared.
        QVERIFY(!state->statistics_loaded);
        QCOMPARE(state->balance.value("Toman").toInteger(), qint64(4000));

        // Without a game name only the experience changes: 30 - 100 stops at 0, the level becomes
        // 4 and the required XP stays at 500.
        state->apply_game_result("", 0, 0, -100, 0, 4);
        QCOMPARE(state->experience_level(), qint64(4));
        QCOMPARE(state->experience_current_xp(), qint64(0));
        QCOMPARE(state->experience_required_xp(), qint64(500));

        // A claim never takes the balance below zero and keeps the toman.
        state->apply_claim_delta(-300, 5, 20);
        // The change is added to what is there: coins stay at 0 after -300, and gems go from 10 to
        // 15.
        QCOMPARE(state->balance, (QJsonObject{{"Coins", 0}, {"Gems", 15}, {"Toman", 4000}, {"Usd", 0}}));
        QCOMPARE(state->experience_current_xp(), qint64(20));
        // Sets the amounts instead of adding to them, with the same lower limit of zero.
        state->apply_balance(-5, 2);
        QCOMPARE(state->balance.value("Coins").toInteger(), qint64(0));
    }

    void result_mark_against_later_snapshots()
    {
        // An empty mark holds nothing to compare with, so it is never taken as covered.
        QVERIFY(!state->result_in_snapshot(QJsonObject()));
        // The mark records how many snapshots had been applied and the progress at that moment.
        const QJsonObject mark = state->result_mark();
        QCOMPARE(mark.value("snapshots").toInteger(), qint64(0));
        QCOMPARE(mark.value("progress").toObject().value("cups").toObject().size(), 3);
        QVERIFY(!state->result_in_snapshot(mark));
        const QJsonObject same = MatchRecords::snapshot(0, 0, 0, 0, 0, QJsonObject{});
        state->apply_server_snapshot(same);
        // A newer snapshot alone is not enough: the count went from 0 to 1, but the progress is
        // the same as in the mark.
        QVERIFY(!state->result_in_snapshot(mark));
        state->apply_server_snapshot(MatchRecords::snapshot(0, 0, 0, 0, 0, QJsonObject{{"backgammon", QJsonObject{{"Cups", 5}}}}));
        // Now both conditions hold: the snapshot is newer and the cups went from 0 to 5, so the
        // result counts as included.
        QVERIFY(state->result_in_snapshot(mark));
        // A logout keeps counting, so an old mark stays comparable.
        const qint64 applied = state->snapshots_applied;
        // Clearing resets the loaded data but not the counter; starting again from 0 would make
        // later snapshots look older than the mark.
        state->clear();
        QCOMPARE(state->snapshots_applied, applied);
        QVERIFY(!state->has_loaded);
        QCOMPARE(state->stats_get("backgammon")->Cups.CurrentCups, qint64(0));
    }
};

QTEST_MAIN(TestPlayerState)
#include "test_player_state.moc"
