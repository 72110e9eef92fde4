/*
 * Drives the client's network services against a rig that holds a scripted peer and a small game
 * server, and checks what the services emit, store and send back. A typical test sets up signal
 * spies, pushes a raw frame or calls a service method, lets the event loop run until a count is
 * reached, and then compares values. The peer's record of received frames shows what really went
 * out, including that nothing did. Where silence is expected, a later frame or a fixed stretch of
 * pumping gives a wrong reaction time to show before the counts are read. Data-driven tests come
 * in pairs, with rows built in the function whose name ends in _data.
 */
#include "support/service_rig.h"

#include "core/services/match_league.h"
#include "support/log_capture.h"
#include "support/match_records.h"

#include <QJsonArray>
#include <QSignalSpy>


// Qt Test calls each private slot as a test, apart from the reserved names and the _data
// functions, and runs init and cleanup around each row of a data-driven one. The rig is a member
// and so shared by all tests; the stop and start between them separate one test's traffic from the
// next.
class TestGameServices : public QObject
{
    Q_OBJECT
    ServiceRig rig;

    // Pushes one frame and lets it through the client's frame step.
    bool push_and_wait(int type, const QJsonObject &data, const std::function<bool()> &until)
    {
        rig.peer->push(type, data);
        return TestLoop::wait_for(until);
    }

    // Returns the id the server gave the game, but not before the backgammon service has announced
    // the session, so callers may use current_game_id at once. On a time-out the result is an
    // empty string, because QVERIFY cannot be used in a function that returns a value.
    QString start_backgammon()
    {
        // The spy has to exist before the game is started: it counts emissions from its
        // construction on and knows nothing of earlier ones.
        QSignalSpy started(rig.backgammon.get(), &BackgammonGameService::session_started);
        const QString id = rig.server->start_game(QStringLiteral("Backgammon"), ServiceRig::ME);
        if (!TestLoop::wait_for([&] { return started.count() == 1; }))
            return {};
        return id;
    }

private slots:
    void initTestCase() { TestLoop::init_test_env(); }
    // A failed QVERIFY here makes Qt Test skip the body of the test, so no test runs on a rig that
    // did not start.
    void init() { QVERIFY(rig.start()); }
    // Runs after a failed test as well, since a failing check merely returns from the test
    // function.
    void cleanup() { rig.stop(); }

    // --- session starts -------------------------------------------------------------

    void session_start_record_data()
    {
        // Values are streamed into a row in the order the columns are added, and QFETCH finds them
        // by these names and types. The message types are cast to int for that reason: a value of
        // another type would not match the column.
        QTest::addColumn<int>("type");
        QTest::addColumn<QJsonObject>("msg");
        QTest::addColumn<bool>("emitted");
        QTest::addColumn<QJsonObject>("expect"); // keys that must hold these values
        // Keys the record must not contain at all; a key that is present but null counts as a
        // failure.
        QTest::addColumn<QStringList>("absent");

        // Seat one is the rig's own player. The other seats keep the defaults of the record
        // builder.
        MatchRecords::Seats s;
        s.p1 = ServiceRig::ME;
        QJsonObject ludo = MatchRecords::ludo_start("g-l", s);
        QTest::newRow("ludo whole") << int(MessageType::LUDO_SESSION_START) << ludo << true
                                    << QJsonObject{{"GameType", "Ludo"}, {"Player1Id", ServiceRig::ME}, {"Player1Cups", 40},
                                                   {"Player2Arena", "classic"}, {"Player1Level", 7}}
                                    << QStringList{"Player3Id", "InitialGameState"};
        // Missing cups and a missing level are treated differently: the cups key stays out of the
        // record, while the level is filled in as 0. Seat two still has its 35 cups, so a gap in
        // one seat does not affect the other.
        QJsonObject no_cups = ludo;
        no_cups.remove("Player1Cups");
        no_cups.remove("Player1Level");
        QTest::newRow("ludo without cups or level") << int(MessageType::LUDO_SESSION_START) << no_cups << true
                                                    << QJsonObject{{"Player1Level", 0}, {"Player2Cups", 35}}
                                                    << QStringList{"Player1Cups"};
        // A null counts as missing, so the key is left out rather than passed on as null or turned
        // into 0.
        QJsonObject null_cups = ludo;
        null_cups.insert("Player1Cups", QJsonValue::Null);
        QTest::newRow("ludo cups null") << int(MessageType::LUDO_SESSION_START) << null_cups << true << QJsonObject{}
                                        << QStringList{"Player1Cups"};
        // A number sent as text is converted: "12" has to arrive as the number 12, and the
        // comparison would fail if it stayed a string.
        QJsonObject text_cups = ludo;
        text_cups.insert("Player1Cups", "12");
        QTest::newRow("ludo cups as text") << int(MessageType::LUDO_SESSION_START) << text_cups << true
                                           << QJsonObject{{"Player1Cups", 12}} << QStringList{};
        // Text that is no number gives -1. That keeps "sent but unreadable" apart from "not sent",
        // where the key is absent, and from a real count of 0.
        QJsonObject bad_cups = ludo;
        bad_cups.insert("Player1Cups", "many");
        QTest::newRow("ludo cups unreadable") << int(MessageType::LUDO_SESSION_START) << bad_cups << true
                                              << QJsonObject{{"Player1Cups", -1}} << QStringList{};
        // This start nests its seats inside State, and the expected record is flat: State's
        // Player1 ends up as Player1Id, Player1Cups and so on, with State itself gone.
        QJsonObject snl = MatchRecords::snl_start("g-s", s);
        QTest::newRow("snl whole") << int(MessageType::SNL_SESSION_START) << snl << true
                                   << QJsonObject{{"GameType", "SnakesAndLadders"}, {"Player1Id", ServiceRig::ME},
                                                  {"Player2Name", "ربات"}, {"Player1AvatarConfig", "char=ava;skin=2"},
                                                  {"Player1Cups", 15}, {"Player1Arena", "jungle"}}
                                   << QStringList{"Player1WinReward", "State"};
        // QJsonObject hands out copies, so the nested records are taken out, changed, and put back
        // from the inside outwards. Without the two inserts the message would keep its old level.
        QJsonObject snl_no_level = snl;
        QJsonObject state = snl_no_level.value("State").toObject();
        QJsonObject p1 = state.value("Player1").toObject();
        p1.remove("Level");
        state.insert("Player1", p1);
        state.remove("Player2");
        snl_no_level.insert("State", state);
        // The default level is 1 here, against 0 for the ludo start. A seat that is missing
        // altogether still gets its keys: an empty id and level 1.
        QTest::newRow("snl without level or second seat") << int(MessageType::SNL_SESSION_START) << snl_no_level << true
                                                          << QJsonObject{{"Player1Level", 1}, {"Player2Level", 1}, {"Player2Id", ""}}
                                                          << QStringList{};
        // With no State there are no seats to flatten, so the start is discarded instead of being
        // passed on half filled. The next row checks that a State holding text ends the same way.
        QJsonObject snl_no_state = snl;
        snl_no_state.remove("State");
        QTest::newRow("snl without state") << int(MessageType::SNL_SESSION_START) << snl_no_state << false << QJsonObject{}
                                           << QStringList{};
        QJsonObject snl_state_text = snl;
        snl_state_text.insert("State", "nope");
        QTest::newRow("snl state not a record") << int(MessageType::SNL_SESSION_START) << snl_state_text << false
                                                << QJsonObject{} << QStringList{};
        // This kind of start is already flat. The two expected keys are a sample, as the test also
        // compares the entire record with the message.
        QJsonObject bg = MatchRecords::backgammon_start("g-b", s, ServiceRig::ME);
        QTest::newRow("backgammon passed whole") << int(MessageType::GAME_SESSION_START) << bg << true
                                                 << QJsonObject{{"Player1BeadSkin", "bead_gold"}, {"Player2Arena", "default"}}
                                                 << QStringList{};
    }

    void session_start_record()
    {
        QFETCH(int, type);
        QFETCH(QJsonObject, msg);
        QFETCH(bool, emitted);
        QFETCH(QJsonObject, expect);
        QFETCH(QStringList, absent);
        QStringList skins;
        // Writes down each seeding in call order as "colour=skin". A seat without a skin still
        // makes a call and shows up as "red=" or "green=", so the lists below check the order and
        // the empty seats too.
        MatchCosmetics::set_match_bead_skin = [&](const QString &c, const QString &s) { skins << c + '=' + s; };
        QSignalSpy spy(rig.lobby.get(), &LobbyNetService::game_session_started);
        // Capturing begins before the push, so the discard message cannot slip by uncounted.
        LogCapture log;
        rig.peer->push(type, msg);
        // Stops on either outcome, so the rows that expect a discard need not sit out the full
        // time-out. The result is ignored on purpose: the count below decides.
        TestLoop::wait_for([&] { return spy.count() > 0 || log.count("LobbyService: snl session start missing State, discarding") > 0; });
        // Leaves room for a second emission, so that a count of 1 means exactly one and not merely
        // the first of several.
        TestLoop::pump(20);
        QCOMPARE(spy.count(), emitted ? 1 : 0);
        // The skins are seeded even when the start goes no further.
        if (type == MessageType::LUDO_SESSION_START)
            QCOMPARE(skins, QStringList({"yellow=bead_gold", "blue=bead_wood", "red=", "green="}));
        else if (type == MessageType::SNL_SESSION_START)
            QCOMPARE(skins, QStringList({"blue=bead_gold", "yellow=bead_wood", "red=", "green="}));
        else
            QVERIFY(skins.isEmpty());
        // After a discard the spy is empty, and reading its first entry would be out of range.
        if (!emitted)
            return;
        // First emission, first argument: the spy stores each emission as a list of its arguments.
        const QJsonObject record = spy.at(0).at(0).toJsonObject();
        // Compares just the keys the row names. A missing key reads as Undefined, which differs
        // from 0 and from an empty string, so a default that was not filled in is caught.
        for (auto it = expect.begin(); it != expect.end(); ++it)
            QCOMPARE(record.value(it.key()), it.value());
        // Asks for the key itself, because reading a value could not tell an unexpected null from
        // what the row allows.
        for (const QString &key : absent)
            QVERIFY2(!record.contains(key), qPrintable(key));
        // A backgammon start must come through unchanged, with no key added, dropped or converted.
        if (type == MessageType::GAME_SESSION_START)
            QCOMPARE(record, msg);
        // The league record stands before anyone hears of the start.
        QCOMPARE(MatchLeague::game_session_id, msg.value("GameId").toString());
    }

    // Pins the order in which a start is announced: listeners of the lobby run while the
    // backgammon service still holds no game, and those of the service run once it does. Code
    // hooked to the lobby signal therefore cannot rely on current_game_id.
    void lobby_emits_before_the_game_service_takes_the_game()
    {
        // Both listeners append the id held at the moment they are called, so one list shows order
        // and state together. With a game "g" it must read "lobby:" and then "service:g".
        QStringList seen;
        connect(rig.lobby.get(), &LobbyNetService::game_session_started, this,
                [&] { seen << "lobby:" + rig.backgammon->current_game_id; });
        connect(rig.backgammon.get(), &BackgammonGameService::session_started, this,
                [&] { seen << "service:" + rig.backgammon->current_game_id; });
        const QString id = start_backgammon();
        QCOMPARE(seen, QStringList({"lobby:", "service:" + id}));
        QCOMPARE(rig.ludo->current_game_id, QString());
    }

    // The lobby passes on both starts, yet the service must take neither: one names another game
    // type, the other has an empty id. The match session has to stay inactive as well.
    void backgammon_start_of_another_type_or_without_id_is_dropped()
    {
        MatchRecords::Seats s;
        QJsonObject other = MatchRecords::backgammon_start("g-x", s, "p1");
        other.insert("GameType", "Ludo");
        QJsonObject no_id = MatchRecords::backgammon_start("", s, "p1");
        QSignalSpy lobby(rig.lobby.get(), &LobbyNetService::game_session_started);
        rig.peer->push(MessageType::GAME_SESSION_START, other);
        rig.peer->push(MessageType::GAME_SESSION_START, no_id);
        // Two lobby emissions show that both frames reached the client; without that, the empty id
        // below would prove nothing.
        QVERIFY(TestLoop::wait_for([&] { return lobby.count() == 2; }));
        QCOMPARE(rig.backgammon->current_game_id, QString());
        QVERIFY(!rig.match->is_active());
    }

    // --- intents --------------------------------------------------------------------

    void intents_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<int>("type");
        // Must be written in alphabetical order. QJsonObject::keys() returns sorted names, and the
        // test compares the two lists element by element, so a key out of place fails just like a
        // missing one.
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("request_game_state") << "request_game_state" << int(MessageType::GET_GAME_STATE) << QStringList{"GameId", "PlayerId"};
        QTest::newRow("resign") << "send_resignation" << int(MessageType::RESIGN_FROM_GAME) << QStringList{"GameId", "PlayerId", "Timestamp"};
        QTest::newRow("rethrow") << "send_rethrow_dice" << int(MessageType::RETHROW_DICE) << QStringList{"GameId", "PlayerId", "Timestamp"};
        QTest::newRow("buy power") << "send_buy_power" << int(MessageType::BUY_POWER) << QStringList{"GameId", "PlayerId", "PowerType", "Timestamp"};
        // The one payload here without GameId and PlayerId, which is why the test looks at those
        // two only when they are present.
        QTest::newRow("backgammon move") << "send_move" << int(MessageType::BACKGAMMON_GAME_MOVE)
                                         << QStringList{"DiceSequence", "DiceValue", "FromPosition", "MoveTimestamp", "MoveType", "ToPosition"};
        // A roll and a token move share one message type and the same outer keys; the contents of
        // Move tell them apart.
        QTest::newRow("ludo roll") << "send_dice_roll" << int(MessageType::LUDO_GAME_MOVE) << QStringList{"GameId", "Move", "MoveTimestamp", "PlayerId"};
        QTest::newRow("ludo token") << "send_token_move" << int(MessageType::LUDO_GAME_MOVE) << QStringList{"GameId", "Move", "MoveTimestamp", "PlayerId"};
        // The names ludo_power and snl_power are not methods. Both services call theirs
        // send_power_activation, so the row needs a name of its own to say which service is meant.
        QTest::newRow("ludo power") << "ludo_power" << int(MessageType::LUDO_POWER_ACTIVATE) << QStringList{"Activation", "GameId", "PlayerId", "Timestamp"};
        QTest::newRow("snl roll") << "send_roll" << int(MessageType::SNL_GAME_MOVE) << QStringList{"GameId", "PlayerId", "Timestamp"};
        QTest::newRow("snl commit") << "send_commit_move" << int(MessageType::SNL_GAME_COMMIT_MOVE) << QStringList{"GameId", "PlayerId", "Timestamp"};
        QTest::newRow("snl power") << "snl_power" << int(MessageType::SNL_POWER_ACTIVATE) << QStringList{"Activation", "GameId", "PlayerId", "Timestamp"};
        QTest::newRow("snl draft") << "send_power_draft_choice" << int(MessageType::SNL_POWER_DRAFT_CHOOSE) << QStringList{"ChosenPower", "GameId", "PlayerId", "Timestamp"};
    }

    void intents()
    {
        QFETCH(QString, op);
        QFETCH(int, type);
        QFETCH(QStringList, keys);
        rig.server->auto_match = false;
        // Not const, because sending may write into the record: the snakes and ladders service
        // puts the activating player into the caller's object, as checked at the end.
        QJsonObject activation{{"PowerType", 2}, {"TargetPlayerId", "AI_bot"}};
        // The service chosen here is the one that is later given a game, so it has to be the one
        // that run() sends through. Operations that belong to the base class, such as resigning or
        // buying a power, go through backgammon. A new operation of another service needs a
        // matching prefix here.
        GameServiceBase *service = rig.backgammon.get();
        if (op.startsWith("send_dice") || op.startsWith("send_token") || op == "ludo_power")
            service = rig.ludo.get();
        else if (op.startsWith("send_roll") || op.startsWith("send_commit") || op == "snl_power" || op.startsWith("send_power_draft"))
            service = rig.snl.get();
        // Kept as a lambda so that exactly the same call is made twice, first without a game and
        // then with one. A name that matches no branch sends nothing and fails at the wait for the
        // frame.
        const auto run = [&] {
            if (op == "request_game_state") service->request_game_state();
            else if (op == "send_resignation") service->send_resignation();
            else if (op == "send_rethrow_dice") service->send_rethrow_dice();
            else if (op == "send_buy_power") service->send_buy_power(3);
            else if (op == "send_move") rig.backgammon->send_move(1, 6, 3, 3, QJsonArray{3});
            else if (op == "send_dice_roll") rig.ludo->send_dice_roll(LudoGameService::BLUE);
            else if (op == "send_token_move") rig.ludo->send_token_move(QJsonObject{{"MoveType", 2}, {"TokenIndex", 1}});
            else if (op == "ludo_power") rig.ludo->send_power_activation(activation);
            else if (op == "send_roll") rig.snl->send_roll();
            else if (op == "send_commit_move") rig.snl->send_commit_move();
            else if (op == "snl_power") rig.snl->send_power_activation(activation);
            else if (op == "send_power_draft_choice") rig.snl->send_power_draft_choice(4);
        };
        // Outside a game nothing goes out.
        run();
        // There is nothing to wait for when a call is expected to do nothing, so the loop runs for
        // a fixed time in which a wrongly sent frame could arrive.
        TestLoop::pump(30);
        QCOMPARE(int(rig.peer->frames_of(type).size()), 0);

        // Gives the service an id directly, without a start from the server, which is enough to
        // open the guard on its intents.
        service->adopt_restored_game("g-7");
        run();
        QVERIFY(rig.until_frames(type));
        const auto frames = rig.peer->frames_of(type);
        // One frame after two calls: the call made outside a game was dropped, not held back and
        // sent once a game existed.
        QCOMPARE(int(frames.size()), 1);
        const QJsonObject d = frames[0].env.data;
        QStringList got = d.keys();
        QCOMPARE(got, keys);
        // The envelope names the player in each case, so a backgammon move, whose data has no
        // PlayerId, can still be attributed.
        QCOMPARE(frames[0].env.player_id, ServiceRig::ME);
        if (d.contains("GameId")) {
            QCOMPARE(d.value("GameId").toString(), QString("g-7"));
            QCOMPARE(d.value("PlayerId").toString(), ServiceRig::ME);
        }
        // The colour travels as a number: BLUE must arrive as PlayerColor 2, with MoveType 0 for a
        // roll and no further keys.
        if (op == "send_dice_roll")
            QCOMPARE(d.value("Move").toObject(), (QJsonObject{{"MoveType", 0}, {"PlayerColor", 2}}));
        if (op == "snl_power") {
            // The caller's own record comes back holding the activating player.
            QCOMPARE(activation.value("ActivatingPlayerId").toString(), ServiceRig::ME);
            QCOMPARE(d.value("Activation").toObject().value("ActivatingPlayerId").toString(), ServiceRig::ME);
        }
    }

    // An activation without content is dropped even though the service is in a game.
    void empty_snl_activation_sends_nothing()
    {
        rig.snl->adopt_restored_game("g-1");
        QJsonObject empty;
        rig.snl->send_power_activation(empty);
        // The roll serves as a marker. It is sent after the activation on the same connection, so
        // once it has arrived an activation frame would have arrived too, and no fixed waiting
        // time is needed.
        rig.snl->send_roll();
        QVERIFY(rig.until_frames(MessageType::SNL_GAME_MOVE));
        QCOMPARE(int(rig.peer->frames_of(MessageType::SNL_POWER_ACTIVATE).size()), 0);
        // A dropped activation leaves the caller's record alone: no activating player is written
        // into it.
        QVERIFY(empty.isEmpty());
    }

    // --- conclusions ----------------------------------------------------------------

    void conclusions_data()
    {
        // The three ids stand in the order of the services array in the test. "g1,,g3" puts
        // backgammon in g1 and snakes and ladders in g3, with ludo in no game.
        QTest::addColumn<QString>("held"); // "bg,ludo,snl" game ids ("" for none)
        // A QJsonValue rather than a string, since a missing key and an empty string are separate
        // cases. Both end each held game.
        QTest::addColumn<QJsonValue>("game_id"); // undefined: no key
        QTest::addColumn<QString>("ends"); // which services emit game_concluded
        QTest::newRow("own backgammon game") << "g1,g2," << QJsonValue("g1") << "bg";
        QTest::newRow("own ludo game") << "g1,g2," << QJsonValue("g2") << "ludo";
        QTest::newRow("no id ends every held game") << "g1,,g3" << QJsonValue(QJsonValue::Undefined) << "bg,snl";
        QTest::newRow("empty id ends every held game") << "g1,g2," << QJsonValue("") << "bg,ludo";
        QTest::newRow("another game ends none") << "g1,g2,g3" << QJsonValue("g-old") << "";
        QTest::newRow("no game held") << ",," << QJsonValue("g1") << "";
    }

    void conclusions()
    {
        QFETCH(QString, held);
        QFETCH(QJsonValue, game_id);
        QFETCH(QString, ends);
        // Empty parts are kept by split, so ",," still gives three entries and the index below is
        // valid for each service.
        const QStringList ids = held.split(',');
        // This array, the names and the split ids share one index, so their order must stay the
        // same.
        GameServiceBase *services[] = {rig.backgammon.get(), rig.ludo.get(), rig.snl.get()};
        const char *names[] = {"bg", "ludo", "snl"};
        QStringList ended, received;
        QList<QJsonObject> records;
        for (int i = 0; i < 3; ++i) {
            // Adopting an empty id is how a row puts a service in no game.
            services[i]->adopt_restored_game(ids[i]);
            // The index is captured by value because the loop variable is gone when the signal
            // fires. A failing check inside the lambda returns from the lambda alone; the name is
            // then not added, and the comparison below fails as well.
            connect(services[i], &GameServiceBase::game_concluded, this, [&, i](const QJsonObject &m) {
                // The id is still held while the listeners run.
                QVERIFY(services[i]->is_in_game());
                ended << names[i];
                records << m;
            });
            // This signal is expected from all three services whatever game they hold, while
            // game_concluded comes only from those whose game ends. Code that needs to hear of
            // each conclusion has to use this one.
            connect(services[i], &GameServiceBase::conclusion_received, this,
                    [&, i](const QJsonObject &m) { received << names[i]; records << m; });
        }
        MatchRecords::Seats s;
        s.p1 = ServiceRig::ME;
        // The id is taken out and put back only if the row has one, so the Undefined row sends a
        // message that lacks the key altogether.
        QJsonObject msg = MatchRecords::conclusion("x", ServiceRig::ME, s);
        msg.remove("GameId");
        if (!game_id.isUndefined())
            msg.insert("GameId", game_id);
        rig.peer->push(MessageType::GAME_CONCLUSION, msg);
        // Waits for the signal that each service sends. Waiting for game_concluded would time out
        // in the rows where no game ends.
        QVERIFY(TestLoop::wait_for([&] { return received.size() == 3; }));
        QCOMPARE(received, QStringList({"bg", "ludo", "snl"}));
        QCOMPARE(ended.join(','), ends);
        // A service stays in its game only if it had one and did not end it. For "g1,g2," with a
        // conclusion of g1, backgammon is out, ludo is still in g2, and the third was never in a
        // game.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(services[i]->is_in_game(), !ids[i].isEmpty() && !ends.split(',').contains(names[i]));
        // One mark for the record, stamped before the first listener saw it.
        const QJsonObject mark = records.first().value(PlayerState::RESULT_MARK_KEY).toObject();
        // Needed because the loop below would also pass if no record had a mark: two missing marks
        // both read as empty objects and compare equal.
        QVERIFY(!mark.isEmpty());
        for (const QJsonObject &r : records)
            QCOMPARE(r.value(PlayerState::RESULT_MARK_KEY).toObject(), mark);
    }

    // Covers the two cases in which no fresh mark is written: the message already has one, or
    // there is no player state to take it from. The conclusion is emitted in both.
    void conclusion_keeps_a_mark_it_already_holds_and_passes_without_a_state()
    {
        rig.backgammon->adopt_restored_game("g1");
        QSignalSpy spy(rig.backgammon.get(), &GameServiceBase::game_concluded);
        MatchRecords::Seats s;
        QJsonObject msg = MatchRecords::conclusion("g1", "p1", s);
        // The value 99 makes overwriting visible, since a newly written mark would hold something
        // else.
        msg.insert(PlayerState::RESULT_MARK_KEY, QJsonObject{{"snapshots", 99}});
        rig.peer->push(MessageType::GAME_CONCLUSION, msg);
        QVERIFY(TestLoop::wait_for([&] { return spy.count() == 1; }));
        QCOMPARE(spy.at(0).at(0).toJsonObject().value(PlayerState::RESULT_MARK_KEY).toObject(), (QJsonObject{{"snapshots", 99}}));

        // Takes away the global player state. The next conclusion must still get through, without
        // a mark and without relying on that pointer.
        GameContext::player_state = nullptr;
        // The first conclusion ended g1, so the service needs another game before it can conclude
        // one again.
        rig.backgammon->adopt_restored_game("g2");
        rig.peer->push(MessageType::GAME_CONCLUSION, MatchRecords::conclusion("g2", "p1", s));
        QVERIFY(TestLoop::wait_for([&] { return spy.count() == 2; }));
        QVERIFY(!spy.at(1).at(0).toJsonObject().contains(PlayerState::RESULT_MARK_KEY));
    }

    // Pushes frames for the held game, for another game and with no game id, and checks which of
    // them the service lets through. It then leaves the game and checks that the same kinds of
    // frame have no effect.
    void updates_turns_and_gem_actions_follow_the_held_game()
    {
        const QString id = start_backgammon();
        QVERIFY(!id.isEmpty());
        QSignalSpy updated(rig.backgammon.get(), &BackgammonGameService::state_updated);
        QSignalSpy turned(rig.backgammon.get(), &GameServiceBase::turn_changed);
        QSignalSpy gem(rig.backgammon.get(), &GameServiceBase::gem_action_received);
        QSignalSpy gem_failed(rig.backgammon.get(), &GameServiceBase::gem_action_failed);
        QSignalSpy ludo_failed(rig.ludo.get(), &GameServiceBase::gem_action_failed);
        MatchRecords::Seats s;
        // An update naming another game is dropped; the held one's goes through.
        rig.peer->push(MessageType::GAME_STATE_UPDATE, MatchRecords::state_update(MatchRecords::backgammon_state("g-other", s, "p1")));
        rig.peer->push(MessageType::GAME_STATE_UPDATE, MatchRecords::state_update(MatchRecords::backgammon_state(id, s, "p1")));
        rig.peer->push(MessageType::GEM_ACTION_EVENT, QJsonObject{{"GameId", "g-other"}, {"Action", "rethrow"}});
        rig.peer->push(MessageType::GEM_ACTION_EVENT, QJsonObject{{"GameId", id}, {"Action", "rethrow"}, {"GemsSpent", 5}});
        // An error names no game, so its code decides: INSUFFICIENT_GEMS is reported as a failed
        // gem action with code and description, and the unknown code after it is not.
        rig.peer->push(MessageType::ERROR, QJsonObject{{"ErrorCode", "INSUFFICIENT_GEMS"}, {"Description", "کافی نیست"}});
        rig.peer->push(MessageType::ERROR, QJsonObject{{"ErrorCode", "SOMETHING_ELSE"}, {"Description", "x"}});
        // Pushed last on purpose. When the turn change is counted, the frames before it have been
        // delivered, so the counts below can be read straight away.
        rig.peer->push(MessageType::TURN_CHANGE, MatchRecords::turn_change("AI_bot", 5));
        QVERIFY(TestLoop::wait_for([&] { return turned.count() == 1; }));
        // One of the two updates and one of the two gem events named the held game.
        QCOMPARE(updated.count(), 1);
        QCOMPARE(gem.count(), 1);
        QCOMPARE(gem_failed.count(), 1);
        QCOMPARE(gem_failed.at(0).at(0).toString(), QString("INSUFFICIENT_GEMS"));
        QCOMPARE(gem_failed.at(0).at(1).toString(), QString("کافی نیست"));
        // The ludo service is in no game and hears none of it.
        QCOMPARE(ludo_failed.count(), 0);

        // After leaving, an update that names the very game just left must be ignored, and so must
        // turn changes and gem errors.
        rig.backgammon->leave();
        rig.peer->push(MessageType::TURN_CHANGE, MatchRecords::turn_change("p1", 6));
        rig.peer->push(MessageType::GAME_STATE_UPDATE, MatchRecords::state_update(MatchRecords::backgammon_state(id, s, "p1")));
        rig.peer->push(MessageType::ERROR, QJsonObject{{"ErrorCode", "LIMIT_REACHED"}});
        rig.peer->push(MessageType::HEARTBEAT, QJsonObject{});
        TestLoop::pump(50);
        QCOMPARE(turned.count(), 1);
        QCOMPARE(updated.count(), 1);
        QCOMPARE(gem_failed.count(), 1);
    }

    void state_responses_adopt_only_a_named_game_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QJsonObject>("msg");
        // The id the service should hold afterwards; an empty string means the response is
        // ignored.
        QTest::addColumn<QString>("adopted");
        MatchRecords::Seats s;
        QTest::newRow("backgammon") << int(MessageType::GAME_STATE_RESPONSE) << MatchRecords::state_response("Backgammon", "g-b", s, "p1") << "g-b";
        QTest::newRow("backgammon no id") << int(MessageType::GAME_STATE_RESPONSE) << MatchRecords::state_response("Backgammon", "", s, "p1") << "";
        // The state is text instead of an object, so there is no game to read an id from.
        QTest::newRow("backgammon state text") << int(MessageType::GAME_STATE_RESPONSE) << QJsonObject{{"BackgammonState", "x"}} << "";
        QTest::newRow("ludo") << int(MessageType::LUDO_STATE_RESPONSE) << MatchRecords::state_response("Ludo", "g-l", s, "p1") << "g-l";
        QTest::newRow("snl") << int(MessageType::SNL_STATE_RESPONSE) << MatchRecords::state_response("SnakesAndLadders", "g-s", s, "p1") << "g-s";
        // An id at the top level is not enough. Without a state the response is ignored and the
        // held game stays.
        QTest::newRow("snl no state") << int(MessageType::SNL_STATE_RESPONSE) << QJsonObject{{"GameId", "g-s"}} << "";
        QTest::newRow("snl empty id") << int(MessageType::SNL_STATE_RESPONSE) << MatchRecords::state_response("SnakesAndLadders", "", s, "p1") << "";
    }

    void state_responses_adopt_only_a_named_game()
    {
        QFETCH(int, type);
        QFETCH(QJsonObject, msg);
        QFETCH(QString, adopted);
        // The casts give the branches of the conditional a common type, as pointers to two
        // different derived services have none by themselves.
        GameServiceBase *service = type == MessageType::GAME_STATE_RESPONSE ? static_cast<GameServiceBase *>(rig.backgammon.get())
                                   : type == MessageType::LUDO_STATE_RESPONSE ? static_cast<GameServiceBase *>(rig.ludo.get())
                                                                              : rig.snl.get();
        // Starting from a held game separates "ignored" from "cleared": an ignored response must
        // leave g-held in place, while a valid one replaces it, for example with g-l.
        service->adopt_restored_game("g-held");
        QSignalSpy restored(service, &GameServiceBase::state_restored);
        rig.peer->push(type, msg);
        rig.peer->push(MessageType::HEARTBEAT, QJsonObject{});
        // The ignored rows emit nothing to wait for, so all rows use the same fixed time.
        TestLoop::pump(60);
        QCOMPARE(restored.count(), adopted.isEmpty() ? 0 : 1);
        QCOMPARE(service->current_game_id, adopted.isEmpty() ? QString("g-held") : adopted);
    }

    // Goes through the rig's server rather than pushed frames, so request, answer and signal are
    // checked as a full round trip.
    void gem_actions_and_state_requests_at_the_server()
    {
        QSignalSpy started(rig.ludo.get(), &LudoGameService::session_started);
        rig.server->start_game(QStringLiteral("Ludo"), ServiceRig::ME);
        QVERIFY(TestLoop::wait_for([&] { return started.count() == 1; }));
        QSignalSpy received(rig.ludo.get(), &GameServiceBase::gem_action_received);
        QSignalSpy failed(rig.ludo.get(), &GameServiceBase::gem_action_failed);
        QSignalSpy restored(rig.ludo.get(), &GameServiceBase::state_restored);
        rig.ludo->send_rethrow_dice();
        QVERIFY(TestLoop::wait_for([&] { return received.count() == 1; }));
        QCOMPARE(received.at(0).at(0).toJsonObject().value("Action").toString(), QString("rethrow"));
        // From here the server turns down gem actions with this code, and the purchase has to come
        // back through gem_action_failed with the code as its first argument.
        rig.server->gem_refusal = QStringLiteral("INVENTORY_FULL");
        rig.ludo->send_buy_power(2);
        QVERIFY(TestLoop::wait_for([&] { return failed.count() == 1; }));
        QCOMPARE(failed.at(0).at(0).toString(), QString("INVENTORY_FULL"));
        rig.ludo->request_game_state();
        QVERIFY(TestLoop::wait_for([&] { return restored.count() == 1; }));
        QCOMPARE(restored.at(0).at(0).toJsonObject().value("Game").toObject().value("GameId").toString(), rig.ludo->current_game_id);
        // The backgammon service was in no game: none of it was its.
        QVERIFY(!rig.backgammon->is_in_game());
    }

    // Repeated delivery must do no harm: a second copy of the start leaves the same game in place,
    // and a second copy of the conclusion finds no held game to end.
    void a_start_sent_twice_keeps_one_game()
    {
        rig.server->send_twice = true;
        QSignalSpy lobby(rig.lobby.get(), &LobbyNetService::game_session_started);
        QSignalSpy session(rig.match.get(), &MatchSession::state_changed);
        const QString id = rig.server->start_game(QStringLiteral("Backgammon"), ServiceRig::ME);
        // Waits for both copies; checking after the first would miss anything the second one
        // breaks.
        QVERIFY(TestLoop::wait_for([&] { return lobby.count() == 2 && session.count() == 2; }));
        QCOMPARE(rig.backgammon->current_game_id, id);
        QCOMPARE(rig.match->last_session_start.value("GameId").toString(), id);
        // The conclusion sent twice ends the game once.
        QSignalSpy concluded(rig.backgammon.get(), &GameServiceBase::game_concluded);
        QSignalSpy received(rig.backgammon.get(), &GameServiceBase::conclusion_received);
        rig.backgammon->send_resignation();
        // Both copies are received, yet game_concluded may fire once. Listeners that act on the
        // end of a game depend on that.
        QVERIFY(TestLoop::wait_for([&] { return received.count() == 2; }));
        QCOMPARE(concluded.count(), 1);
        QCOMPARE(rig.player_state->snapshots_applied, qint64(2));
    }

    // --- restoration and quick start ------------------------------------------------

    void restore_responses_data()
    {
        QTest::addColumn<QJsonObject>("response");
        // All signals are written as one text: "enter:id:type", "resigned" or "failed:message". An
        // empty string means that no signal is expected.
        QTest::addColumn<QString>("outcome");
        QTest::newRow("joined") << QJsonObject{{"Success", true}, {"Action", "joined"}, {"GameId", "g-2"}} << "enter:g-2:Ludo";
        // The action is matched without regard to case, and the game type comes from the prompt
        // for g-1, as the response does not contain one.
        QTest::newRow("joined any case") << QJsonObject{{"Success", true}, {"Action", "JOINED"}, {"GameId", "g-1"}} << "enter:g-1:Backgammon";
        // With no prompt for g-9 the type is unknown. The match is still entered, with an empty
        // type, so listeners must be ready for that.
        QTest::newRow("joined without a prompt") << QJsonObject{{"Success", true}, {"Action", "joined"}, {"GameId", "g-9"}} << "enter:g-9:";
        QTest::newRow("resigned") << QJsonObject{{"Success", true}, {"Action", "Resigned"}, {"GameId", "g-1"}} << "resigned";
        QTest::newRow("refused with message") << QJsonObject{{"Success", false}, {"GameId", "g-1"}, {"Message", "بازی تمام شده"}} << "failed:بازی تمام شده";
        // A refusal without a message falls back to a fixed text, so there is always something to
        // show.
        QTest::newRow("refused without message") << QJsonObject{{"Success", false}, {"GameId", "g-1"}} << "failed:خطا در پردازش درخواست";
        // A success with an action the service does not know emits nothing.
        QTest::newRow("other action") << QJsonObject{{"Success", true}, {"Action", "spectate"}, {"GameId", "g-1"}} << "";
    }

    void restore_responses()
    {
        QFETCH(QJsonObject, response);
        QFETCH(QString, outcome);
        QStringList got;
        connect(rig.restoration.get(), &GameRestorationNetService::enter_match, this,
                [&](const QString &id, const QString &type) { got << "enter:" + id + ":" + type; });
        connect(rig.restoration.get(), &GameRestorationNetService::resigned, this, [&] { got << "resigned"; });
        connect(rig.restoration.get(), &GameRestorationNetService::restore_failed, this, [&](const QString &m) { got << "failed:" + m; });
        QSignalSpy prompts(rig.restoration.get(), &GameRestorationNetService::restore_prompt_received);
        // Two prompts before any answer: each response takes its own game's type.
        rig.peer->push(MessageType::GAME_RESTORE_PROMPT, MatchRecords::restore_prompt("g-1", "Backgammon", "ربات"));
        rig.peer->push(MessageType::GAME_RESTORE_PROMPT, MatchRecords::restore_prompt("g-2", "Ludo", "ربات"));
        rig.peer->push(MessageType::GAME_RESTORE_RESPONSE, response);
        rig.peer->push(MessageType::HEARTBEAT, QJsonObject{});
        // The prompts are the one thing that all rows have in common to wait for. The response
        // comes after them and may emit nothing, hence the extra pumping.
        QVERIFY(TestLoop::wait_for([&] { return prompts.count() == 2; }));
        TestLoop::pump(50);
        // Joining the list exposes surplus signals: two of them would read "a|b" and not match.
        QCOMPARE(got.join('|'), outcome);
        // The answered game's prompt is gone either way.
        const QString answered = response.value("GameId").toString();
        // Also holds for g-9, which had no prompt: asking for an unknown game gives an empty
        // record.
        QVERIFY(rig.restoration->prompt_for(answered).isEmpty());
        // An answer clears its own prompt and leaves the others, so the player can still answer
        // for g-2.
        if (answered != "g-2")
            QCOMPARE(rig.restoration->prompt_for("g-2").value("GameType").toString(), QString("Ludo"));
    }

    void choose_restore_and_quick_start_reach_the_server()
    {
        // Declining uses the same message as joining, with JoinGame set to false, and works for a
        // game without a stored prompt.
        rig.restoration->choose_restore("g-5", false);
        QVERIFY(rig.until_frames(MessageType::JOIN_EXISTING_GAME));
        QCOMPARE(rig.peer->frames_of(MessageType::JOIN_EXISTING_GAME)[0].env.data,
                 (QJsonObject{{"GameId", "g-5"}, {"JoinGame", false}}));

        QSignalSpy response(rig.dev.get(), &DevHarnessService::response_received);
        QSignalSpy started(rig.lobby.get(), &LobbyNetService::game_session_started);
        QCOMPARE(rig.dev->last_status(), QString());
        rig.dev->request_quick_start("Ludo");
        // The answer and the game start are separate signals from different services, so the wait
        // requires both and assumes no order.
        QVERIFY(TestLoop::wait_for([&] { return response.count() == 1 && started.count() == 1; }));
        // The fields the caller left out are still sent, with "*" as the opponent and an empty
        // state name.
        QCOMPARE(rig.peer->frames_of(MessageType::DEV_QUICK_START)[0].env.data,
                 (QJsonObject{{"GameType", "Ludo"}, {"PlayerId", ServiceRig::ME}, {"OpponentId", "*"}, {"TestStateName", ""}}));
        QCOMPARE(rig.dev->last_status(), QString("Started"));
        QCOMPARE(rig.ludo->current_game_id, rig.server->last_game_id());

        // Without an authenticated socket nothing is sent.
        LogCapture log;
        rig.client->disconnect_from_server();
        rig.dev->request_quick_start("Ludo");
        // Read without running the loop, so the refusal has to be logged during the call itself.
        QCOMPARE(log.count("DevHarness: cannot RequestQuickStart — not authenticated"), 1);
    }

    // --- lobby ----------------------------------------------------------------------

    void lobby_requests_guards_and_updates()
    {
        QSignalSpy errors(rig.lobby.get(), &LobbyNetService::lobby_error);
        QSignalSpy states(rig.lobby.get(), &LobbyNetService::lobby_state_updated);
        // These three calls are made outside a lobby and must send nothing. The check follows
        // after the lobby is created, when any stray frame would have had time to arrive.
        rig.lobby->set_ready(true);
        rig.lobby->leave_lobby();
        rig.lobby->force_start_game();
        rig.lobby->create_lobby("friend_invite", "inv-1", 500, "Backgammon");
        // Creating the lobby brings two state updates. Waiting for the second matters, since that
        // is the one whose stake must not overwrite the 500.
        QVERIFY(TestLoop::wait_for([&] { return states.count() == 2; }));
        const auto created = rig.peer->frames_of(MessageType::CREATE_LOBBY);
        QCOMPARE(created.size(), size_t(1));
        QCOMPARE(created[0].env.data, (QJsonObject{{"LobbyType", "friend_invite"}, {"SourceId", "inv-1"},
                                                   {"CreatorDisplayName", "سارا"}, {"WagerAmount", 500}, {"GameType", "Backgammon"}}));
        // Nothing went out for the requests made outside a lobby.
        QCOMPARE(int(rig.peer->frames_of(MessageType::SET_PLAYER_READY).size()), 0);
        QCOMPARE(int(rig.peer->frames_of(MessageType::LEAVE_LOBBY).size()), 0);
        QVERIFY(rig.lobby->is_in_lobby());
        QVERIFY(rig.lobby->is_host());
        QCOMPARE(rig.lobby->current_stake_amount, qint64(500)); // the second update's stake 0 keeps it
        QCOMPARE(rig.lobby->get_other_player().value("TitlePlayerId").toString(), QString("AI_bot"));
        QCOMPARE(rig.lobby->get_self_player().value("TitlePlayerId").toString(), ServiceRig::ME);

        QSignalSpy ready(rig.lobby.get(), &LobbyNetService::player_ready_changed);
        QSignalSpy started(rig.lobby.get(), &LobbyNetService::game_session_started);
        // The same call that was ignored before now goes through, and in answer the server reports
        // the player ready and starts the game.
        rig.lobby->set_ready(true);
        QVERIFY(TestLoop::wait_for([&] { return started.count() == 1; }));
        QCOMPARE(ready.count(), 1);
        QVERIFY(rig.lobby->is_ready());
        // A ready update of another lobby changes nothing but is still passed on.
        rig.peer->push(MessageType::PLAYER_READY_UPDATE, QJsonObject{{"LobbyId", "lobby-x"}, {"TitlePlayerId", ServiceRig::ME}, {"IsReady", false}});
        QVERIFY(TestLoop::wait_for([&] { return ready.count() == 2; }));
        QVERIFY(rig.lobby->is_ready());

        // The server's lobby errors are "code: description"; others are not the lobby's.
        rig.peer->push(MessageType::ERROR, QJsonObject{{"ErrorCode", "LOBBY_FULL"}, {"Description", "full"}});
        rig.peer->push(MessageType::ERROR, QJsonObject{{"ErrorCode", "MATCHMAKING_X"}, {"Description", "no"}});
        // Waits for the lobby's error, then pumps on to make sure the matchmaking error does not
        // follow it.
        QVERIFY(TestLoop::wait_for([&] { return errors.count() == 1; }));
        TestLoop::pump(30);
        QCOMPARE(errors.count(), 1);
        QCOMPARE(errors.at(0).at(0).toString(), QString("LOBBY_FULL: full"));

        // Leaving forgets at once; a late update of that lobby does not put the player back.
        const QString id = rig.lobby->current_lobby.value("LobbyId").toString();
        // The id is read before leaving, as leaving clears the lobby it comes from.
        QSignalSpy destroyed(rig.lobby.get(), &LobbyNetService::lobby_destroyed);
        rig.lobby->leave_lobby();
        // Checked without running the loop: the lobby must be forgotten during the call, before
        // the server has answered.
        QVERIFY(!rig.lobby->is_in_lobby());
        // A stake of -1 stands for no stake, because 0 is a value the server does send. The game
        // type is kept after leaving.
        QCOMPARE(rig.lobby->current_stake_amount, qint64(-1));
        QCOMPARE(rig.lobby->current_game_type, QString("Backgammon"));
        QVERIFY(TestLoop::wait_for([&] { return destroyed.count() == 1; }));
        rig.server->push_left_lobby_update();
        rig.peer->push(MessageType::HEARTBEAT, QJsonObject{});
        TestLoop::pump(50);
        QVERIFY(!rig.lobby->is_in_lobby());
        // Joining it again lets its updates in.
        rig.lobby->join_lobby(id);
        QVERIFY(TestLoop::wait_for([&] { return rig.lobby->is_in_lobby(); }));
        // Coming back by joining does not make the player host again, which sets up the refusal
        // below.
        QVERIFY(!rig.lobby->is_host());
        QSignalSpy refused(rig.lobby.get(), &LobbyNetService::lobby_error);
        rig.lobby->force_start_game();
        // The refusal is emitted within the call, so it can be counted at once. A new spy is used
        // because the earlier one already holds an error.
        QCOMPARE(refused.count(), 1);
        QCOMPARE(refused.at(0).at(0).toString(), QString("only_host_can_start"));
        TestLoop::pump(30);
        // Covers both attempts to force a start: the one outside a lobby at the top and the one
        // just made by a player who is not the host.
        QCOMPARE(int(rig.peer->frames_of(MessageType::START_GAME_REQUEST).size()), 0);
    }

    void lobby_refuses_without_an_authenticated_socket()
    {
        rig.stop();
        // Started without the usual connection, so the client can be brought through its states by
        // hand.
        QVERIFY(rig.start(false));
        QSignalSpy errors(rig.lobby.get(), &LobbyNetService::lobby_error);
        rig.lobby->create_lobby("matchmaking", "", 0, "Ludo");
        rig.client->configure(QStringLiteral("127.0.0.1"), rig.peer->port());
        rig.client->connect_to_server();
        // At this point the socket is open but the player is not authenticated. A request in this
        // state must be refused with its own error, different from the one given with no
        // connection.
        QVERIFY(TestLoop::wait_for([&] { return rig.client->state() == NetworkClient::CONNECTED; }));
        rig.lobby->join_lobby("lobby-1");
        // Both errors are emitted inside the calls, so the count is right without another wait.
        QCOMPARE(errors.count(), 2);
        QCOMPARE(errors.at(0).at(0).toString(), QString("not_connected"));
        QCOMPARE(errors.at(1).at(0).toString(), QString("not_authenticated"));
        TestLoop::pump(30);
        QCOMPARE(int(rig.peer->frames_of(MessageType::CREATE_LOBBY).size() + rig.peer->frames_of(MessageType::JOIN_LOBBY).size()), 0);
        // A refused create does not change the expected game.
        QCOMPARE(rig.lobby->current_game_type, QString());
    }

    void lobby_update_without_id_is_dropped()
    {
        rig.lobby->join_lobby("lobby-1");
        QVERIFY(TestLoop::wait_for([&] { return rig.lobby->is_in_lobby(); }));
        // Players is text here. If this update were accepted, the id would be lost and the list
        // would read as empty, so an unchanged id and two players show that it was dropped as a
        // whole.
        rig.peer->push(MessageType::LOBBY_STATE_UPDATE, QJsonObject{{"Players", "garbage"}});
        rig.peer->push(MessageType::HEARTBEAT, QJsonObject{});
        TestLoop::pump(50);
        QCOMPARE(rig.lobby->current_lobby.value("LobbyId").toString(), QString("lobby-1"));
        QCOMPARE(rig.lobby->current_lobby.value("Players").toArray().size(), 2);
    }

    // --- matchmaking ----------------------------------------------------------------

    void matchmaking_results_and_statuses()
    {
        // Keeps the server from answering with a match, so that a search stays open until the test
        // ends it.
        rig.server->auto_match = false;
        QStringList statuses, hooked;
        connect(rig.matchmaking.get(), &MatchmakingNetService::status_changed, this, [&](const QString &s) { statuses << s; });
        // The callback and the signal have to report the same statuses in the same order; the two
        // lists are compared at the end.
        rig.matchmaking->on_status_changed = [&](const QString &s) { hooked << s; };
        QSignalSpy failed(rig.matchmaking.get(), &MatchmakingNetService::matchmaking_failed);

        // Requests that cannot be carried out return a record with ok set to false and a reason,
        // and emit no status.
        QCOMPARE(rig.matchmaking->cancel(), (QJsonObject{{"ok", false}, {"error", "Not matchmaking"}}));
        QCOMPARE(rig.matchmaking->start_matchmaking(""), (QJsonObject{{"ok", false}, {"error", "not_connected"}}));
        QVERIFY(!rig.matchmaking->is_matchmaking);
        QCOMPARE(rig.matchmaking->start_matchmaking("Backgammon"), (QJsonObject{{"ok", true}, {"QueueName", "Backgammon"}}));
        // One search at a time: a second request is refused while the first runs, and the single
        // frame counted below shows that it was not sent.
        QCOMPARE(rig.matchmaking->start_vs_bot("Ludo"), (QJsonObject{{"ok", false}, {"error", "Already matchmaking"}}));
        QVERIFY(rig.until_frames(MessageType::START_MATCHMAKING));
        QVERIFY(TestLoop::wait_for([&] { return rig.matchmaking->ticket_confirmed; }));
        TestLoop::pump(30);
        QCOMPARE(int(rig.peer->frames_of(MessageType::START_MATCHMAKING).size()), 1);
        QCOMPARE(rig.peer->frames_of(MessageType::START_MATCHMAKING)[0].env.data,
                 (QJsonObject{{"GameType", "Backgammon"}, {"PlayerId", ServiceRig::ME}, {"VsBot", false}, {"BotDifficulty", ""}}));

        // The player's own cancel says "Canceled"; the server's "Cancelled" is silent.
        QCOMPARE(rig.matchmaking->cancel(), (QJsonObject{{"ok", true}}));
        QVERIFY(rig.until_frames(MessageType::CANCEL_MATCHMAKING));
        // A new search may begin right after the player's own cancel, without waiting for the
        // server.
        QCOMPARE(rig.matchmaking->start_vs_bot("Ludo", "hard"), (QJsonObject{{"ok", true}, {"QueueName", "Ludo"}, {"VsBot", true}}));
        rig.peer->push(MessageType::MATCHMAKING_STATUS, QJsonObject{{"Status", "Cancelled"}});
        QVERIFY(TestLoop::wait_for([&] { return !rig.matchmaking->is_matchmaking; }));

        // A time-out fails even without a search; an error fails only a running one.
        rig.peer->push(MessageType::ERROR, QJsonObject{{"ErrorCode", "MATCHMAKING_DOWN"}, {"Description", "down"}});
        rig.peer->push(MessageType::MATCHMAKING_STATUS, QJsonObject{{"Status", "TimedOut"}});
        // Two frames were pushed but one failure is expected. The error came while no search was
        // running, and the time-out after it counts regardless.
        QVERIFY(TestLoop::wait_for([&] { return failed.count() == 1; }));
        QCOMPARE(failed.at(0).at(0).toString(), QString("timeout"));
        rig.server->error_next = true;
        rig.matchmaking->start_matchmaking("Ludo");
        QVERIFY(TestLoop::wait_for([&] { return failed.count() == 2; }));
        // The failure contains the description alone, unlike lobby errors, which put the code in
        // front.
        QCOMPARE(failed.at(1).at(0).toString(), QString("queue closed"));
        // In order: first search, its cancel, the bot search with its silent end, the time-out,
        // the last search and its error. Had the server's "Cancelled" been reported, there would
        // be a seventh entry.
        QCOMPARE(statuses, QStringList({"WaitingForPlayers", "Canceled", "WaitingForPlayers", "Failed", "WaitingForPlayers", "Failed"}));
        QCOMPARE(hooked, statuses);
    }

    // A match without a game id must not end the search, as there would be no game to go to.
    void match_found_needs_a_game_id()
    {
        QSignalSpy found(rig.matchmaking.get(), &MatchmakingNetService::match_found);
        rig.server->auto_match = false;
        rig.matchmaking->start_matchmaking("Backgammon");
        rig.peer->push(MessageType::MATCH_FOUND, QJsonObject{{"GameType", "Backgammon"}});
        rig.peer->push(MessageType::HEARTBEAT, QJsonObject{});
        TestLoop::pump(50);
        QCOMPARE(found.count(), 0);
        QVERIFY(rig.matchmaking->is_matchmaking);
        QJsonObject seen;
        rig.matchmaking->on_match_found = [&](const QJsonObject &t) { seen = t; };
        rig.peer->push(MessageType::MATCH_FOUND, QJsonObject{{"GameType", "Backgammon"}, {"GameId", "g-1"}, {"Extra", 1}});
        QVERIFY(TestLoop::wait_for([&] { return found.count() == 1; }));
        // The record handed on holds the id and the type only; the key Extra must have been left
        // out.
        QCOMPARE(seen, (QJsonObject{{"GameId", "g-1"}, {"GameType", "Backgammon"}}));
        QVERIFY(!rig.matchmaking->is_matchmaking);
    }

    // --- dropped connections --------------------------------------------------------

    void drop_mid_search_rearms_a_people_ticket()
    {
        rig.server->auto_match = false;
        QSignalSpy failed(rig.matchmaking.get(), &MatchmakingNetService::matchmaking_failed);
        rig.matchmaking->start_matchmaking("Backgammon");
        // The server goes quiet: the ticket is never confirmed.
        rig.server->waiting_count = 0;
        QVERIFY(rig.until_frames(MessageType::START_MATCHMAKING));
        QVERIFY(TestLoop::wait_for([&] { return rig.matchmaking->ticket_confirmed; }));
        QVERIFY(rig.drop_and_return());
        // Frames are counted across connections, so the second one is the ticket sent again after
        // the return.
        QVERIFY(rig.until_frames(MessageType::START_MATCHMAKING, 2));
        const auto tickets = rig.peer->frames_of(MessageType::START_MATCHMAKING);
        QCOMPARE(tickets.back().env.data.value("VsBot").toBool(), false);
        QCOMPARE(tickets.back().env.data.value("GameType").toString(), QString("Backgammon"));
        // A higher connection number proves that the ticket went out on the new connection and was
        // not a late frame of the old one.
        QVERIFY(tickets.back().connection > tickets.front().connection);
        // For the player the search simply goes on: still searching, with no failure reported.
        QVERIFY(rig.matchmaking->is_matchmaking);
        QCOMPARE(failed.count(), 0);
    }

    // A search for a bot is treated differently from one for people: after a drop it ends, is not
    // sent again, and reports no status.
    void drop_mid_bot_search_ends_it_silently()
    {
        rig.server->auto_match = false;
        QSignalSpy statuses(rig.matchmaking.get(), &MatchmakingNetService::status_changed);
        rig.matchmaking->start_vs_bot("Ludo");
        QVERIFY(rig.until_frames(MessageType::START_MATCHMAKING));
        QVERIFY(rig.drop_and_return());
        TestLoop::pump(50);
        QVERIFY(!rig.matchmaking->is_matchmaking);
        QCOMPARE(statuses.count(), 1); // only "WaitingForPlayers"
        QCOMPARE(int(rig.peer->frames_of(MessageType::START_MATCHMAKING).size()), 1);
    }

    void drop_mid_lobby_emits_disconnected_once()
    {
        QSignalSpy errors(rig.lobby.get(), &LobbyNetService::lobby_error);
        rig.lobby->join_lobby("lobby-7");
        QVERIFY(TestLoop::wait_for([&] { return rig.lobby->is_in_lobby(); }));
        QVERIFY(rig.drop_and_return());
        // Losing the connection also ends the stay in the lobby. The error is expected once,
        // although the rig has already reconnected by now.
        QCOMPARE(errors.count(), 1);
        QCOMPARE(errors.at(0).at(0).toString(), QString("disconnected"));
        QVERIFY(!rig.lobby->is_in_lobby());
        // A second drop while in no lobby says nothing.
        QVERIFY(rig.drop_and_return());
        QCOMPARE(errors.count(), 1);
    }

    // After a drop during a match the client asks for the state again and the server offers to
    // restore the game. Each must happen once, and accepting the offer must lead back to the same
    // game.
    void drop_mid_match_resyncs_once_and_prompts()
    {
        const QString id = start_backgammon();
        QVERIFY(rig.match->is_active());
        QSignalSpy prompts(rig.restoration.get(), &GameRestorationNetService::restore_prompt_received);
        QSignalSpy restored(rig.backgammon.get(), &GameServiceBase::state_restored);
        QVERIFY(rig.drop_and_return());
        QVERIFY(TestLoop::wait_for([&] { return prompts.count() == 1 && restored.count() == 1; }));
        TestLoop::pump(50);
        QCOMPARE(int(rig.peer->frames_of(MessageType::GET_GAME_STATE).size()), 1);
        // The match session took the state from the response and not from a new start.
        QCOMPARE(rig.match->last_apply, QString("restore"));
        QSignalSpy entered(rig.restoration.get(), &GameRestorationNetService::enter_match);
        rig.restoration->choose_restore(prompts.at(0).at(0).toJsonObject().value("GameId").toString(), true);
        QVERIFY(TestLoop::wait_for([&] { return entered.count() == 1; }));
        QCOMPARE(entered.at(0).at(0).toString(), id);
        // The type is the one remembered from the prompt.
        QCOMPARE(entered.at(0).at(1).toString(), QString("Backgammon"));

        // Without a match nothing is asked after a drop.
        rig.match->reset();
        // The request for the state depends on an active match. After the reset a further drop
        // must leave the total at one.
        QVERIFY(rig.drop_and_return());
        TestLoop::pump(50);
        QCOMPARE(int(rig.peer->frames_of(MessageType::GET_GAME_STATE).size()), 1);
    }

    // Disposing detaches a service from incoming frames and from the client's connection events
    // without destroying it, so its fields can still be read.
    void disposed_services_hear_nothing()
    {
        rig.lobby->dispose();
        rig.matchmaking->dispose();
        QSignalSpy lobby(rig.lobby.get(), &LobbyNetService::game_session_started);
        QSignalSpy mm(rig.matchmaking.get(), &MatchmakingNetService::match_found);
        QSignalSpy errors(rig.lobby.get(), &LobbyNetService::lobby_error);
        // Set by hand to make a reaction visible: a service that still listened would clear it on
        // the match found or on the drop.
        rig.matchmaking->is_matchmaking = true;
        rig.server->start_game("Backgammon", ServiceRig::ME);
        rig.peer->push(MessageType::MATCH_FOUND, QJsonObject{{"GameId", "g"}, {"GameType", "Backgammon"}});
        // The backgammon service was not disposed. Its taking the game proves that the start did
        // reach the client, so the lobby's silence means something.
        QVERIFY(TestLoop::wait_for([&] { return rig.backgammon->is_in_game(); }));
        rig.peer->close_connection(1001);
        // Waits until the client itself has noticed the drop, as nothing could be expected of its
        // listeners before that.
        QVERIFY(TestLoop::step_until([&] { return rig.client->state() == NetworkClient::RECONNECTING; }, 5.0));
        QCOMPARE(lobby.count() + mm.count() + errors.count(), 0);
        QVERIFY(rig.matchmaking->is_matchmaking); // no longer listening to the client either
    }
};

// The include that follows pulls in the meta-object code for the class. It is needed because a
// class with Q_OBJECT is defined in a source file here, not in a header; without it the program
// would not link.
QTEST_MAIN(TestGameServices)
#include "test_game_services.moc"
