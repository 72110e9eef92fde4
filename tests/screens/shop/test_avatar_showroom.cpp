/*
 * Drives the avatar showroom by real clicks and then checks three places: the rows of its card
 * model, the player state, and the purchase requests the local service received. One fixture and
 * one set of shop steps serve the whole run, and init() brings them back to a known state with a
 * new account before each test and each data row. A test writes the worn look into the player
 * state first, opens the showroom, and then acts on it. Saving and buying finish asynchronously,
 * so those tests wait on a signal before they read results.
 */
#include "core/services/player_state.h"
#include "screens/shop/avatar_showroom_controller.h"
#include "screens/shop/shop_steps.h"
#include "shared/catalog/avatar_catalog.h"
#include "shared/ui/scene_registry.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

// The avatar showroom in the app's window against the local service: which character and
// face it opens on, its tier cards by state, wearing and buying the shop's way, and back
// to the shop's avatars tab.
class TestAvatarShowroom : public QObject
{
    Q_OBJECT
    std::unique_ptr<ScreenFixture> fx;
    // Keeps a reference to *fx, so it is made after the fixture and released before it.
    std::unique_ptr<ShopSteps> s;

    PlayerState *ps() const { return fx->gm->PlayerState; }
    AvatarShowroomController *room() const { return fx->screen_as<AvatarShowroomController>(); }
    void open(const QString &character)
    {
        // A static request read by the next showroom that opens, so it has to be set before the
        // route is opened.
        AvatarShowroomController::next_character = character;
        fx->open(routes::AVATAR_SHOWROOM);
        QVERIFY(room());
        fx->frames(2);
    }
    QVariantMap card(const char *tier) const
    {
        for (int i = 0; i < room()->cards()->count(); ++i)
            if (room()->cards()->row(i).value("tier").toString() == QLatin1String(tier))
                return room()->cards()->row(i);
        // An unknown tier gives an empty map, whose values read as "" and false.
        return {};
    }
    QQuickItem *action(const char *tier) const
    {
        // The card's item is named from its tier, "Tier_normal" for example. The joined name is a
        // temporary that lives until the whole expression ends, long enough for part() to copy it.
        return s->part(s->part(room(), (QByteArray("Tier_") + tier).constData()), "Action");
    }

private slots:
    void initTestCase()
    {
        fx = std::make_unique<ScreenFixture>();
        s = std::make_unique<ShopSteps>(*fx);
    }
    // Qt Test runs this before each data row too. Every sign_in() counts its e-mail address up, so
    // no row meets an account from an earlier one.
    void init()
    {
        fx->reset();
        s->restore();
        AvatarCatalog::reset_for_test();
        // Static, so a value left by one test would still be there for the next.
        ShopController::reopen_tab.clear();
        s->sign_in({5000, 500, 0, 0});
    }
    void cleanupTestCase()
    {
        s.reset();
        fx.reset();
    }

    void opens_on_a_listed_character_data()
    {
        // A worn look is one string, character|face|tier, as in "male_viking|angry|normal".
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QString>("worn");
        QTest::addColumn<QString>("character");
        QTest::addColumn<QString>("face");
        QTest::newRow("the asked one, worn face") << "male_viking" << "male_viking|angry|normal" << "male_viking" << "angry";
        QTest::newRow("another worn: neutral face") << "male_viking" << "female_astronaut|angry|normal" << "male_viking" << "neutral";
        QTest::newRow("none asked: the worn one") << "" << "male_viking|thinking|vip" << "male_viking" << "thinking";
        // An id that is not listed falls through to the worn character, and with nothing worn to
        // the default one with a neutral face.
        QTest::newRow("a path asked, nothing worn") << "../x" << "" << "female_astronaut" << "neutral";
    }
    void opens_on_a_listed_character()
    {
        QFETCH(QString, asked);
        QFETCH(QString, worn);
        ps()->avatar_url = worn;
        open(asked);
        QTEST(room()->character(), "character");
        QTEST(room()->face(), "face");
        // Opening uses the request up, so a later visit without one goes by the worn look.
        QVERIFY(AvatarShowroomController::next_character.isEmpty());
    }

    void the_cards_by_state_data()
    {
        QTest::addColumn<QString>("character");
        QTest::addColumn<bool>("vip");
        QTest::addColumn<bool>("owned");
        QTest::addColumn<QString>("vip_action");
        QTest::addColumn<QString>("premium_action"); // "" : no premium card
        QTest::newRow("no VIP, not owned") << "male_viking" << false << false << "به\u200Cزودی" << "خرید  100";
        QTest::newRow("VIP, owned") << "male_viking" << true << true << "استفاده" << "استفاده";
        QTest::newRow("neutral character") << "neutral_robot" << false << false << "به\u200Cزودی" << "";
    }
    void the_cards_by_state()
    {
        QFETCH(QString, character);
        QFETCH(bool, vip);
        QFETCH(bool, owned);
        QFETCH(QString, vip_action);
        QFETCH(QString, premium_action);
        // Another character is worn, so no card here is marked as worn and the normal one offers
        // "use" in each row.
        ps()->avatar_url = "female_astronaut|neutral|normal";
        open(character);
        ps()->vip_active = vip;
        ps()->owned_avatars = owned ? QStringList{character} : QStringList{};
        // The fields were assigned directly on an open screen, so the signal must be sent by hand
        // for the cards to follow.
        emit ps()->changed();
        fx->frames(2);
        QCOMPARE(card("normal").value("action").toString(), QStringLiteral("استفاده"));
        QCOMPARE(card("vip").value("action").toString(), vip_action);
        QCOMPARE(card("vip").value("can_act").toBool(), vip);
        QCOMPARE(card("premium").value("shown").toBool(), !premium_action.isEmpty());
        if (!premium_action.isEmpty()) {
            QCOMPARE(card("premium").value("action").toString(), premium_action);
            // The gem belongs to the price, so it goes once the character is owned and the label
            // is "use".
            QCOMPARE(card("premium").value("gem").toBool(), !owned);
        }
    }

    void the_worn_look_is_marked_until_the_face_changes()
    {
        ps()->avatar_url = "male_viking|angry|normal";
        open("male_viking");
        QVERIFY(card("normal").value("worn").toBool());
        QCOMPARE(card("normal").value("action").toString(), QStringLiteral("در حال استفاده"));
        QVERIFY(action("normal")->property("disabled").toBool());
        // Worn means character, face and tier all match: male_viking|thinking|normal is no longer
        // the saved male_viking|angry|normal, so the card can be pressed again.
        fx->click(s->part(room(), "Face_thinking"));
        QVERIFY(!card("normal").value("worn").toBool());
        QVERIFY(card("normal").value("can_act").toBool());
    }

    void wearing_saves_the_look()
    {
        ps()->avatar_url = "female_astronaut|neutral|normal";
        open("male_viking");
        fx->click(s->part(room(), "Face_angry"));
        // The spy must exist before the click, or a quick finish would be missed.
        QSignalSpy done(room(), &AvatarShowroomController::finished);
        fx->click(action("normal"));
        QVERIFY(fx->until([&] { return done.size() == 1; }));
        QCOMPARE(done.at(0).at(0).toBool(), true);
        QCOMPARE(ps()->avatar_url, QStringLiteral("male_viking|angry|normal"));
        QVERIFY(card("normal").value("worn").toBool());
        QVERIFY(s->toasts().contains(QStringLiteral("آواتار انتخاب شد")));
    }

    // Bought through the shop's confirm: one nonce and the gem price; the balance read
    // again; the premium card then offers "use", the look not yet worn.
    void buying_the_premium_avatar()
    {
        ps()->avatar_url = "female_astronaut|neutral|normal";
        open("male_viking");
        fx->click(action("premium"));
        QVERIFY(fx->until([&] { return room()->confirm_dialog() && room()->confirm_dialog()->is_ready(); }));
        QSignalSpy done(room(), &AvatarShowroomController::finished);
        fx->click(s->part(room()->confirm_dialog(), "BuyButton"));
        QVERIFY(fx->until([&] { return done.size() == 1; }));
        QCOMPARE(done.at(0).at(0).toBool(), true);
        const auto buys = s->purchases();
        QCOMPARE(int(buys.size()), 1);
        const QJsonObject body = QJsonDocument::fromJson(buys.at(0).body).object();
        QVERIFY(!body.value("nonce").toString().isEmpty());
        QCOMPARE(body.value("priceCurrency").toString(), QStringLiteral("gem"));
        QCOMPARE(body.value("priceAmount").toInteger(), 100);
        // The 500 gems from init() less the price of 100.
        QCOMPARE(ps()->balance.value("Gems").toInteger(), 400);
        QCOMPARE(card("premium").value("status").toString(), QStringLiteral("خریداری\u200Cشده"));
        QCOMPARE(card("premium").value("action").toString(), QStringLiteral("استفاده"));
        QCOMPARE(ps()->avatar_url, QStringLiteral("female_astronaut|neutral|normal"));
    }

    void the_back_key_closes_the_confirm_first_then_back_opens_the_avatars_tab()
    {
        open("male_viking");
        fx->click(action("premium"));
        QVERIFY(fx->until([&] { return room()->confirm_dialog() && room()->confirm_dialog()->is_ready(); }));
        // With the dialog open the back key is spent on closing it, and the showroom stays.
        fx->back();
        fx->frames(3);
        QVERIFY(room());
        QVERIFY(!room()->confirm_dialog());
        fx->click(s->part(room(), "BackButton"));
        // Ready cards alone are not enough: the router must also have finished its change of
        // screen.
        QVERIFY(fx->until([&] { return s->shop() && s->cards_ready() && !SceneRouter::navigating(); }));
        QCOMPARE(s->shop()->active_tab(), QStringLiteral("avatars"));
        QCOMPARE(int(s->purchases().size()), 0);
    }
};

// The class has Q_OBJECT inside a .cpp, so the moc output has to be included after it.
QTEST_MAIN(TestAvatarShowroom)
#include "test_avatar_showroom.moc"
