/*
 * Opens the waiting room in the fixture's window and follows it until it stays, goes home, returns
 * to the friends screen or enters a match. A test that opens the room signs in a guest and sets
 * what the lobby service expects before opening the route. Some tests then play against the
 * running service, with a bot or a second client; others emit the services' signals by hand to
 * reach cases that are hard to provoke. Toasts, label texts and the scene shown are the evidence.
 * Title and seat order rules are checked as static functions, without a window.
 */
#include "core/network/message_type.h"
#include "core/services/backend_friends.h"
#include "core/services/lobby_net_service.h"
#include "core/services/matchmaking_net_service.h"
#include "match/match_scenes.h"
#include "screens/lobby/lobby_card.h"
#include "screens/lobby/waiting_room_screen.h"
#include "screens/screen_checks.h"
#include "server/support/ws_client.h"
#include "support/log_capture.h"

#include <QQmlContext>
#include <QSignalSpy>
#include <QTest>

using namespace ScreenChecks;
using MT = MessageType;

namespace {

// A stand-in for the friends screen, which is built apart: the room's way back for a
// failed invite.
const QByteArray FRIENDS_STAND_IN = "import QtQuick\nItem { objectName: \"FriendsStandIn\" }\n";

} // namespace

// The waiting room in the app's window against the local service: seating, the found
// sequence from a pending start, the 60 s prompt, a friend's lobby with a second player
// on the service, and what the room does with signals it should not follow.
class TestWaitingRoom : public QObject
{
    Q_OBJECT
    std::unique_ptr<ScreenFixture> fx;
    QTemporaryDir scenes;

    // Null once another screen is shown; tests read !room() as the room having been left.
    WaitingRoomScreen *room() const { return fx->screen_as<WaitingRoomScreen>(); }
    // Seats count from 1, as in the item names. A missing item or one of another type gives null.
    LobbyCard *seat(int n) const { return qobject_cast<LobbyCard *>(fx->item(QStringLiteral("LobbyCard%1").arg(n))); }
    LobbyNetService *lobby() const { return fx->gm->Lobby; }

    QString sign_in() { return sign_in_guest(*fx); }
    // Writes all four expectations each time, so that none is left from an earlier test. Most
    // callers leave the stake at -1; the friend lobby test passes 1000.
    void expect(const QString &game, const QString &lobby_type, const QString &mode, qint64 stake = -1)
    {
        lobby()->set_expected_game_type(game);
        lobby()->set_expected_lobby_type(lobby_type);
        lobby()->set_expected_selector_mode(mode);
        lobby()->set_expected_stake(stake);
    }
    // The scene now shown, as its file.
    QUrl shown_scene() const
    {
        // The base URL of an item's QML context is the file it was loaded from, which can be
        // compared with the registry's URL for a route. Without a screen or a context the result
        // is an empty URL.
        QQuickItem *s = fx->screen();
        return s && qmlContext(s) ? qmlContext(s)->baseUrl() : QUrl();
    }
private slots:
    void initTestCase()
    {
        TestLoop::init_test_env();
        fx = std::make_unique<ScreenFixture>();
        QFile f(scenes.filePath(QStringLiteral("Friends.qml")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(FRIENDS_STAND_IN);
        // Closing flushes the text to disk before the registry can hand the file to a loader.
        f.close();
        SceneRegistry::add(routes::FRIENDS, QUrl::fromLocalFile(f.fileName()));
    }
    void init()
    {
        // Besides the fixture, toasts and the last invite id are cleared: a toast still up could
        // be counted by the next test, and an old id could match an answer meant for another
        // invite.
        fx->reset();
        clear_toasts();
        fx->gm->Friends->last_invite_id.clear();
    }
    // Qt Test runs this after a failed test too. A failed QVERIFY returns from the test function
    // at once, so ending the play at the end of each test would be skipped.
    void cleanup() { end_play(*fx, fx->gm->MyAccountId); }
    void cleanupTestCase() { fx.reset(); }

    void the_title_follows_the_lobby_type_mode_and_seats_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("taken");
        QTest::addColumn<QString>("title");
        // The mode matters within matchmaking, where practice replaces the search title. The
        // number of seats taken matters for an invite, whose title changes once the second player
        // sits down. Another lobby type gets the general title even with one player.
        QTest::newRow("search") << "matchmaking" << "online" << 1 << "جستجوی حریف";
        QTest::newRow("practice") << "matchmaking" << "practice" << 1 << "بازی تمرینی";
        QTest::newRow("invite, alone") << "friend_invite" << "online" << 1 << "دعوت به بازی";
        QTest::newRow("invite, two") << "friend_invite" << "online" << 2 << "اتاق انتظار";
        QTest::newRow("another lobby") << "tournament" << "online" << 1 << "اتاق انتظار";
    }
    void the_title_follows_the_lobby_type_mode_and_seats()
    {
        QFETCH(QString, type);
        QFETCH(QString, mode);
        QFETCH(int, taken);
        QFETCH(QString, title);
        QCOMPARE(WaitingRoomScreen::title_for(type, mode, taken), title);
    }

    void the_local_player_takes_the_first_seat_data()
    {
        QTest::addColumn<QJsonArray>("players");
        QTest::addColumn<QStringList>("order");
        const QJsonObject me{{"TitlePlayerId", "me"}}, a{{"TitlePlayerId", "a"}}, b{{"TitlePlayerId", "b"}};
        QTest::newRow("me second") << QJsonArray{a, me} << QStringList{"me", "a"};
        QTest::newRow("me first") << QJsonArray{me, a} << QStringList{"me", "a"};
        // When the local player is not in the list nobody is moved: b stays before a.
        QTest::newRow("without me") << QJsonArray{b, a} << QStringList{"b", "a"};
        // Entries that are not objects are skipped, so the text and the number take up no seat.
        QTest::newRow("not records dropped") << QJsonArray{"x", 3, a, me} << QStringList{"me", "a"};
    }
    void the_local_player_takes_the_first_seat()
    {
        QFETCH(QJsonArray, players);
        QFETCH(QStringList, order);
        QStringList got;
        // Only the ids are collected, since the rule under test is the order and not the content
        // of the records.
        for (const QJsonValue &p : WaitingRoomScreen::seat_order(players, QStringLiteral("me")))
            got << p.toObject().value("TitlePlayerId").toString();
        QCOMPARE(got, order);
    }

    void a_start_kept_while_the_room_was_opening_counts_down_into_the_match()
    {
        QVERIFY(!sign_in().isEmpty());
        expect(QStringLiteral("Backgammon"), QStringLiteral("matchmaking"), QStringLiteral("practice"));
        QVERIFY(fx->gm->Matchmaking->start_vs_bot(QStringLiteral("Backgammon"), QStringLiteral("easy")).value("ok").toBool());
        // No room is open to take the start, so it is kept in PendingSessionStart; the test waits
        // for it there before opening the route.
        QVERIFY(fx->until([&] { return !fx->gm->PendingSessionStart.isEmpty(); }, 5.0));
        // Copied first, because the room empties the pending start when it takes it, and the
        // opponent's name is still needed for the checks below.
        const QJsonObject start = fx->gm->PendingSessionStart;
        fx->open(routes::WAITING_ROOM);
        QVERIFY(room());
        QVERIFY(fx->gm->PendingSessionStart.isEmpty());
        QVERIFY(room()->game_starting());
        // A game already found must not let the search go on counting towards its prompt.
        QVERIFY(!room()->search_timer_running());
        QVERIFY(shown(*fx, "CountdownOverlay"));
        QCOMPARE(text(*fx, "CountdownLabel"), QStringLiteral("3"));
        QCOMPARE(text(*fx, "OpponentNameLabel"), start.value("Player2Name").toString());
        QCOMPARE(text(*fx, "StartButton"), QStringLiteral("در حال شروع..."));
        QCOMPARE(seat(1)->title_player_id(), fx->gm->MyAccountId);
        QCOMPARE(seat(2)->display_name(), start.value("Player2Name").toString());
        fx->shot(QStringLiteral("waiting_room_countdown.png"));
        fx->step(1.0);
        QCOMPARE(text(*fx, "CountdownLabel"), QStringLiteral("2"));
        fx->step(1.0);
        QCOMPARE(text(*fx, "CountdownLabel"), QStringLiteral("1"));
        // The match scene is already chosen during the countdown, before the room is left.
        QCOMPARE(room()->target_scene(), match_scenes::path_for(QStringLiteral("Backgammon")));
        // The steps add up to 1 + 1 + 1.05 = 3.05 s, just past the three-second countdown.
        fx->step(1.05);
        QVERIFY(!room());
        QCOMPARE(shown_scene(), SceneRegistry::url(match_scenes::path_for(QStringLiteral("Backgammon"))));
    }

    void a_search_with_no_one_found_prompts_at_sixty_seconds_and_plays_the_bot()
    {
        QVERIFY(!sign_in().isEmpty());
        expect(QStringLiteral("Ludo"), QStringLiteral("matchmaking"), QStringLiteral("online"));
        // The search must be running before the room opens; a room opened without one goes home,
        // as a later test shows.
        QVERIFY(fx->gm->Matchmaking->start_matchmaking(QStringLiteral("Ludo")).value("ok").toBool());
        fx->open(routes::WAITING_ROOM);
        QVERIFY(room());
        QCOMPARE(text(*fx, "TitleLabel"), QStringLiteral("جستجوی حریف"));
        QVERIFY(seat(2)->searching());
        // The seat searches: a look every 0.7 s, the dots 2, 3, 1 (each after its look grew in).
        fx->step(0.25);
        QCOMPARE(text_in(*fx, "LobbyCard2", "EmptyLabel"), QStringLiteral("در حال جستجوی حریف.."));
        // Only checked for not being empty: the test does not say which look comes up.
        const QString first_look = seat(2)->search_look();
        fx->step(0.7);
        QCOMPARE(text_in(*fx, "LobbyCard2", "EmptyLabel"), QStringLiteral("در حال جستجوی حریف..."));
        fx->step(0.7);
        QCOMPARE(text_in(*fx, "LobbyCard2", "EmptyLabel"), QStringLiteral("در حال جستجوی حریف."));
        QVERIFY(!first_look.isEmpty());
        fx->shot(QStringLiteral("waiting_room_search.png"));

        // The steps up to here make 0.25 + 0.7 + 0.7 + 58.1 = 59.75 s and no dialog may be open;
        // 0.2 s more must bring it. A step added or changed above moves this narrow window, so
        // 58.1 has to be adjusted with it.
        fx->step(58.1);
        QVERIFY(!fx->top_dialog());
        fx->step(0.2);
        QCOMPARE(dialog_title(*fx), QStringLiteral("حریفی پیدا نشد"));
        QCOMPARE(dialog_text(*fx, "LeftButton"), QStringLiteral("بازگشت"));
        QCOMPARE(dialog_text(*fx, "CenterButton"), QStringLiteral("بازی با ربات"));
        QCOMPARE(dialog_text(*fx, "RightButton"), QStringLiteral("جستجوی دوباره"));
        fx->shot(QStringLiteral("waiting_room_prompt.png"));

        // Created before the click so that it sees the toast the click raises.
        ToastWatch toasts;
        fx->click(fx->item_in(fx->top_dialog(), QStringLiteral("CenterButton")));
        QCOMPARE(toasts.count(QStringLiteral("در حال آماده‌سازی بازی با ربات...")), 1);
        // The choice turns the ticket into one against a bot, at medium difficulty without asking
        // the player.
        QVERIFY(fx->gm->Matchmaking->ticket_vs_bot());
        QCOMPARE(fx->gm->Matchmaking->ticket_bot_difficulty(), QStringLiteral("medium"));
        QVERIFY(fx->until([&] { return room() && room()->game_starting(); }, 5.0));
        // The room was opened for an online search, so its title has to follow the change to
        // practice.
        QCOMPARE(text(*fx, "TitleLabel"), QStringLiteral("بازی تمرینی"));
        // The wait is longer than the countdown, which takes three seconds. Reaching the match
        // shows that the prompt did not end the room's life.
        QVERIFY(fx->until([&] { return !room(); }, 5.0));
        QCOMPARE(shown_scene(), SceneRegistry::url(match_scenes::path_for(QStringLiteral("Ludo"))));
    }

    void a_search_that_ended_before_the_room_opened_goes_home()
    {
        QVERIFY(!sign_in().isEmpty());
        expect(QStringLiteral("Ludo"), QStringLiteral("matchmaking"), QStringLiteral("online"));
        // No search was started here, only expected. The toast is raised while the room opens, so
        // the watch has to exist before that.
        ToastWatch toasts;
        fx->open(routes::WAITING_ROOM);
        fx->frames(2);
        QCOMPARE(toasts.count(QStringLiteral("جستجوی حریف انجام نشد")), 1);
        QVERIFY(fx->screen_is("HomeScreen"));
    }

    // A whole friend lobby: the player invites a friend who is a second client of the
    // service; the friend accepts and joins, both get ready, the game starts.
    void a_friend_lobby_seats_both_players_and_their_ready_marks()
    {
        const QString me = sign_in();
        QVERIFY(!me.isEmpty());
        QString friend_id;
        // Besides the client this fills in friend_id, the id under which the friend is invited and
        // sends messages.
        auto nima = friend_client(*fx, me, &friend_id);
        QVERIFY(nima);
        fx->gm->SelectedFriend = QJsonObject{{"TitlePlayerId", friend_id}, {"DisplayName", "نیما"}, {"Username", "nima"}};
        // The invite runs as a task whose result is empty until it finishes, so the test polls it
        // while the loop runs. Its stake of 1000 is the same one given to expect() below and shows
        // as 1k.
        auto sent = TaskRunner::start(fx->gm->Friends->invite_friend(friend_id, QStringLiteral("نیما"), 1000, QStringLiteral("Backgammon")));
        QVERIFY(fx->until([&] { return sent->has_value(); }, 5.0));
        QVERIFY(sent->value().value("ok").toBool());
        expect(QStringLiteral("Backgammon"), QStringLiteral("friend_invite"), QStringLiteral("online"), 1000);
        fx->open(routes::WAITING_ROOM);
        QVERIFY(room());
        QCOMPARE(text(*fx, "TitleLabel"), QStringLiteral("دعوت به بازی"));
        QCOMPARE(text_in(*fx, "LobbyCard2", "EmptyLabel"), QStringLiteral("منتظر پذیرش دعوت…"));
        QCOMPARE(text(*fx, "CoinLabel"), QStringLiteral("1k"));
        QCOMPARE(text(*fx, "StartButton"), QStringLiteral("منتظر حریف..."));

        // The invite has to reach the friend's client before it can be read. Its InviteId and
        // LobbyId are made by the service, so the answers below take them from the message.
        QVERIFY(nima->wait_for(MT::FRIEND_INVITE));
        const QJsonObject invite = nima->last(MT::FRIEND_INVITE);
        ToastWatch toasts;
        // Accepting and joining are two messages. Status 0 is the accepted answer and raises the
        // toast; the seat fills through the join.
        nima->send(MT::FRIEND_INVITE_RESPONSE, friend_id,
                   QJsonObject{{"InviteId", invite.value("InviteId")}, {"Status", 0}, {"Reason", "Accepted"}});
        nima->send(MT::JOIN_LOBBY, friend_id, QJsonObject{{"LobbyId", invite.value("LobbyId")}});
        // The toast and the seats are checked after this wait, when both messages have had their
        // effect.
        QVERIFY(fx->until([&] { return seat(2)->current_state() != LobbyCard::Empty; }, 5.0));
        QCOMPARE(toasts.count(QStringLiteral("دعوت پذیرفته شد")), 1);
        QCOMPARE(seat(1)->title_player_id(), me);
        QCOMPARE(seat(2)->title_player_id(), friend_id);
        QCOMPARE(text(*fx, "TitleLabel"), QStringLiteral("اتاق انتظار"));
        // Start is the local player's ready button in this lobby: it waits for an opponent while
        // alone and offers ready once the second seat is taken.
        QCOMPARE(text(*fx, "StartButton"), QStringLiteral("آماده"));

        nima->send(MT::SET_PLAYER_READY, friend_id, QJsonObject{{"LobbyId", invite.value("LobbyId")}, {"IsReady", true}});
        QVERIFY(fx->until([&] { return seat(2)->current_state() == LobbyCard::Ready; }, 5.0));
        QCOMPARE(toasts.count(QStringLiteral("نیما آماده است!")), 1);
        fx->shot(QStringLiteral("waiting_room_friend.png"));

        // The friend is ready already, so this click makes both ready and the service starts the
        // game.
        fx->click(fx->item(QStringLiteral("StartButton")));
        // room() is tested first because it is null when another screen is shown.
        QVERIFY(fx->until([&] { return room() && room()->game_starting(); }, 5.0));
        QVERIFY(fx->until([&] { return !room(); }, 6.0));
        QCOMPARE(shown_scene(), SceneRegistry::url(match_scenes::path_for(QStringLiteral("Backgammon"))));
    }

    // Start's text while both are marked ready and the lobby counts down.
    void both_ready_shows_the_lobby_countdown_data()
    {
        QTest::addColumn<int>("countdown");
        QTest::addColumn<QString>("start");
        // Both rows mark the two players ready; the count alone decides the text. With 5 it is
        // named, with 0 the button just says that it waits for the start.
        QTest::newRow("five seconds") << 5 << "شروع تا 5 ثانیه...";
        QTest::newRow("none") << 0 << "منتظر شروع...";
    }
    void both_ready_shows_the_lobby_countdown()
    {
        QFETCH(int, countdown);
        QFETCH(QString, start);
        const QString me = sign_in();
        QVERIFY(!me.isEmpty());
        expect(QStringLiteral("Ludo"), QStringLiteral("friend_invite"), QStringLiteral("online"));
        fx->open(routes::WAITING_ROOM);
        // The local player is listed second on purpose: seat 1 must still show them.
        const QJsonArray players{QJsonObject{{"TitlePlayerId", "other"}, {"DisplayName", "سارا"}, {"IsReady", true}},
                                 QJsonObject{{"TitlePlayerId", me}, {"IsReady", true}}};
        const QJsonObject update{{"LobbyId", "lobby-1"}, {"Players", players}, {"CountdownSeconds", countdown}};
        // The lobby is made up on the client, so the service's stored lobby is set to match before
        // the signal that announces it.
        lobby()->current_lobby = QJsonObject{{"LobbyId", "lobby-1"}, {"Players", players}};
        emit lobby()->lobby_state_updated(update);
        QCOMPARE(text(*fx, "StartButton"), start);
        // Either way of blocking the button counts, whether the item is not enabled or its own
        // disabled flag is set.
        QVERIFY(!qobject_cast<UiButton *>(fx->item(QStringLiteral("StartButton")))->isEnabled()
                || qobject_cast<UiButton *>(fx->item(QStringLiteral("StartButton")))->disabled());
        QCOMPARE(seat(1)->title_player_id(), me);
        // The update carried no stake: the coin label reads 0.
        QCOMPARE(text(*fx, "CoinLabel"), QStringLiteral("0"));
        // Emptied again so that the made-up lobby does not outlast the test.
        lobby()->current_lobby = QJsonObject();
    }

    void a_rejected_invite_then_the_precise_answer_gives_one_toast_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<double>("after");
        QTest::addColumn<QString>("toast");
        QTest::newRow("offline half a second later") << 2 << 0.5 << "nima الان آفلاین است. وقتی آنلاین شد دوباره دعوتش کن";
        // Status -1 is a marker of this table: the test then sends no answer, and the general text
        // must appear by itself.
        QTest::newRow("no answer") << -1 << 0.0 << "دعوت از nima انجام نشد";
    }
    void a_rejected_invite_then_the_precise_answer_gives_one_toast()
    {
        QFETCH(int, status);
        QFETCH(double, after);
        QFETCH(QString, toast);
        QVERIFY(!sign_in().isEmpty());
        fx->gm->Friends->last_invite_id = QStringLiteral("inv-1");
        // DisplayName and Username differ only in the capital, which shows that the toast uses the
        // Username: it reads nima, not Nima.
        fx->gm->SelectedFriend = QJsonObject{{"TitlePlayerId", "friend-1"}, {"DisplayName", "Nima"}, {"Username", "nima"}};
        expect(QStringLiteral("Ludo"), QStringLiteral("friend_invite"), QStringLiteral("online"));
        fx->open(routes::WAITING_ROOM);
        ToastWatch toasts;
        // The closing of the lobby says only that the invite was rejected. The room holds its
        // toast back for a while, so that an answer with the reason, arriving half a second later,
        // can take its place.
        emit lobby()->lobby_destroyed(QJsonObject{{"LobbyId", "inv-1"}, {"Reason", "invite_rejected"}});
        if (status >= 0) {
            fx->step(after);
            emit fx->gm->Friends->invite_response_received(QJsonObject{{"InviteId", "inv-1"}, {"Status", status}});
        }
        // Long enough for the held-back toast to appear. Comparing the whole list then proves that
        // the general toast did not follow the precise one.
        fx->step(2.0);
        QCOMPARE(toasts.texts, QStringList{toast});
        // A failed invite leads back to the friends screen and not home.
        QCOMPARE(fx->screen()->objectName(), QStringLiteral("FriendsStandIn"));
    }

    void an_answer_to_another_invite_changes_nothing()
    {
        QVERIFY(!sign_in().isEmpty());
        fx->gm->Friends->last_invite_id = QStringLiteral("inv-1");
        expect(QStringLiteral("Ludo"), QStringLiteral("friend_invite"), QStringLiteral("online"));
        fx->open(routes::WAITING_ROOM);
        ToastWatch toasts;
        // The room follows only the answer whose InviteId equals last_invite_id; inv-9 is not
        // inv-1, so there is neither a toast nor a change of screen.
        emit fx->gm->Friends->invite_response_received(QJsonObject{{"InviteId", "inv-9"}, {"Status", 1}});
        fx->frames(2);
        QVERIFY(toasts.texts.isEmpty());
        QVERIFY(room());
    }

    void once_all_are_ready_closings_errors_and_failures_are_ignored()
    {
        QVERIFY(!sign_in().isEmpty());
        expect(QStringLiteral("Ludo"), QStringLiteral("friend_invite"), QStringLiteral("online"));
        fx->open(routes::WAITING_ROOM);
        ToastWatch toasts;
        // From this signal on the game counts as starting. The three signals below would otherwise
        // close the room or raise a toast: a plain "disconnected" error, for one, leads home.
        emit lobby()->all_players_ready(QJsonObject{{"GameStartCountdown", 3000}});
        QCOMPARE(text(*fx, "StartButton"), QStringLiteral("در حال شروع..."));
        emit lobby()->lobby_destroyed(QJsonObject{{"Reason", "timeout"}});
        emit lobby()->lobby_error(QStringLiteral("disconnected"));
        emit fx->gm->Matchmaking->matchmaking_failed(QStringLiteral("timeout"));
        fx->step(2.0);
        // The list holds the ready toast alone, so none of the three late signals added one.
        QCOMPARE(toasts.texts, QStringList{QStringLiteral("همه بازیکنان آماده! در حال شروع بازی...")});
        QVERIFY(room());
    }

    void lobby_errors_are_told_in_persian_data()
    {
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<bool>("home");
        // The code before the colon picks the Persian text; the raw English after it is not shown.
        // An unknown code gets a general message, and only a lost connection leaves the room.
        QTest::newRow("full") << "LOBBY_FULL: the lobby is full" << "اتاق بازی پر است" << false;
        QTest::newRow("not authenticated") << "not_authenticated"
                                           << "ورود به سرور هنوز کامل نشده است؛ کمی بعد دوباره تلاش کنید" << false;
        QTest::newRow("an unknown code") << "LOBBY_WHATEVER: something raw" << "خطایی در اتاق بازی پیش آمد" << false;
        QTest::newRow("disconnected") << "disconnected" << "ارتباط با سرور قطع شد" << true;
    }
    void lobby_errors_are_told_in_persian()
    {
        QFETCH(QString, reason);
        QFETCH(QString, toast);
        QFETCH(bool, home);
        QVERIFY(!sign_in().isEmpty());
        expect(QStringLiteral("Ludo"), QStringLiteral("friend_invite"), QStringLiteral("online"));
        fx->open(routes::WAITING_ROOM);
        // Watched from after the opening, so the list holds just what the error raised.
        ToastWatch toasts;
        emit lobby()->lobby_error(reason);
        // The change to the home screen is given two frames before the screen is checked.
        fx->frames(2);
        QCOMPARE(toasts.texts, QStringList{toast});
        QCOMPARE(fx->screen_is("HomeScreen"), home);
    }

    void bad_records_are_dropped_with_a_log_line_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("log");
        // Each row names one bad record and the line it must leave in the log. The line carries
        // the refused value, so the two stake rows can be told apart.
        QTest::newRow("another lobby") << "lobby" << "WaitingRoom: dropped an update of lobby lobby-2";
        QTest::newRow("a stake of -5") << "stake -5" << "WaitingRoom: dropped an update of lobby lobby-1 with the stake -5";
        QTest::newRow("a stake of x") << "stake x" << "WaitingRoom: dropped an update of lobby lobby-1 with the stake x";
        QTest::newRow("another game") << "game" << "WaitingRoom: dropped a session start of Backgammon";
    }
    void bad_records_are_dropped_with_a_log_line()
    {
        QFETCH(QString, what);
        QFETCH(QString, log);
        const QString me = sign_in();
        QVERIFY(!me.isEmpty());
        expect(QStringLiteral("Ludo"), QStringLiteral("friend_invite"), QStringLiteral("online"));
        fx->open(routes::WAITING_ROOM);
        const QJsonObject mine{{"TitlePlayerId", me}};
        // The first good update ties the room to lobby-1, which is what makes lobby-2 a different
        // lobby afterwards. It fills only the local seat.
        emit lobby()->lobby_state_updated(QJsonObject{{"LobbyId", "lobby-1"}, {"Players", QJsonArray{mine}}});
        // Capturing starts after the good update, so only lines about the bad record are searched.
        LogCapture lines;
        // Part of each bad lobby update. If the room took over the players and refused only the
        // stake, this one would appear in seat 2.
        const QJsonObject other{{"TitlePlayerId", "x"}, {"DisplayName", "غریبه"}};
        if (what == u"lobby")
            emit lobby()->lobby_state_updated(QJsonObject{{"LobbyId", "lobby-2"}, {"Players", QJsonArray{mine, other}}});
        else if (what == u"stake -5")
            emit lobby()->lobby_state_updated(QJsonObject{{"LobbyId", "lobby-1"}, {"Players", QJsonArray{mine, other}}, {"StakeAmount", -5}});
        else if (what == u"stake x")
            emit lobby()->lobby_state_updated(QJsonObject{{"LobbyId", "lobby-1"}, {"Players", QJsonArray{mine, other}}, {"StakeAmount", "x"}});
        else
            emit lobby()->game_session_started(QJsonObject{{"GameId", "g-1"}, {"GameType", "Backgammon"}, {"Player1Id", me}});
        fx->frames(2);
        QVERIFY2(!lines.matching(log).isEmpty(), qPrintable(log));
        // An empty second seat proves that the update was dropped whole, and the next check that a
        // Backgammon session did not start in a Ludo room.
        QCOMPARE(seat(2)->current_state(), int(LobbyCard::Empty));
        QVERIFY(!room()->game_starting());
    }

    void cancel_in_a_friend_lobby_tells_of_no_search()
    {
        QVERIFY(!sign_in().isEmpty());
        expect(QStringLiteral("Ludo"), QStringLiteral("friend_invite"), QStringLiteral("online"));
        fx->open(routes::WAITING_ROOM);
        ToastWatch toasts;
        fx->click(fx->item(QStringLiteral("CancelButton")));
        // Cancelling a matchmaking search is a different case; a friend lobby has no search to
        // report, so the player goes home without a toast.
        QVERIFY(toasts.texts.isEmpty());
        QVERIFY(fx->screen_is("HomeScreen"));
    }

    void the_seat_card_shows_a_player_and_bursts_once_into_ready()
    {
        QVERIFY(!sign_in().isEmpty());
        expect(QStringLiteral("Ludo"), QStringLiteral("friend_invite"), QStringLiteral("online"));
        fx->open(routes::WAITING_ROOM);
        LobbyCard *card = seat(4);
        QSignalSpy bursts(card, &LobbyCard::burst);
        // Ready on a card without a player has no effect: the state stays Empty and is not
        // remembered for the player who comes next.
        card->set_ready(true);
        QCOMPARE(card->current_state(), int(LobbyCard::Empty));
        card->show_filled(QJsonObject{{"TitlePlayerId", "p"}, {"DisplayName", "سارا"}, {"UserLevel", 7},
                                      {"UserCurrentXP", 120}, {"UserRequiredXP", 0}, {"AvatarUrl", "male_viking|happy|normal"}});
        fx->step(0.5);
        // A required XP of 0 would leave the bar without a range, so the maximum becomes 1 and the
        // value 120 is cut to it, giving a full bar. The text keeps the raw numbers.
        QCOMPARE(card->xp_max(), 1.0);
        QCOMPARE(card->xp_value(), 1.0);
        QCOMPARE(card->xp_count_text(), QStringLiteral("120 / 0 XP"));
        QCOMPARE(card->badge_text(), QStringLiteral("آماده سازی…"));
        card->set_ready(true);
        // The repeated call changes nothing, as the burst belongs to the step into ready and not
        // to the state.
        card->set_ready(true);
        QCOMPARE(bursts.count(), 1);
        QCOMPARE(card->frame_style(), QStringLiteral("b_card_selected"));
        // A record without a look keeps the one shown.
        card->show_filled(QJsonObject{{"TitlePlayerId", "p"}, {"IsReady", true}});
        QCOMPARE(card->look(), QStringLiteral("male_viking|happy|normal"));
        QCOMPARE(bursts.count(), 1);
        // Ready on an empty seat: no burst.
        card->show_empty();
        // The record fills the seat and marks it ready in one go, which is how a player who was
        // ready beforehand arrives; the count stays at the 1 from above.
        card->show_filled(QJsonObject{{"TitlePlayerId", "q"}, {"IsReady", true}});
        QCOMPARE(bursts.count(), 1);
        // The base is the text without its trailing dots, whether single dots or ellipsis
        // characters and in any mix. The search animation can then put one to three dots after it.
        QCOMPARE(LobbyCard::search_base(QStringLiteral("در حال جستجو…..…")), QStringLiteral("در حال جستجو"));
        // With empty seats not allowed, show_empty() hides the whole card instead of drawing the
        // empty look, and show_filled() has to bring it back.
        card->setProperty("allow_empty_state", false);
        card->show_empty();
        QVERIFY(!card->shown());
        card->show_filled(QJsonObject{{"TitlePlayerId", "q"}});
        QVERIFY(card->shown());
    }
};

QTEST_MAIN(TestWaitingRoom)
#include "test_waiting_room.moc"
