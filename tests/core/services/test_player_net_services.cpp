/*
 * Plays request and answer rounds over a socket between the services of a ServiceRig and its
 * scripted server. A test first sets fields on rig.server to choose the answer, then calls a
 * service, waits for a signal, a task result or a frame, and checks both the service's state and
 * the frames that reached the peer. TestLoop::step moves through timeouts, while TestLoop::pump
 * gives unwanted frames or signals time to appear before a check that they did not. The rig is
 * started and stopped around each test.
 */
#include "support/service_rig.h"

#include "core/clock.h"

#include "support/task_runner.h"
#include "support/log_capture.h"
#include "support/match_records.h"

#include <QJsonArray>
#include <QSignalSpy>

// Achievements, rewards, presence, chat, emotes and avatar purchases against the
// scripted match server.
class TestPlayerNetServices : public QObject
{
    Q_OBJECT
    ServiceRig rig;

    using Answer = MatchServer::RewardAnswer;

    // Pushes one frame and waits until the client has handled it (a marker frame sent
    // after it has arrived).
    void push(int type, const QJsonObject &data)
    {
        int marks = 0;
        // One connection delivers its frames in order, so once the marker is seen the frame pushed
        // before it has been handled. This also works for frames that the service ignores and that
        // give no signal to wait for.
        auto unsubscribe = rig.client->subscribe(MessageType::PLAYER_READY_UPDATE, [&](QJsonObject &) { ++marks; });
        rig.peer->push(type, data);
        rig.peer->push(MessageType::PLAYER_READY_UPDATE, QJsonObject{{"LobbyId", "mark"}});
        TestLoop::wait_for([&] { return marks > 0; });
        // The handler holds a reference to the local counter, so it must be removed before this
        // function returns.
        unsubscribe();
    }

    // A client on a second connection, as the other seat.
    std::unique_ptr<NetworkClient> other_seat()
    {
        auto c = std::make_unique<NetworkClient>();
        c->configure(QStringLiteral("127.0.0.1"), rig.peer->port());
        c->connect_to_server();
        // A step that does not complete gives nullptr, which the caller has to check.
        if (!TestLoop::wait_for([&] { return c->state() == NetworkClient::CONNECTED; }))
            return nullptr;
        c->send_authentication(QStringLiteral("acc-2"), QStringLiteral("علی"), QStringLiteral("tok2"));
        if (!TestLoop::wait_for([&] { return c->state() == NetworkClient::AUTHENTICATED; }))
            return nullptr;
        return c;
    }

private slots:
    void initTestCase() { TestLoop::init_test_env(); }
    void init() { QVERIFY(rig.start()); }
    void cleanup() { rig.stop(); }

    // --- achievements -----------------------------------------------------------------

    void earned_notices_data()
    {
        // The keys column lists the claims expected to be held, written as "id|level" in order of
        // arrival. The last column counts the accepted notices.
        QTest::addColumn<QJsonArray>("notices");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<int>("earned_signals");
        QTest::newRow("one") << QJsonArray{MatchRecords::achievement("wins", 1)} << QStringList{"wins|1"} << 1;
        // Id and level together identify a claim, so the repeat is dropped and gives no second
        // signal.
        QTest::newRow("same id and level twice")
            << QJsonArray{MatchRecords::achievement("wins", 1), MatchRecords::achievement("wins", 1)} << QStringList{"wins|1"} << 1;
        // Levels of one id are separate claims, kept in the order they came and not sorted by
        // level.
        QTest::newRow("two levels") << QJsonArray{MatchRecords::achievement("wins", 2), MatchRecords::achievement("wins", 1)}
                                    << QStringList{"wins|2", "wins|1"} << 2;
        // Levels start at 1; a notice with level 0 is dropped, as is one without an id.
        QTest::newRow("level 0") << QJsonArray{MatchRecords::achievement("wins", 0)} << QStringList{} << 0;
        QTest::newRow("no id") << QJsonArray{MatchRecords::achievement("", 3)} << QStringList{} << 0;
    }

    void earned_notices()
    {
        QFETCH(QJsonArray, notices);
        QFETCH(QStringList, keys);
        QFETCH(int, earned_signals);
        QSignalSpy earned(rig.achievements.get(), &AchievementNetService::achievement_earned);
        QSignalSpy changed(rig.achievements.get(), &AchievementNetService::pending_claims_changed);
        for (const QJsonValue &n : notices)
            rig.peer->push(MessageType::ACHIEVEMENT_EARNED, n.toObject());
        // A fixed pump instead of a wait, because some rows expect no signal at all.
        TestLoop::pump(60);
        QStringList held;
        for (const AchievementClaim &c : rig.achievements->pending_claims())
            held << c.key();
        QCOMPARE(held, keys);
        QCOMPARE(earned.count(), earned_signals);
        // An accepted notice gives one earned and one changed signal; a dropped one gives neither.
        QCOMPARE(changed.count(), earned_signals);
        // Only the "two levels" row gets here, with levels 2 and 1 held for the same id.
        if (earned_signals == 2) {
            QCOMPARE(rig.achievements->highest_pending_level("wins"), 2);
            QCOMPARE(rig.achievements->lowest_pending_level("wins"), 1);
        }
        QVERIFY(!rig.achievements->has_pending_for_achievement(""));
    }

    void refresh_shares_one_request_and_replaces_the_list()
    {
        // Five entries of which two survive: the repeated wins|1, the one with an empty id and the
        // bare number 7 are skipped, and the order of the rest is kept.
        rig.server->pending_claims = QJsonArray{MatchRecords::achievement("wins", 1), MatchRecords::achievement("wins", 1),
                                                MatchRecords::achievement("", 2), QJsonValue(7),
                                                MatchRecords::achievement("streak", 3)};
        QSignalSpy refreshed(rig.achievements.get(), &AchievementNetService::pending_claims_refreshed);
        rig.achievements->refresh_pending_claims();
        // The second call joins the request already on its way, so there is one frame and one
        // refreshed signal for both.
        rig.achievements->refresh_pending_claims();
        QVERIFY(TestLoop::wait_for([&] { return refreshed.count() == 1; }));
        // Gives a second answer or signal time to arrive before the counts are checked.
        TestLoop::pump(40);
        QCOMPARE(refreshed.count(), 1);
        QCOMPARE(rig.peer->frames_of(MessageType::LIST_PENDING_CLAIMS_REQUEST).size(), size_t(1));
        QCOMPARE(rig.peer->frames_of(MessageType::LIST_PENDING_CLAIMS_REQUEST)[0].env.data, QJsonObject({{"Reserved", 0}}));
        const auto claims = refreshed[0][0].value<QList<AchievementClaim>>();
        QCOMPARE(claims.size(), 2);
        QCOMPARE(claims[0].key(), QStringLiteral("wins|1"));
        QCOMPARE(claims[1].key(), QStringLiteral("streak|3"));
        QCOMPARE(rig.achievements->pending_count(), 2);
        // The watchdog of an answered refresh does nothing.
        TestLoop::step(11.0, 0.5);
        QCOMPARE(refreshed.count(), 1);
    }

    void refresh_watchdog_then_late_answer()
    {
        // A claim held beforehand makes the two outcomes distinguishable: the cached list holds
        // held|1, the server's answer late|4.
        rig.peer->push(MessageType::ACHIEVEMENT_EARNED, MatchRecords::achievement("held", 1));
        QVERIFY(TestLoop::wait_for([&] { return rig.achievements->pending_count() == 1; }));
        rig.server->hold_pending_list = true;
        rig.server->pending_claims = QJsonArray{MatchRecords::achievement("late", 4)};
        LogCapture log;
        QSignalSpy refreshed(rig.achievements.get(), &AchievementNetService::pending_claims_refreshed);
        QSignalSpy changed(rig.achievements.get(), &AchievementNetService::pending_claims_changed);
        rig.achievements->refresh_pending_claims();
        // The request must have reached the server before time is stepped, or there would be no
        // held answer to release later.
        QVERIFY(rig.until_frames(MessageType::LIST_PENDING_CLAIMS_REQUEST));
        // The steps bracket the 10 s watchdog: at 9.5 s nothing has been reported, at 10.5 s the
        // cached list has.
        TestLoop::step(9.5, 0.5);
        QCOMPARE(refreshed.count(), 0);
        TestLoop::step(1.0, 0.5);
        QCOMPARE(refreshed.count(), 1);
        QCOMPARE(refreshed[0][0].value<QList<AchievementClaim>>()[0].key(), QStringLiteral("held|1"));
        QCOMPARE(log.count("AchievementNetService: ListPendingClaims timed out after 10s; resolving with cached list"), 1);
        TestLoop::step(2.0, 0.5);
        rig.server->answer_held_list();
        // The late answer still replaces the held list and signals the change, but the refresh was
        // already resolved by the watchdog, so refreshed stays at 1.
        QVERIFY(TestLoop::wait_for([&] { return changed.count() == 1; }));
        QCOMPARE(refreshed.count(), 1);
        QCOMPARE(rig.achievements->pending_claims()[0].key(), QStringLiteral("late|4"));
        // One claim and not two: the answer replaces held|1 and is not merged with it.
        QCOMPARE(rig.achievements->pending_count(), 1);
    }

    void offline_refresh_answers_inside_the_call()
    {
        rig.peer->push(MessageType::ACHIEVEMENT_EARNED, MatchRecords::achievement("held", 2));
        QVERIFY(TestLoop::wait_for([&] { return rig.achievements->pending_count() == 1; }));
        rig.client->disconnect_from_server();
        // The spy has to exist before the refresh, since the signal is emitted during the call.
        QSignalSpy refreshed(rig.achievements.get(), &AchievementNetService::pending_claims_refreshed);
        rig.achievements->refresh_pending_claims();
        QCOMPARE(refreshed.count(), 1); // inside the call
        // Offline, the list already held is reported, here the single claim held|2.
        QCOMPARE(refreshed[0][0].value<QList<AchievementClaim>>().size(), 1);
        QCOMPARE(rig.peer->frames_of(MessageType::LIST_PENDING_CLAIMS_REQUEST).size(), size_t(0));
    }

    void dispose_mid_refresh_answers_empty()
    {
        rig.peer->push(MessageType::ACHIEVEMENT_EARNED, MatchRecords::achievement("held", 1));
        QVERIFY(TestLoop::wait_for([&] { return rig.achievements->pending_count() == 1; }));
        rig.server->hold_pending_list = true;
        QSignalSpy refreshed(rig.achievements.get(), &AchievementNetService::pending_claims_refreshed);
        rig.achievements->refresh_pending_claims();
        QVERIFY(rig.until_frames(MessageType::LIST_PENDING_CLAIMS_REQUEST));
        // Disposing resolves the open refresh, so whoever waits for it is released, but with an
        // empty list and not with the cached held|1.
        rig.achievements->dispose();
        QCOMPARE(refreshed.count(), 1);
        QVERIFY(refreshed[0][0].value<QList<AchievementClaim>>().isEmpty());
        QCOMPARE(rig.achievements->pending_count(), 0);
        // Both later triggers, the released answer and the 10 s watchdog, must leave a disposed
        // service as it is.
        rig.server->answer_held_list();
        TestLoop::step(11.0, 0.5);
        QCOMPARE(refreshed.count(), 1);
        QCOMPARE(rig.achievements->pending_count(), 0);
    }

    void claims_data()
    {
        // Two claims, wins|1 and wins|2, are held before each row. The sent column is the number
        // of frames and also of answers, left the claims still held afterwards, and changed the
        // number of change signals.
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("refuse");
        QTest::addColumn<bool>("offline");
        QTest::addColumn<int>("sent");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("changed");
        QTest::newRow("success drops it") << "wins" << 1 << false << false << 1 << 1 << 1;
        QTest::newRow("failure keeps it") << "wins" << 1 << true << false << 1 << 2 << 0;
        // A successful answer signals a change even if the claim was not in the list: nothing is
        // removed, so two stay, yet the signal comes once.
        QTest::newRow("not held still signals") << "other" << 5 << false << false << 1 << 2 << 1;
        // The last three rows are stopped on the client: without a frame there is no answer, and
        // the list stays as it was.
        QTest::newRow("level 0 not sent") << "wins" << 0 << false << false << 0 << 2 << 0;
        QTest::newRow("empty id not sent") << "" << 1 << false << false << 0 << 2 << 0;
        QTest::newRow("offline not sent") << "wins" << 1 << false << true << 0 << 2 << 0;
    }

    void claims()
    {
        QFETCH(QString, id);
        QFETCH(int, level);
        QFETCH(bool, refuse);
        QFETCH(bool, offline);
        QFETCH(int, sent);
        QFETCH(int, left);
        QFETCH(int, changed);
        rig.peer->push(MessageType::ACHIEVEMENT_EARNED, MatchRecords::achievement("wins", 1));
        rig.peer->push(MessageType::ACHIEVEMENT_EARNED, MatchRecords::achievement("wins", 2));
        QVERIFY(TestLoop::wait_for([&] { return rig.achievements->pending_count() == 2; }));
        rig.server->refuse_achievement_claims = refuse;
        if (offline)
            rig.client->disconnect_from_server();
        // The spies are created after the two notices were taken in, so the change signals of
        // those notices do not count.
        QSignalSpy answered(rig.achievements.get(), &AchievementNetService::claim_response_received);
        QSignalSpy changes(rig.achievements.get(), &AchievementNetService::pending_claims_changed);
        rig.achievements->send_claim_request(id, level);
        // Rows that send nothing have no answer to wait for; for them only the pump below gives a
        // wrong frame time to show.
        if (sent)
            QVERIFY(TestLoop::wait_for([&] { return answered.count() > 0; }));
        TestLoop::pump(30);
        QCOMPARE(int(rig.peer->frames_of(MessageType::CLAIM_ACHIEVEMENT_REWARD).size()), sent);
        QCOMPARE(answered.count(), sent);
        QCOMPARE(rig.achievements->pending_count(), left);
        QCOMPARE(changes.count(), changed);
        // A refusal is still reported through the same signal, with no coins. The guard is needed
        // because answered[0] exists only when something was sent.
        if (sent)
            QCOMPARE(answered[0][0].toJsonObject().value("CoinsAwarded").toInt(), refuse ? 0 : 500);
    }

    void legacy_unlock_is_logged_only()
    {
        LogCapture log;
        QSignalSpy changed(rig.achievements.get(), &AchievementNetService::pending_claims_changed);
        // The helper returns after the frame was handled, so the log line can be checked at once.
        // A frame of this type adds no pending claim and signals no change.
        push(MessageType::ACHIEVEMENT_UNLOCKED, QJsonObject{{"AchievementId", "wins"}, {"NewLevel", 2}, {"LeveledUp", true},
                                                            {"Completed", false}, {"CoinReward", 100}, {"GemReward", 2},
                                                            {"XpReward", 9}});
        QCOMPARE(log.count("[ACHIEVEMENTS-LEGACY] AchievementUnlocked id=wins level=2 leveledUp=true completed=false "
                           "coins=100 gems=2 xp=9"),
                 1);
        QCOMPARE(changed.count(), 0);
    }

    // --- rewards ----------------------------------------------------------------------

    void reward_claims_data()
    {
        // The enum travels as an int and is cast back in reward_claims.
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("timed_out");
        QTest::newRow("by key") << int(Answer::ByKey) << true << "" << false;
        // An answer without a key can be matched only because a single claim is waiting;
        // reward_overlaps covers the case with two.
        QTest::newRow("empty key, one waiting") << int(Answer::EmptyKey) << true << "" << false;
        // The first answer settles the claim. The second finds none waiting and is logged as an
        // orphan.
        QTest::newRow("answered twice") << int(Answer::Twice) << true << "" << false;
        QTest::newRow("refused") << int(Answer::Refuse) << false << "already claimed" << false;
        // A success flag without a reward counts as a failure, with a general error text in place
        // of a server message.
        QTest::newRow("success without reward") << int(Answer::NoReward) << false << "Claim failed" << false;
        QTest::newRow("never") << int(Answer::Never) << false << "ClaimReward timed out after 20000ms" << true;
    }

    void reward_claims()
    {
        QFETCH(int, answer);
        QFETCH(bool, ok);
        QFETCH(QString, error);
        QFETCH(bool, timed_out);
        // Must be set before the claim is sent, because the server answers according to this
        // field.
        rig.server->reward_answer = Answer(answer);
        QSignalSpy claimed(rig.rewards.get(), &RewardNetService::reward_claimed);
        LogCapture log;
        // The limit of 30 s lies above the claim's default timeout of 20 s, so the row that is
        // never answered still ends with a result.
        const auto r = TaskRunner::run(rig.rewards->claim_reward("daily_reward", "inventory"), 30.0, 0.25);
        QVERIFY(r.has_value());
        QCOMPARE(r->value("ok").toBool(), ok);
        QCOMPARE(r->value("error").toString(), error);
        QCOMPARE(r->value("timed_out").toBool(), timed_out);
        // The signal reports successes only; failures are visible in the task's result alone.
        QCOMPARE(claimed.count(), ok ? 1 : 0);
        if (ok)
            QCOMPARE(r->value("reward").toObject().value("CoinAmount").toInt(), 1000);
        else
            QVERIFY(r->value("reward").toObject().isEmpty());
        const auto sent = rig.peer->frames_of(MessageType::CLAIM_REWARD);
        QCOMPARE(sent.size(), size_t(1));
        QCOMPARE(sent[0].env.data, QJsonObject({{"RewardKey", "daily_reward"}, {"Source", "inventory"}}));
        // The claim is released on each outcome, timeout and refusal included. An entry left
        // behind would block a later claim with the same key.
        QCOMPARE(rig.rewards->claims_in_flight(), 0);
        // The second answer of the "answered twice" row can come after the task has ended, so the
        // log is read only after a pump.
        TestLoop::pump(30);
        QCOMPARE(log.matching("RewardService: orphan").size(), answer == int(Answer::Twice) ? 1 : 0);
    }

    void reward_overlaps()
    {
        // Two keys side by side; an empty-key answer is then an orphan and both time out.
        rig.server->reward_answer = Answer::EmptyKey;
        LogCapture log;
        // The shorter timeout of 3000 ms keeps the stepping below brief.
        auto a = TaskRunner::start(rig.rewards->claim_reward("a", "inventory", 3000));
        auto b = TaskRunner::start(rig.rewards->claim_reward("b", "inventory", 3000));
        // A key that is still waiting is refused on the client, so only two frames leave for the
        // three calls.
        auto again = TaskRunner::start(rig.rewards->claim_reward("a", "inventory", 3000));
        // One second is well below the 3 s timeout, so this result can only come from the overlap
        // check.
        QVERIFY(TestLoop::step_until([&] { return again->has_value(); }, 1.0));
        QCOMPARE((*again)->value("error").toString(), QStringLiteral("claim already inflight"));
        QVERIFY(TestLoop::step_until([&] { return a->has_value() && b->has_value(); }, 5.0));
        QVERIFY((*a)->value("timed_out").toBool());
        QVERIFY((*b)->value("timed_out").toBool());
        // One orphan line for each of the two requests sent: with two claims waiting, an empty key
        // does not tell which one is meant.
        QCOMPARE(log.matching("RewardService: orphan ClaimRewardResponse success=true key= message=").size(), 2);
        QCOMPARE(rig.peer->frames_of(MessageType::CLAIM_REWARD).size(), size_t(2));
    }

    void reward_without_server_data()
    {
        QTest::addColumn<bool>("signed_in");
        QTest::addColumn<bool>("debug_build");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("coins");
        QTest::addColumn<QString>("title");
        QTest::newRow("empty key") << true << true << "" << false << "rewardKey required" << 0 << "";
        // Signed out with sample rewards on, a listed key gives its own coins and title, here
        // 1000.
        QTest::newRow("signed out, debug, listed") << false << true << "daily_reward" << true << "" << 1000 << "جایزه روزانه";
        // A key outside the sample list gets 100 coins and its own name as title.
        QTest::newRow("signed out, debug, other") << false << true << "odd_key" << true << "" << 100 << "odd_key";
        QTest::newRow("signed out, release") << false << false << "daily_reward" << false << "not logged in" << 0 << "";
        // The sample rewards are for signed-out players only: here they are switched on, but the
        // player is signed in and gets the connection error.
        QTest::newRow("socket down") << true << true << "daily_reward" << false << "not connected" << 0 << "";
    }

    void reward_without_server()
    {
        QFETCH(bool, signed_in);
        QFETCH(bool, debug_build);
        QFETCH(QString, key);
        QFETCH(bool, ok);
        QFETCH(QString, error);
        QFETCH(int, coins);
        QFETCH(QString, title);
        // Captured by value, since the provider is stored in the service and can be called after
        // this function's locals are gone.
        rig.rewards->is_logged_in_provider = [signed_in] { return signed_in; };
        rig.rewards->sample_rewards_when_signed_out = debug_build;
        // This row is picked by its tag, so the text must stay equal to the one in
        // reward_without_server_data.
        if (QTest::currentDataTag() == QLatin1String("socket down"))
            rig.client->disconnect_from_server();
        auto r = TaskRunner::start(rig.rewards->claim_reward(key, "inventory"));
        if (!key.isEmpty()) {
            // At 0.1 s the answer must still be open. The row with the empty key is left out of
            // this check.
            TestLoop::step(0.1, 0.05);
            QVERIFY(!r->has_value()); // answered after 150 ms, not at once
        }
        QVERIFY(TestLoop::step_until([&] { return r->has_value(); }, 1.0));
        QCOMPARE((*r)->value("ok").toBool(), ok);
        QCOMPARE((*r)->value("error").toString(), error);
        const QJsonObject reward = (*r)->value("reward").toObject();
        QCOMPARE(reward.value("CoinAmount").toInt(), coins);
        QCOMPARE(reward.value("Title").toString(), title);
        // None of these rows may reach the server, not even the successful ones.
        QCOMPARE(rig.peer->frames_of(MessageType::CLAIM_REWARD).size(), size_t(0));
    }

    // --- presence ---------------------------------------------------------------------

    void presence_snapshot_and_expiry()
    {
        // "unknown" means there is no usable snapshot, which differs from "hidden" further down.
        QCOMPARE(rig.presence->status("a"), QStringLiteral("unknown"));
        rig.server->presence_friends = QJsonObject{{"a", true}, {"b", false}};
        rig.presence->refresh();
        QVERIFY(rig.presence->pending);
        QVERIFY(TestLoop::wait_for([&] { return rig.presence->has_snapshot; }));
        // The request carries the id the service remembers, by which it later recognises the
        // matching snapshot.
        QCOMPARE(rig.peer->frames_of(MessageType::FRIENDS_PRESENCE_REQUEST)[0].env.data.value("RequestId").toInt(),
                 rig.presence->request_id());
        QCOMPARE(rig.presence->status("a"), QStringLiteral("online"));
        QCOMPARE(rig.presence->status("b"), QStringLiteral("offline"));
        // A snapshot is present but does not list this player, so the answer is "hidden" and not
        // "unknown".
        QCOMPARE(rig.presence->status("c"), QStringLiteral("hidden"));
        QVERIFY(!rig.presence->pending);
        // Together with the 1.5 s below this brackets the snapshot's lifetime: still valid after
        // 59 s, expired by 60.5 s.
        TestLoop::step(59.0, 0.5);
        QCOMPARE(rig.presence->status("a"), QStringLiteral("online"));
        TestLoop::step(1.5, 0.5);
        QCOMPARE(rig.presence->status("a"), QStringLiteral("unknown"));
    }

    void presence_refused_data()
    {
        // A request_id of -1 leaves the answer matched to its request; the value 9 makes it belong
        // to another one.
        QTest::addColumn<QJsonObject>("friends");
        QTest::addColumn<bool>("success");
        QTest::addColumn<qint64>("request_id");
        // One bad value refuses the whole snapshot: a has a valid true, yet its status stays
        // unknown.
        QTest::newRow("a non-bool value") << QJsonObject{{"a", true}, {"b", 1}} << true << qint64(-1);
        QTest::newRow("success false") << QJsonObject{{"a", true}} << false << qint64(-1);
        QTest::newRow("another request id") << QJsonObject{{"a", true}} << true << qint64(9);
    }

    void presence_refused()
    {
        QFETCH(QJsonObject, friends);
        QFETCH(bool, success);
        QFETCH(qint64, request_id);
        rig.server->presence_friends = friends;
        rig.server->presence_success = success;
        rig.server->presence_request_id = request_id;
        rig.presence->refresh();
        QVERIFY(rig.until_frames(MessageType::FRIENDS_PRESENCE_REQUEST));
        // A refused snapshot has no signal to wait for, so the test waits for the request and then
        // lets the loop run.
        TestLoop::pump(60);
        QVERIFY(!rig.presence->has_snapshot);
        QCOMPARE(rig.presence->status("a"), QStringLiteral("unknown"));
        // A stale snapshot leaves the request waiting; the others end it.
        QCOMPARE(rig.presence->pending, request_id >= 0);
    }

    void presence_time_out_and_stale_answers()
    {
        // The server holds back its own answers for the whole test, so the only snapshots are
        // those pushed below.
        rig.server->hold_presence = true;
        rig.presence->refresh();
        QVERIFY(rig.until_frames(MessageType::FRIENDS_PRESENCE_REQUEST));
        // Long enough to pass the request's timeout, which clears pending without a snapshot.
        TestLoop::step(8.5, 0.5);
        QVERIFY(!rig.presence->pending);
        // A snapshot for the timed-out request is ignored.
        push(MessageType::FRIENDS_PRESENCE_SNAPSHOT, QJsonObject{{"RequestId", 1}, {"Success", true}, {"Friends", QJsonObject{{"a", true}}}});
        QVERIFY(!rig.presence->has_snapshot);
        // A second refresh makes the first stale: only its own id is taken.
        rig.presence->refresh();
        // Read before the next refresh, which gives the service a new id.
        const qint64 first = rig.presence->request_id();
        rig.presence->refresh();
        push(MessageType::FRIENDS_PRESENCE_SNAPSHOT, QJsonObject{{"RequestId", first}, {"Success", true}, {"Friends", QJsonObject{{"a", true}}}});
        QVERIFY(!rig.presence->has_snapshot);
        push(MessageType::FRIENDS_PRESENCE_SNAPSHOT, QJsonObject{{"RequestId", rig.presence->request_id()}, {"Success", true},
                                                                 {"Friends", QJsonObject{{"a", true}}}});
        QCOMPARE(rig.presence->status("a"), QStringLiteral("online"));
        // The socket dropping empties it at once.
        rig.peer->close_connection(1001);
        QVERIFY(TestLoop::wait_for([&] { return rig.client->state() != NetworkClient::AUTHENTICATED; }));
        // The snapshot is only moments old, so it is the lost connection and not its age that
        // makes the status unknown.
        QCOMPARE(rig.presence->status("a"), QStringLiteral("unknown"));
        // Not authenticated: nothing is asked.
        const size_t asked = rig.peer->frames_of(MessageType::FRIENDS_PRESENCE_REQUEST).size();
        rig.presence->refresh();
        // Refused on the client: pending would otherwise wait for an answer to a request that was
        // never sent.
        QVERIFY(!rig.presence->pending);
        TestLoop::pump(20);
        QCOMPARE(rig.peer->frames_of(MessageType::FRIENDS_PRESENCE_REQUEST).size(), asked);
    }

    // --- chat, emotes, avatars --------------------------------------------------------

    void chat_both_ways()
    {
        auto other = other_seat();
        QVERIFY(other);
        // Declared after the second client, so this service is destroyed before the client it
        // uses.
        ChatNetService their_chat(other.get(), QStringLiteral("علی"));
        QSignalSpy heard(&their_chat, &ChatNetService::message_received);
        QSignalSpy sent(rig.chat.get(), &ChatNetService::message_sent);
        QVERIFY(rig.chat->send_chat_message(QStringLiteral("سلام <b>")));
        // The sent signal comes during the call, before the event loop has run.
        QCOMPARE(sent.count(), 1);
        QVERIFY(TestLoop::wait_for([&] { return heard.count() == 1; }));
        const QJsonObject msg = heard[0][0].toJsonObject();
        // Markup and non-Latin text must arrive unchanged; nothing is escaped on the way.
        QCOMPARE(msg.value("Message").toString(), QStringLiteral("سلام <b>"));
        QCOMPARE(msg.value("SenderName").toString(), QStringLiteral("سارا"));
        // The match is exact, so nothing that advances Clock may be put between sending and this
        // line. JSON numbers are doubles, which hold a millisecond count without loss.
        QCOMPARE(qint64(msg.value("Timestamp").toDouble()), Clock::now_ms());
        // A message that cannot leave is not reported as sent.
        rig.client->disconnect_from_server();
        QVERIFY(!rig.chat->send_chat_message(QStringLiteral("lost")));
        QCOMPARE(sent.count(), 1);
    }

    void emote_and_avatar_acks()
    {
        QSignalSpy acks(rig.emotes.get(), &EmoteNetService::emote_ack);
        QSignalSpy events(rig.emotes.get(), &EmoteNetService::emote_received);
        QVERIFY(rig.emotes->send_emote("game-1", "AI_bot", "laugh"));
        // The acknowledgement and the emote event are separate signals, so both have to be
        // awaited.
        QVERIFY(TestLoop::wait_for([&] { return acks.count() == 1 && events.count() == 1; }));
        QCOMPARE(acks[0][0].toJsonObject().value("NewCoins").toInt(), 950);
        QCOMPARE(events[0][0].toJsonObject().value("EmoteId").toString(), QStringLiteral("laugh"));
        // The sender gets an event for its own emote too.
        QCOMPARE(events[0][0].toJsonObject().value("SenderPlayerId").toString(), ServiceRig::ME);
        // From here on the server refuses: the acknowledgement still comes, now with this error
        // code, but no further event follows.
        rig.server->emote_refusal = QStringLiteral("EMOTE_COOLDOWN");
        rig.emotes->send_emote("game-1", "AI_bot", "laugh");
        QVERIFY(TestLoop::wait_for([&] { return acks.count() == 2; }));
        QCOMPARE(acks[1][0].toJsonObject().value("ErrorCode").toString(), QStringLiteral("EMOTE_COOLDOWN"));
        QCOMPARE(events.count(), 1);

        QSignalSpy bought(rig.avatars.get(), &AvatarNetService::avatar_ack);
        QVERIFY(rig.avatars->buy_avatar("ava"));
        QVERIFY(TestLoop::wait_for([&] { return bought.count() == 1; }));
        QCOMPARE(bought[0][0].toJsonObject().value("Character").toString(), QStringLiteral("ava"));
        // Checks the request as well as the acknowledgement: the character must have been in the
        // frame that left.
        QCOMPARE(rig.peer->frames_of(MessageType::BUY_AVATAR)[0].env.data.value("Character").toString(), QStringLiteral("ava"));
    }
};

// Unlike the guiless variant, this main creates a GUI or widgets application when the test is
// built with those Qt modules.
QTEST_MAIN(TestPlayerNetServices)
#include "test_player_net_services.moc"
