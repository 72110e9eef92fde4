#include "core/network/message_type.h"
#include "core/services/backend_friends.h"
#include "core/services/lobby_net_service.h"
#include "core/services/ludo_game_service.h"
#include "screens/lobby/invite_dialog.h"
#include "screens/lobby/invite_notification_controller.h"
#include "screens/lobby/lobby_card.h"
#include "screens/lobby/waiting_room_screen.h"
#include "screens/screen_checks.h"
#include "support/log_capture.h"

#include <QTest>

using namespace ScreenChecks;
using MT = MessageType;

// A friend's invite reaching the app's window from a second client of the local service:
// the banner, the modal, the time-out, one invite at a time, back, accept into the
// friend's lobby, and invites the popup must not show.
class TestInvitePopup : public QObject
{
    Q_OBJECT
    std::unique_ptr<ScreenFixture> fx;
    QString me;
    QString nima_id;
    std::unique_ptr<WsClient> nima;
    int invites = 0;

    InviteNotificationController *service() const { return InviteNotificationController::Instance(); }
    InviteDialog *popup() const { return service() ? service()->popup() : nullptr; }
    // nima's next invite to the player; the popup it raised (null when none came).
    QJsonObject invite_from_nima(int gold = 1000, const QString &game = QStringLiteral("Backgammon"))
    {
        const QJsonObject sent = send_invite(*nima, nima_id, me, QStringLiteral("inv-%1").arg(++invites), gold, game);
        fx->until([&] { return popup() && service()->current_invite().value("InviteId") == sent.value("InviteId"); }, 3.0);
        return sent;
    }
    // nima's answers heard from the server for this invite: (status, reason).
    QList<QPair<int, QString>> answers_to(const QJsonObject &invite) const
    {
        QList<QPair<int, QString>> out;
        for (const auto &e : nima->of(MT::FRIEND_INVITE_RESPONSE))
            if (e.data.value("InviteId") == invite.value("InviteId"))
                out.append({e.data.value("Status").toInt(), e.data.value("Reason").toString()});
        return out;
    }
    bool answered(const QJsonObject &invite) const { return !answers_to(invite).isEmpty(); }

private slots:
    void initTestCase()
    {
        TestLoop::init_test_env();
        fx = std::make_unique<ScreenFixture>();
    }
    void init()
    {
        fx->reset();
        clear_toasts();
        me = sign_in_guest(*fx);
        QVERIFY(!me.isEmpty());
        nima = friend_client(*fx, me, &nima_id);
        QVERIFY(nima);
        fx->open(routes::HOME);
        fx->step(0.5);
    }
    void cleanup()
    {
        if (popup())
            popup()->press_decline();
        nima.reset();
        end_play(*fx, me);
    }
    void cleanupTestCase() { fx.reset(); }

    void the_banner_turns_modal_at_five_seconds_and_declines_itself_at_thirty()
    {
        const QJsonObject invite = invite_from_nima(5000);
        QPointer<InviteDialog> p = popup();
        QVERIFY(p);
        QCOMPARE(text(*fx, "InviteName"), QStringLiteral("نیما"));
        QCOMPARE(text(*fx, "InviteGame"), QStringLiteral("دعوت به بازی تخته نرد"));
        QCOMPARE(text(*fx, "InviteWager"), QStringLiteral("5000 🪙"));
        QVERIFY(shown(*fx, "InviteWager"));
        QCOMPARE(text(*fx, "InviteCountdown"), QStringLiteral("30s"));
        QVERIFY(!shown(*fx, "Backdrop"));
        fx->shot(QStringLiteral("invite_banner.png"));

        // A banner leaves the screen usable outside its card.
        ToastWatch toasts;
        fx->click(fx->item(QStringLiteral("TournamentButton")));
        QCOMPARE(toasts.count(QStringLiteral("به زودی")), 1);

        fx->step(InviteDialog::BANNER_SECONDS - 0.1);
        QVERIFY(!p->promoted());
        fx->step(0.2);
        QVERIFY(p->promoted());
        QVERIFY(shown(*fx, "Backdrop"));
        fx->shot(QStringLiteral("invite_modal.png"));
        toasts.clear();
        fx->click(fx->item(QStringLiteral("TournamentButton")));
        QCOMPARE(toasts.count(QStringLiteral("به زودی")), 0); // the modal takes every touch

        fx->step(29.5 - p->elapsed());
        QCOMPARE(text(*fx, "InviteCountdown"), QStringLiteral("1s"));
        QVERIFY(!answered(invite));
        QVERIFY(fx->until([&] { return !p; }, 1.0));
        QVERIFY(fx->until([&] { return answered(invite); }, 2.0));
        // The popup's own time-out says so, not that the player refused.
        QCOMPARE(answers_to(invite), (QList<QPair<int, QString>>{{1, BackendFriends::DECLINED_TIMED_OUT}}));
        QVERIFY(fx->screen_is("HomeScreen"));
    }

    void the_wager_and_game_lines_data()
    {
        QTest::addColumn<int>("gold");
        QTest::addColumn<QString>("game");
        QTest::addColumn<QString>("game_text");
        QTest::addColumn<QString>("wager");
        QTest::newRow("ludo, no stake") << 0 << "Ludo" << "دعوت به بازی منچ" << "";
        QTest::newRow("snakes, grouped never") << 3000 << "SnakesAndLadders" << "دعوت به بازی مار و پله" << "3000 🪙";
    }
    void the_wager_and_game_lines()
    {
        QFETCH(int, gold);
        QFETCH(QString, game);
        QFETCH(QString, game_text);
        QFETCH(QString, wager);
        invite_from_nima(gold, game);
        QVERIFY(popup());
        QCOMPARE(text(*fx, "InviteGame"), game_text);
        QCOMPARE(popup()->wager_text(), wager);
        QCOMPARE(shown(*fx, "InviteWager"), !wager.isEmpty());
    }

    void a_second_invite_is_declined_at_once_and_a_third_shows_after_the_first()
    {
        QString sara_id;
        auto sara = friend_client(*fx, me, &sara_id, QStringLiteral("sara"), QStringLiteral("سارا"));
        QVERIFY(sara);
        const QJsonObject first = invite_from_nima();
        QPointer<InviteDialog> shown_popup = popup();
        QVERIFY(shown_popup);
        const QJsonObject second = send_invite(*sara, sara_id, me, QStringLiteral("inv-sara"));
        QVERIFY(sara->wait_for(MT::FRIEND_INVITE_RESPONSE));
        QCOMPARE(sara->last(MT::FRIEND_INVITE_RESPONSE).value("InviteId"), second.value("InviteId"));
        QCOMPARE(sara->last(MT::FRIEND_INVITE_RESPONSE).value("Status").toInt(), 1);
        QCOMPARE(popup(), shown_popup.data());
        QCOMPARE(text(*fx, "InviteName"), QStringLiteral("نیما"));

        fx->click(fx->item(QStringLiteral("DeclineBtn")));
        QVERIFY(fx->until([&] { return answered(first); }, 2.0));
        QCOMPARE(answers_to(first), (QList<QPair<int, QString>>{{1, BackendFriends::DECLINED_BY_USER}}));
        QVERIFY(fx->until([&] { return !shown_popup; }, 1.0));
        const QJsonObject third = invite_from_nima();
        QVERIFY(popup());
        QCOMPARE(service()->current_invite().value("InviteId"), third.value("InviteId"));
    }

    void back_declines_also_over_an_open_dialog()
    {
        DialogManager::Instance()->show_confirm(QStringLiteral("t"), QStringLiteral("m"));
        fx->frames(2);
        QPointer<QQuickItem> dialog = fx->top_dialog();
        QVERIFY(dialog);
        const QJsonObject invite = invite_from_nima();
        QVERIFY(popup());
        fx->back();
        QVERIFY(fx->until([&] { return answered(invite); }, 2.0));
        QCOMPARE(answers_to(invite), (QList<QPair<int, QString>>{{1, BackendFriends::DECLINED_BY_USER}}));
        QVERIFY(!popup());
        QVERIFY(dialog && !UiTree::is_removing(dialog)); // the dialog beneath stays
    }

    void accept_joins_the_friends_lobby_in_the_waiting_room()
    {
        const QJsonObject invite = invite_from_nima(2000);
        QVERIFY(popup());
        fx->step(1.0);
        fx->click(fx->item(QStringLiteral("AcceptBtn")));
        QVERIFY(fx->until([&] { return fx->screen_is("WaitingRoomScreen"); }, 2.0));
        QVERIFY(!popup());
        QVERIFY(fx->until([&] { return answered(invite); }, 2.0));
        QCOMPARE(answers_to(invite).first().first, 0);
        auto *room = fx->screen_as<WaitingRoomScreen>();
        auto *seat2 = qobject_cast<LobbyCard *>(fx->item(QStringLiteral("LobbyCard2")));
        QVERIFY(room && seat2);
        QVERIFY(fx->until([&] { return seat2->current_state() != LobbyCard::Empty; }, 5.0));
        QCOMPARE(qobject_cast<LobbyCard *>(fx->item(QStringLiteral("LobbyCard1")))->title_player_id(), me);
        QCOMPARE(seat2->title_player_id(), nima_id);
        QCOMPARE(fx->gm->Lobby->current_lobby_type, QStringLiteral("friend_invite"));
        fx->shot(QStringLiteral("invite_accepted_waiting_room.png"));
    }

    // The service keeps invites from players in a game, but another may: the invite is
    // handed to the popup as the friends module passes it on, during a practice match.
    void accepting_during_a_match_asks_and_leaving_resigns_it()
    {
        fx->gm->Lobby->set_expected_game_type(QStringLiteral("Ludo"));
        fx->gm->Lobby->set_expected_lobby_type(QStringLiteral("matchmaking"));
        fx->gm->Lobby->set_expected_selector_mode(QStringLiteral("practice"));
        QVERIFY(fx->gm->Matchmaking->start_vs_bot(QStringLiteral("Ludo")).value("ok").toBool());
        fx->open(routes::WAITING_ROOM);
        QVERIFY(fx->until([&] { return fx->gm->Ludo->is_in_game() && !fx->gm->CurrentMatchGameType.isEmpty(); }, 10.0));
        local_service::GameServer *server = fx->service->game_server();
        QVERIFY(server->room_of(me) && !server->room_of(me)->finished());
        emit fx->gm->Friends->invite_received(QJsonObject{{"InviteId", "inv-m"},
                                                          {"LobbyId", "inv-m"},
                                                          {"SenderTitlePlayerId", nima_id},
                                                          {"SenderDisplayName", "نیما"},
                                                          {"RecipientTitlePlayerId", me},
                                                          {"GoldAmount", 1000},
                                                          {"GameType", "Backgammon"}});
        fx->frames(2);
        QPointer<InviteDialog> p = popup();
        QVERIFY(p);
        fx->click(fx->item(QStringLiteral("AcceptBtn")));
        QVERIFY(p && p->asking() && !p->closed());
        QVERIFY(shown(*fx, "StayBtn") && shown(*fx, "LeaveMatchBtn"));
        fx->shot(QStringLiteral("invite_during_match.png"));
        // Staying keeps the match and the popup.
        fx->click(fx->item(QStringLiteral("StayBtn")));
        QVERIFY(p && !p->asking() && !p->closed());
        QVERIFY(fx->gm->Ludo->is_in_game());
        fx->click(fx->item(QStringLiteral("AcceptBtn")));
        fx->click(fx->item(QStringLiteral("LeaveMatchBtn")));
        QVERIFY(fx->until([&] { return fx->screen_is("WaitingRoomScreen"); }, 3.0));
        QVERIFY(fx->until([&] { return !server->room_of(me) || server->room_of(me)->finished(); }, 5.0));
    }

    // Records the friends module passes on that the popup must still not show.
    void invites_it_must_not_show_are_dropped_with_a_log_line_data()
    {
        QTest::addColumn<QJsonValue>("gold");
        QTest::addColumn<bool>("from_me");
        QTest::addColumn<QString>("line");
        QTest::newRow("negative stake") << QJsonValue(-5) << false << "the stake is not a count of coins";
        QTest::newRow("stake as text") << QJsonValue("x") << false << "the stake is not a count of coins";
        QTest::newRow("fractional stake") << QJsonValue(10.5) << false << "the stake is not a count of coins";
        QTest::newRow("from oneself") << QJsonValue(1000) << true << "sent by this player";
    }
    void invites_it_must_not_show_are_dropped_with_a_log_line()
    {
        QFETCH(QJsonValue, gold);
        QFETCH(bool, from_me);
        QFETCH(QString, line);
        const int frames_before = int(nima->received.size());
        LogCapture log;
        emit fx->gm->Friends->invite_received(QJsonObject{{"InviteId", "bad"},
                                                          {"LobbyId", "bad"},
                                                          {"SenderTitlePlayerId", from_me ? me : nima_id},
                                                          {"RecipientTitlePlayerId", me},
                                                          {"GoldAmount", gold},
                                                          {"GameType", "Backgammon"}});
        fx->frames(5);
        QVERIFY(!popup());
        bool logged = false;
        for (const QString &t : log.texts(QtWarningMsg))
            logged |= t.contains(line);
        QVERIFY2(logged, qPrintable(log.texts(QtWarningMsg).join('\n')));
        QCOMPARE(int(nima->received.size()), frames_before); // nothing sent for it
    }
};

QTEST_MAIN(TestInvitePopup)
#include "test_invite_popup.moc"
