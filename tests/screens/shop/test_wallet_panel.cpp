#include "screens/shop/shop_steps.h"
#include "support/log_capture.h"

#include <QSignalSpy>
#include <QTest>

using local_service::HttpServer;

// The wallet panel over the shop, opened from its wallet button, against the local
// service's wallet: the four amounts as the service holds them, read afresh each time.
class TestWalletPanel : public QObject
{
    Q_OBJECT
    std::unique_ptr<ScreenFixture> fx;
    std::unique_ptr<ShopSteps> s;

    WalletController *panel() const { return s->shop() ? s->shop()->wallet_panel() : nullptr; }
    // The shop's wallet button, with the panel's fetch watched from the start.
    WalletController *open_wallet(std::unique_ptr<QSignalSpy> *loaded = nullptr)
    {
        s->shop()->open_wallet();
        if (loaded && panel())
            *loaded = std::make_unique<QSignalSpy>(panel(), &WalletController::loaded);
        return panel();
    }
    void close_wallet()
    {
        if (panel())
            fx->click(s->part(s->part(panel(), "TitleBar"), "CloseButton"));
        QVERIFY(fx->until([&] { return !panel(); }));
    }
    QStringList amounts() const
    {
        QStringList out;
        for (const char *name : {"CoinsAmount", "GemsAmount", "TomanAmount", "UsdAmount"})
            out << s->text(panel(), name);
        return out;
    }

private slots:
    void initTestCase()
    {
        fx = std::make_unique<ScreenFixture>();
        s = std::make_unique<ShopSteps>(*fx);
        s->sign_in();
        s->open_shop();
    }
    void cleanup()
    {
        fx->http().clear_scripts();
        close_wallet();
    }
    void cleanupTestCase()
    {
        s.reset();
        fx.reset();
    }

    void the_four_amounts_data()
    {
        QTest::addColumn<qint64>("coins");
        QTest::addColumn<qint64>("gems");
        QTest::addColumn<qint64>("toman");
        QTest::addColumn<qint64>("usd");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("grouped by three") << qint64(1234567) << qint64(999) << qint64(-1500) << qint64(250)
                                          << QStringList{"1,234,567", "999", "-1,500", "$2.50"};
        QTest::newRow("five cents") << qint64(0) << qint64(1000) << qint64(50000) << qint64(5)
                                    << QStringList{"0", "1,000", "50,000", "$0.05"};
        QTest::newRow("nothing") << qint64(0) << qint64(0) << qint64(0) << qint64(0)
                                 << QStringList{"0", "0", "0", "$0.00"};
    }
    // Each opening asks the service again: the panel shows the wallet as it is now, not as
    // the player state last heard it.
    void the_four_amounts()
    {
        QFETCH(qint64, coins);
        QFETCH(qint64, gems);
        QFETCH(qint64, toman);
        QFETCH(qint64, usd);
        s->set_wallet({coins, gems, toman, usd});
        const int before = fx->requests_to("GET", "/me/wallet");
        std::unique_ptr<QSignalSpy> loaded;
        QVERIFY(open_wallet(&loaded));
        QVERIFY(fx->until([&] { return loaded->count() == 1; }));
        QCOMPARE(loaded->first().first().toBool(), true);
        QCOMPARE(fx->requests_to("GET", "/me/wallet"), before + 1);
        QTEST(amounts(), "shown");
    }

    // A wallet that does not load leaves the labels as they were and tells the log, not
    // the player.
    void a_balance_that_fails_to_load()
    {
        fx->http().script("GET", "/me/wallet", {HttpServer::Answer::no_body(503), HttpServer::Answer::no_body(503), HttpServer::Answer::no_body(503)});
        LogCapture log;
        const int toasts = int(s->toasts().size());
        std::unique_ptr<QSignalSpy> loaded;
        QVERIFY(open_wallet(&loaded));
        const QStringList before = amounts();
        QVERIFY(fx->until([&] { return loaded->count() == 1; }));
        QCOMPARE(loaded->first().first().toBool(), false);
        QCOMPARE(amounts(), before);
        QCOMPARE(int(log.matching("WalletController: balance fetch failed:").size()), 1);
        QCOMPARE(int(s->toasts().size()), toasts);
    }

    // Closed before the answer: the freed panel writes nothing and nothing breaks.
    void closed_before_the_answer()
    {
        fx->http().script("GET", "/me/wallet", {HttpServer::Answer::hold()});
        QVERIFY(open_wallet());
        QVERIFY(fx->until([&] { return fx->http().held_count() == 1; }));
        close_wallet();
        QVERIFY(fx->http().release(fx->http().held_indices().first(),
                                   HttpServer::Answer::json(200, QJsonObject{{"coin", 7}, {"gem", 7}})));
        fx->frames(10);
        QVERIFY(s->shop());
        QVERIFY(!panel());
        // The shop opens a new one afterwards.
        QVERIFY(open_wallet());
    }
};

QTEST_MAIN(TestWalletPanel)
#include "test_wallet_panel.moc"
