#include "core/network/message_type.h"
#include "core/services/lobby_net_service.h"
#include "screens/lobby/invite_friends_screen.h"
#include "screens/screen_checks.h"
#include "shared/ui/stake_chip.h"
#include "support/log_capture.h"

#include <QTest>

using namespace ScreenChecks;
using MT = MessageType;
using Answer = local_service::HttpServer::Answer;

// The invite-a-friend screen in the app's window against the local service, the friend a
// second client of it: the chips the balance opens, the checks at sending, and the invite
// that opens the waiting room.
class TestInviteFriends : public QObject
{
    Q_OBJECT
    std::unique_ptr<ScreenFixture> fx;
    QTemporaryDir scenes;
    QString me;
    QString nima_id;
    std::unique_ptr<WsClient> nima;

    InviteFriendsScreen *screen() const { return fx->screen_as<InviteFriendsScreen>(); }
    StakeChip *chip(qint64 stake) const
    {
        for (int i = 1; i <= 6; ++i)
            if (auto *c = qobject_cast<StakeChip *>(fx->item(QStringLiteral("Stake%1").arg(i))); c && c->amount() == stake)
                return c;
        return nullptr;
    }
    void set_coins(qint64 coins, const QString &account = {})
    {
        const QString who = account.isEmpty() ? me : account;
        local_service::Wallet w = fx->store().wallet(who);
        w.coin = coins;
        QVERIFY(fx->store().set_wallet(who, w));
    }
    void open_screen()
    {
        fx->open(routes::INVITE_FRIENDS);
        QVERIFY(screen());
        fx->until([&] { return screen()->balance() >= 0; }, 3.0);
    }
    int invites_heard() const { return int(nima->of(MT::FRIEND_INVITE).size()); }

private slots:
    void initTestCase()
    {
        TestLoop::init_test_env();
        fx = std::make_unique<ScreenFixture>();
        // The friends screen is another family's: a stand-in takes its path.
        QFile f(scenes.filePath(QStringLiteral("Friends.qml")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("import QtQuick\nItem { objectName: \"FriendsStandIn\" }\n");
        f.close();
        SceneRegistry::add(routes::FRIENDS, QUrl::fromLocalFile(f.fileName()));
    }
    void init()
    {
        fx->reset();
        clear_toasts();
        me = sign_in_guest(*fx);
        QVERIFY(!me.isEmpty());
        nima = friend_client(*fx, me, &nima_id);
        QVERIFY(nima);
        fx->gm->SelectedFriend = QJsonObject{{"TitlePlayerId", nima_id}, {"DisplayName", "نیما"}, {"Username", "nima"}};
    }
    void cleanup()
    {
        nima.reset();
        end_play(*fx, me);
    }
    void cleanupTestCase() { fx.reset(); }

    // Which chips a balance opens, what the info line says and whether Invite can send.
    void the_balance_opens_the_chips_it_covers_data()
    {
        QTest::addColumn<qint64>("coins");
        QTest::addColumn<bool>("fetch_fails");
        QTest::addColumn<QList<qint64>>("open");
        QTest::addColumn<QString>("balance");
        QTest::addColumn<QString>("info");
        QTest::addColumn<bool>("can_send");
        QTest::newRow("no balance yet") << qint64(5000) << true << QList<qint64>{1000} << "سکه‌های تو: —"
                                        << "اگر ببری 900 سکه می‌گیری · اگر ببازی 1,000 سکه می‌دهی" << true;
        QTest::newRow("3,000") << qint64(3000) << false << QList<qint64>{1000, 2000} << "سکه‌های تو: 3,000"
                               << "اگر ببری 900 سکه می‌گیری · اگر ببازی 1,000 سکه می‌دهی" << true;
        QTest::newRow("800") << qint64(800) << false << QList<qint64>{} << "سکه‌های تو: 800"
                             << "سکه کافی نداری: کمترین مقدار 1,000 سکه است." << false;
        QTest::newRow("all") << qint64(60000) << false << QList<qint64>{1000, 2000, 5000, 10000, 20000, 50000}
                             << "سکه‌های تو: 60,000" << "اگر ببری 900 سکه می‌گیری · اگر ببازی 1,000 سکه می‌دهی" << true;
    }
    void the_balance_opens_the_chips_it_covers()
    {
        QFETCH(qint64, coins);
        QFETCH(bool, fetch_fails);
        QFETCH(QList<qint64>, open);
        QFETCH(QString, balance);
        QFETCH(QString, info);
        QFETCH(bool, can_send);
        set_coins(coins);
        if (fetch_fails)
            fx->http().script("GET", "/me/wallet", QList<Answer>(8, Answer::no_body(503)));
        open_screen();
        fx->frames(5);
        QCOMPARE(screen()->balance() < 0, fetch_fails);
        QCOMPARE(text(*fx, "SubtitleLabel"), QStringLiteral("دعوت از nima · بازی دوستانه در لیگ تاثیری ندارد"));
        QCOMPARE(text(*fx, "BalanceLabel"), balance);
        QCOMPARE(text(*fx, "InfoLabel"), info);
        for (qint64 stake : InviteFriendsScreen::STAKES) {
            QVERIFY(chip(stake));
            const bool locked_look = chip(stake)->chip_icon().toString().contains(QLatin1String("lock"));
            // A closed chip shows the lock only once a balance has arrived.
            QCOMPARE(locked_look, !open.contains(stake) && !fetch_fails);
        }
        fx->click(fx->item(QStringLiteral("LudoButton")));
        QCOMPARE(screen()->game_kind(), int(InviteFriendsScreen::LUDO));
        QCOMPARE(screen()->invite_enabled(), can_send);
        fx->shot(QStringLiteral("invite_friends_%1.png").arg(coins));
    }

    void a_closed_chip_says_why_data()
    {
        QTest::addColumn<bool>("fetch_fails");
        QTest::addColumn<QString>("toast");
        QTest::newRow("no balance: fetched again") << true << "موجودی سکه‌ات هنوز معلوم نیست";
        QTest::newRow("balance short") << false << "برای این مقدار 5,000 سکه لازم داری";
    }
    void a_closed_chip_says_why()
    {
        QFETCH(bool, fetch_fails);
        QFETCH(QString, toast);
        set_coins(3000);
        if (fetch_fails)
            fx->http().script("GET", "/me/wallet", QList<Answer>(8, Answer::no_body(503)));
        open_screen();
        fx->frames(5);
        QCOMPARE(screen()->balance() < 0, fetch_fails);
        fx->http().clear_scripts();
        const int fetches = fx->requests_to("GET", "/me/wallet");
        ToastWatch toasts;
        fx->click(chip(5000));
        QCOMPARE(toasts.count(toast), 1);
        QCOMPARE(screen()->chosen_stake(), qint64(1000));
        if (fetch_fails) {
            QVERIFY(fx->until([&] { return screen()->balance() == 3000; }, 3.0));
            QVERIFY(fx->requests_to("GET", "/me/wallet") > fetches);
        }
    }

    void the_invite_goes_to_the_friend_and_the_waiting_room_opens()
    {
        set_coins(30000);
        set_coins(30000, nima_id); // the service asks the friend to cover the stake too
        open_screen();
        fx->click(fx->item(QStringLiteral("SnakeLadderButton")));
        fx->click(chip(20000));
        QCOMPARE(text(*fx, "InfoLabel"), QStringLiteral("اگر ببری 18,000 سکه می‌گیری · اگر ببازی 20,000 سکه می‌دهی"));
        fx->shot(QStringLiteral("invite_friends_ready.png"));
        ToastWatch toasts;
        fx->click(fx->item(QStringLiteral("InviteButton")));
        QVERIFY(fx->until([&] { return fx->screen_is("WaitingRoomScreen"); }, 5.0));
        QCOMPARE(toasts.count(QStringLiteral("در حال ارسال دعوت...")), 1);
        QVERIFY(nima->wait_for(MT::FRIEND_INVITE));
        const QJsonObject invite = nima->last(MT::FRIEND_INVITE);
        QCOMPARE(invite.value("GoldAmount").toInt(), 20000);
        QCOMPARE(invite.value("GameType").toString(), QStringLiteral("SnakesAndLadders"));
        QCOMPARE(invite.value("SenderTitlePlayerId").toString(), me);
        QCOMPARE(fx->gm->Lobby->current_lobby_type, QStringLiteral("friend_invite"));
    }

    void the_balance_at_sending_moves_the_stake_back()
    {
        set_coins(30000);
        open_screen();
        fx->click(fx->item(QStringLiteral("BackgammonButton")));
        fx->click(chip(20000));
        QCOMPARE(screen()->chosen_stake(), qint64(20000));
        set_coins(4000);
        ToastWatch toasts;
        fx->click(fx->item(QStringLiteral("InviteButton")));
        QVERIFY(fx->until([&] { return toasts.count(QStringLiteral("موجودی شما کافی نیست")) == 1; }, 3.0));
        QCOMPARE(text(*fx, "BalanceLabel"), QStringLiteral("سکه‌های تو: 4,000"));
        QCOMPARE(screen()->chosen_stake(), qint64(1000));
        QVERIFY(!screen()->sending());
        fx->step(1.0);
        QCOMPARE(invites_heard(), 0);
        QVERIFY(fx->screen_is("InviteFriendsScreen"));
    }

    // Sends that stop before the friends module is asked: nothing reaches the friend.
    void a_send_that_cannot_go_says_why_data()
    {
        QTest::addColumn<QJsonObject>("selected");
        QTest::addColumn<bool>("offline");
        QTest::addColumn<QString>("toast");
        QTest::newRow("no friend") << QJsonObject{} << false << "دوستی انتخاب نشده است";
        QTest::newRow("friend without an id") << QJsonObject{{"DisplayName", "x"}} << false << "دوستی انتخاب نشده است";
        QTest::newRow("oneself") << QJsonObject{{"TitlePlayerId", "<me>"}} << false << "دوستی انتخاب نشده است";
        QTest::newRow("no connection") << QJsonObject{} << true << "اتصال به سرور برقرار نیست";
    }
    void a_send_that_cannot_go_says_why()
    {
        QFETCH(QJsonObject, selected);
        QFETCH(bool, offline);
        QFETCH(QString, toast);
        set_coins(5000);
        open_screen();
        if (!offline)
            fx->gm->SelectedFriend =
                selected.value("TitlePlayerId") == "<me>" ? QJsonObject{{"TitlePlayerId", me}} : selected;
        fx->click(fx->item(QStringLiteral("BackgammonButton")));
        if (offline) {
            fx->gm->Network->disconnect_from_server();
            fx->frames(3);
        }
        ToastWatch toasts;
        LogCapture log;
        fx->click(fx->item(QStringLiteral("InviteButton")));
        QVERIFY(fx->until([&] { return toasts.count(toast) == 1; }, 3.0));
        QVERIFY(!screen()->sending());
        QVERIFY(screen()->invite_enabled());
        fx->step(1.0);
        QCOMPARE(invites_heard(), 0);
        QVERIFY(fx->screen_is("InviteFriendsScreen"));
    }

    void close_and_back_return_to_the_friends_screen_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("close") << "CloseButton";
        QTest::newRow("back button") << "BackButton";
        QTest::newRow("back key") << "";
    }
    void close_and_back_return_to_the_friends_screen()
    {
        QFETCH(QString, how);
        open_screen();
        if (how.isEmpty())
            fx->back();
        else
            fx->click(fx->item(how));
        QVERIFY(fx->until([&] { return fx->item(QStringLiteral("FriendsStandIn")) && !SceneRouter::navigating(); }, 5.0));
    }
};

QTEST_MAIN(TestInviteFriends)
#include "test_invite_friends.moc"
