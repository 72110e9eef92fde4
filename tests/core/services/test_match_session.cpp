/*
 * Runs a MatchSession against a test peer and a recording board view, in both directions. Frames
 * pushed by the peer reach the session through the rig's services, and the resulting state is
 * presented to the view as a snapshot; moves submitted by the view travel back and are read from
 * the frames the peer received. The rig is started before each test and stopped after it.
 * Everything is asynchronous, so tests wait for a condition before checking, or run the event loop
 * for a short while when nothing is expected to happen.
 */
#include "support/service_rig.h"

#include "core/services/match_toast.h"
#include "support/match_records.h"

#include <QJsonArray>

// A board view as the match scene attaches it.
class BoardView : public QObject, public BackgammonView
{
    Q_OBJECT
public:
    // Keeps every snapshot in order of arrival, so its size tells how often the session has
    // presented.
    QList<BackgammonSnapshot> presented;
    void present(const BackgammonSnapshot &snapshot) override { presented << snapshot; }
    // The ctx object bounds the connection's life: Qt drops it when either ctx or this view is
    // destroyed. The returned handle lets the caller disconnect earlier.
    QMetaObject::Connection on_intent(QObject *ctx, std::function<void(const BackgammonIntent &)> sink) override
    {
        return connect(this, &BoardView::intent_submitted, ctx, std::move(sink));
    }
    QObject *view_object() override { return this; }
    // The game type can be set separately so that a test can send an intent belonging to another
    // game.
    void submit(const QJsonObject &move, const QString &game_type = QStringLiteral("Backgammon"))
    {
        BackgammonIntent intent(move);
        intent.GameType = game_type;
        emit intent_submitted(intent);
    }
signals:
    void intent_submitted(const BackgammonIntent &intent);
};

class TestMatchSession : public QObject
{
    Q_OBJECT
    ServiceRig rig;
    QStringList toasts;

    // Pushes a start frame and returns its game id once the session has announced it, or an empty
    // string on timeout. The spy is created before the push so the signal can't be missed. QVERIFY
    // is no option here, since on failure it returns without a value.
    QString start(const QString &turn = ServiceRig::ME)
    {
        MatchRecords::Seats s;
        s.p1 = ServiceRig::ME;
        QSignalSpy spy(rig.match.get(), &MatchSession::session_started);
        const QString id = QStringLiteral("g-%1").arg(++serial);
        rig.peer->push(MessageType::GAME_SESSION_START, MatchRecords::backgammon_start(id, s, turn));
        if (!TestLoop::wait_for([&] { return spy.count() == 1; }))
            return {};
        return id;
    }
    // Not reset between tests, so every start in a run gets a new id: g-1, g-2 and so on.
    int serial = 0;

private slots:
    void initTestCase() { TestLoop::init_test_env(); }
    void init()
    {
        QVERIFY(rig.start());
        toasts.clear();
        // Records a toast as type and text joined by a colon, so a single string comparison covers
        // both.
        MatchToast::sink = [this](const QString &m, int type) { toasts << QStringLiteral("%1:%2").arg(type).arg(m); };
    }
    void cleanup()
    {
        // The sink captures the fixture and is a static, so it is removed here, before the rig
        // stops; toasts raised during the stop are not recorded.
        MatchToast::sink = nullptr;
        rig.stop();
    }

    void start_presents_and_view_moves_go_out_with_six_keys()
    {
        BoardView view;
        rig.match->attach(&view);
        QSignalSpy changed(rig.match.get(), &MatchSession::state_changed);
        const QString id = start();
        QVERIFY(!id.isEmpty());
        QCOMPARE(rig.match->last_apply, QString("start"));
        // A start announces the change once and presents once, unlike a turn change, which only
        // presents.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(view.presented.size(), 1);
        QCOMPARE(view.presented[0].LocalPlayerId, ServiceRig::ME);
        QCOMPARE(view.presented[0].GameType, QString("Backgammon"));
        QCOMPARE(view.presented[0].State.value("Game").toObject().value("GameId").toString(), id);
        QCOMPARE(rig.match->last_session_start.value("GameId").toString(), id);

        // Takes the first move the state offers for column 6, which leads from 6 to 3, and adds a
        // key that must not reach the wire.
        const QJsonObject offered = view.presented[0].State.value("AvailableMovesByColumn").toObject().value("6").toArray()[0].toObject();
        QJsonObject move = offered;
        move.insert("Extra", "not sent");
        view.submit(move);
        view.submit(QJsonObject{{"MoveType", 0}}, QStringLiteral("Ludo")); // another game's intent
        QVERIFY(rig.until_frames(MessageType::BACKGAMMON_GAME_MOVE));
        // The wait above ends at the first frame. Running the loop a little longer gives a wrongly
        // sent second one time to arrive, without which the count of 1 would prove little.
        TestLoop::pump(30);
        const auto moves = rig.peer->frames_of(MessageType::BACKGAMMON_GAME_MOVE);
        QCOMPARE(int(moves.size()), 1);
        const QJsonObject d = moves[0].env.data;
        // QJsonObject returns its keys sorted, so the expected list is alphabetical and doesn't
        // depend on the order of insertion.
        QCOMPARE(d.keys(), QStringList({"DiceSequence", "DiceValue", "FromPosition", "MoveTimestamp", "MoveType", "ToPosition"}));
        QCOMPARE(d.value("FromPosition").toInt(), 6);
        QCOMPARE(d.value("ToPosition").toInt(), 3);
        QCOMPARE(d.value("DiceSequence").toArray(), QJsonArray());
    }

    void turn_change_applies_in_place_and_raises_the_notice()
    {
        BoardView view;
        rig.match->attach(&view);
        start();
        // Created after the start so that it counts only what the turn change causes.
        QSignalSpy changed(rig.match.get(), &MatchSession::state_changed);
        rig.peer->push(MessageType::TURN_CHANGE, MatchRecords::turn_change("AI_bot", 1234, QJsonArray{3, 5}));
        QVERIFY(TestLoop::wait_for([&] { return view.presented.size() == 2; }));
        QCOMPARE(changed.count(), 0);
        QCOMPARE(rig.match->last_apply, QString("turn"));
        const QJsonObject state = rig.match->current();
        // The turn is held in two places, BoardState and Game, and both have to follow the change,
        // or readers of the state would disagree about whose turn it is.
        QCOMPARE(state.value("BoardState").toObject().value("CurrentTurn").toString(), QString("AI_bot"));
        QCOMPARE(state.value("Game").toObject().value("CurrentTurn").toString(), QString("AI_bot"));
        QCOMPARE(state.value("Timing").toObject().value("TurnStartTime").toInteger(), qint64(1234));
        // The notice has type 0 and says that no move is possible with the dice 3 and 5. It
        // appears because the turn left the local player while dice were unused.
        QCOMPARE(toasts, QStringList({"0:حرکتی با تاس 3، 5 ممکن نیست"}));

        // From the bot's turn back to the player's: no notice, however many dice.
        rig.peer->push(MessageType::TURN_CHANGE, MatchRecords::turn_change(ServiceRig::ME, 0, QJsonArray{6}));
        QVERIFY(TestLoop::wait_for([&] { return view.presented.size() == 3; }));
        // From the player's turn without unused dice: no notice either.
        rig.peer->push(MessageType::TURN_CHANGE, MatchRecords::turn_change("AI_bot", 0));
        QVERIFY(TestLoop::wait_for([&] { return view.presented.size() == 4; }));
        QCOMPARE(toasts.size(), 1);
        // A start time of 0 is written like any other value and replaces the earlier 1234.
        QCOMPARE(rig.match->current().value("Timing").toObject().value("TurnStartTime").toInteger(), qint64(0));
    }

    void turn_change_before_any_state_does_nothing()
    {
        BoardView view;
        rig.match->attach(&view);
        // Gives the backgammon service a game id while the session still has no state, so the turn
        // change arrives with nothing to apply it to.
        rig.backgammon->adopt_restored_game("g-0");
        rig.peer->push(MessageType::TURN_CHANGE, MatchRecords::turn_change("AI_bot", 1, QJsonArray{3}));
        rig.peer->push(MessageType::HEARTBEAT, QJsonObject{});
        TestLoop::pump(50);
        QVERIFY(view.presented.isEmpty());
        QVERIFY(toasts.isEmpty());
        QCOMPARE(rig.match->last_apply, QString());
    }

    void start_without_initial_state_is_kept_but_applies_nothing()
    {
        MatchRecords::Seats s;
        QJsonObject msg = MatchRecords::backgammon_start("g-a", s, "p1");
        // Without this object there is no state to apply. The session still announces the start
        // and stores the whole message, but does not become active.
        msg.remove("InitialGameState");
        QSignalSpy started(rig.match.get(), &MatchSession::session_started);
        rig.peer->push(MessageType::GAME_SESSION_START, msg);
        QVERIFY(TestLoop::wait_for([&] { return started.count() == 1; }));
        QCOMPARE(rig.match->last_session_start, msg);
        QVERIFY(!rig.match->is_active());
        QCOMPARE(rig.match->last_apply, QString());
        // An update that is no state is ignored too.
        rig.peer->push(MessageType::GAME_STATE_UPDATE, QJsonObject{{"GameState", "nope"}});
        rig.peer->push(MessageType::HEARTBEAT, QJsonObject{});
        TestLoop::pump(50);
        QVERIFY(rig.match->current().isEmpty());
    }

    void attach_detach_reset_and_dispose()
    {
        BoardView first, second;
        rig.match->attach(&first);
        start();
        rig.match->attach(&second); // presented at once, and the first is detached
        QCOMPARE(second.presented.size(), 1);
        // The two views send different move types, 0 and 5, so the single frame that arrives shows
        // which of them is still connected.
        first.submit(QJsonObject{{"MoveType", 0}});
        second.submit(QJsonObject{{"MoveType", 5}});
        QVERIFY(rig.until_frames(MessageType::BACKGAMMON_GAME_MOVE));
        TestLoop::pump(30);
        QCOMPARE(int(rig.peer->frames_of(MessageType::BACKGAMMON_GAME_MOVE).size()), 1);
        QCOMPARE(rig.peer->frames_of(MessageType::BACKGAMMON_GAME_MOVE)[0].env.data.value("MoveType").toInt(), 5);

        QSignalSpy ended(rig.match.get(), &MatchSession::match_ended);
        // Copied before the reset, which clears the current state and ends the match but must
        // leave the last start message as it was.
        const QJsonObject kept = rig.match->last_session_start;
        rig.match->reset();
        QCOMPARE(ended.count(), 1);
        QVERIFY(rig.match->current().isEmpty());
        QVERIFY(!rig.match->is_active());
        QCOMPARE(rig.match->last_session_start, kept);
        // No active game: the intent is dropped even though the service still holds one.
        second.submit(QJsonObject{{"MoveType", 5}});
        TestLoop::pump(30);
        QCOMPARE(int(rig.peer->frames_of(MessageType::BACKGAMMON_GAME_MOVE).size()), 1);

        // Disposing is final: a view attached afterwards is not taken, and later starts no longer
        // change the session.
        rig.match->dispose();
        BoardView third;
        rig.match->attach(&third);
        QVERIFY(rig.match->view() == nullptr);
        MatchRecords::Seats s;
        rig.peer->push(MessageType::GAME_SESSION_START, MatchRecords::backgammon_start("g-late", s, "p1"));
        // The session stays silent now, so the wait watches the service instead. Once its id is
        // "g-late" the frame has been handled, and the empty checks below mean it was ignored
        // rather than not yet received.
        QVERIFY(TestLoop::wait_for([&] { return rig.backgammon->current_game_id == "g-late"; }));
        QVERIFY(rig.match->current().isEmpty());
        QVERIFY(third.presented.isEmpty());
    }
};

// Generates the main function, so this test builds as its own program. The moc include after it is
// needed because both Q_OBJECT classes are defined in a source file, not a header.
QTEST_MAIN(TestMatchSession)
#include "test_match_session.moc"
