/*
 * Opens the confirm dialog with hand-made item, price, balance and breakdown records and reads
 * back its labels, parts and signals. The small builders at the top make those records, open()
 * lays a dialog over a shop that is opened once and shared by the whole run, and part() finds
 * pieces of the dialog by name. Slots ending in _data fill the table for the slot of the same name
 * without the suffix. The current dialog and the registered living scenes are shared state, so
 * cleanup() puts both back after a test or data row.
 */
#include "living/actor.h"
#include "living/piece_preview.h"
#include "match/dice_throw/dice_throw.h"
#include "match/overlays/match_background.h"
#include "screens/shop/bundle_value.h"
#include "screens/shop/purchase_preview.h"
#include "screens/shop/shop_item.h"
#include "screens/shop/shop_steps.h"
#include "support/log_capture.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Both fields are QJsonValue so that a test can pass an amount that is no number, such as the text
// "free".
QJsonObject price(const QJsonValue &currency, const QJsonValue &amount)
{
    return {{"Amounts", QJsonArray{QJsonObject{{"ItemId", currency}, {"Amount", amount}}}}};
}

// The id doubles as the FriendlyId, so a lookup by either finds the same text. Properties may be
// an object or a string, because display_properties_given_as_text() passes them as raw text.
QJsonObject item(const QString &id, const QString &type, const QJsonValue &props = QJsonObject{})
{
    return {{"Id", id},
            {"AlternateIds", QJsonArray{QJsonObject{{"Type", "FriendlyId"}, {"Value", id}}}},
            {"Type", type},
            {"Title", QJsonObject{{"fa-IR", QStringLiteral("کالای ") + id}}},
            {"DisplayProperties", props}};
}

// Usd is counted in cents: 300 is shown as $3.00, and a price of 250 leaves 50, shown as $0.50.
// The other three are whole units.
QJsonObject balance(qint64 coins, qint64 gems, qint64 toman, qint64 usd)
{
    return {{"Coins", coins}, {"Gems", gems}, {"Toman", toman}, {"Usd", usd}};
}

} // namespace

// The purchase confirm dialog over the shop, in the app's window: whether it lets the
// player buy, what it says of the balance, a bundle's contents, and which preview an item
// has.
class TestPurchaseConfirm : public QObject
{
    Q_OBJECT
    std::unique_ptr<ScreenFixture> fx;
    // Built on *fx, so it has to be destroyed before the fixture.
    std::unique_ptr<ShopSteps> s;
    // A QPointer turns null when the dialog object is deleted, so open() and cleanup() can test it
    // even after a test has removed the dialog itself.
    QPointer<PurchaseConfirmDialog> dialog;

    // Takes down the dialog of an earlier call first, which lets one test open several in a row.
    // Two frames pass before it returns, and the checks read the dialog as it stands after them.
    // Callers wrap the call in QVERIFY, so a dialog that did not open ends the test there.
    PurchaseConfirmDialog *open(const QJsonObject &it, const QJsonObject &pr, const QJsonObject &bal,
                                const QJsonObject &breakdown = {}, bool previews = true)
    {
        if (dialog)
            UiTree::remove_item(dialog);
        dialog = PurchaseConfirmDialog::open(s->shop(), it, pr, bal, breakdown, previews);
        fx->frames(2);
        return dialog;
    }
    QQuickItem *part(const char *name) const { return s->part(dialog, name); }
    // Living boards for ludo: the economy switches them on, and a living scene is packaged.
    void living_boards(bool on)
    {
        // No test here navigates to this route; what counts is that a scene is registered under
        // it.
        if (on)
            SceneRegistry::add(routes::LUDO_MATCH_LIVING, QUrl("qrc:/qt/qml/Torva/Screens/Shop/PurchasePreview.qml"));
        else
            SceneRegistry::remove(routes::LUDO_MATCH_LIVING);
        // The living snakes scene is packaged: off means it is not there either.
        if (!on)
            SceneRegistry::remove(routes::SNL_MATCH_LIVING);
        // Confirms that the registry change has reached PiecePreview. A failure here marks the
        // test as failed but returns from this helper alone, so the calling test runs on.
        QCOMPARE(PiecePreview::living_boards(), on);
    }

private slots:
    // Signing in and opening the shop happen once for the class; the tests differ in the dialog
    // they put over it.
    void initTestCase()
    {
        fx = std::make_unique<ScreenFixture>();
        s = std::make_unique<ShopSteps>(*fx);
        s->sign_in();
        s->open_shop();
    }
    // Qt Test calls this after each data row too, so a row that switched the living boards on does
    // not leak into the next one.
    void cleanup()
    {
        if (dialog)
            UiTree::remove_item(dialog);
        living_boards(false);
    }
    void cleanupTestCase()
    {
        // The reverse of the order of creation, since the steps work on the fixture.
        s.reset();
        fx.reset();
    }

    // Wallets are filled so that weighing the wrong currency gives the wrong answer: 100,000 coins
    // beside 50 gems must still be short for a price of 100 gems. "coins exactly" is the boundary,
    // 500 - 500 = 0, and counts as affordable. A short balance is shown below zero, as in 500 -
    // 600 = -100.
    void affordability_per_currency_data()
    {
        QTest::addColumn<QString>("currency");
        QTest::addColumn<int>("amount");
        QTest::addColumn<QJsonObject>("wallet");
        QTest::addColumn<bool>("affordable");
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("after");
        QTest::newRow("coins short") << "coin" << 600 << balance(500, 9999, 9999, 9999) << false << "موجودی: 500" << "پس از خرید: -100";
        QTest::newRow("coins exactly") << "coin" << 500 << balance(500, 0, 0, 0) << true << "موجودی: 500" << "پس از خرید: 0";
        QTest::newRow("gems from the gems") << "gem" << 100 << balance(100000, 50, 0, 0) << false << "موجودی: 50" << "پس از خرید: -50";
        QTest::newRow("gems enough") << "gem" << 100 << balance(0, 1234, 0, 0) << true << "موجودی: 1,234" << "پس از خرید: 1,134";
        QTest::newRow("toman against no toman") << "toman" << 39000 << balance(999999, 999999, 0, 0) << false
                                                << "موجودی: 0 تومان" << "پس از خرید: -39,000 تومان";
        QTest::newRow("toman enough") << "toman" << 39000 << balance(0, 0, 50000, 0) << true << "موجودی: 50,000 تومان"
                                      << "پس از خرید: 11,000 تومان";
        QTest::newRow("dollars short") << "usd" << 250 << balance(0, 0, 0, 100) << false << "موجودی: $1.00" << "پس از خرید: $-1.50";
        QTest::newRow("dollars enough") << "usd" << 250 << balance(0, 0, 0, 300) << true << "موجودی: $3.00" << "پس از خرید: $0.50";
    }
    void affordability_per_currency()
    {
        QFETCH(QString, currency);
        QFETCH(int, amount);
        QFETCH(QJsonObject, wallet);
        QFETCH(bool, affordable);
        QVERIFY(open(item("chest_x", "chest"), price(currency, amount), wallet));
        QCOMPARE(dialog->affordable(), affordable);
        // QTEST compares with the column of that name in the current row, so "now" and "after"
        // need no QFETCH.
        QTEST(s->text(dialog, "BalanceCurrentLabel"), "now");
        QTEST(s->text(dialog, "BalanceAfterLabel"), "after");
        // QColor::name() gives #rrggbb, so the tints are compared without their alpha.
        QCOMPARE(part("BalanceAfterLabel")->property("color").value<QColor>().name(),
                 (affordable ? PurchaseConfirmDialog::AFFORD_TINT : PurchaseConfirmDialog::SHORT_TINT).name());
        QCOMPARE(s->text(dialog, "BuyButton"), affordable ? QStringLiteral("خرید") : QStringLiteral("موجودی ناکافی"));
        // The click is made in both cases: a short balance must emit nothing, an affordable one
        // exactly one confirmation.
        QSignalSpy confirmed(dialog.data(), &PurchaseConfirmDialog::confirmed);
        fx->click(part("BuyButton"));
        QCOMPARE(confirmed.size(), affordable ? 1 : 0);
    }

    // The shop never confirms a price it cannot weigh against a balance.
    void a_price_the_catalog_does_not_give_disables_buying_data()
    {
        // Five ways for a price to be unusable: an empty list, no list, an unknown currency, a
        // negative amount and an amount that is text. They must all end in the same dialog state.
        QTest::addColumn<QJsonObject>("pr");
        QTest::newRow("no amounts") << QJsonObject{{"Amounts", QJsonArray()}};
        QTest::newRow("no price record") << QJsonObject{};
        QTest::newRow("a currency the shop does not know") << price("xp", 10);
        QTest::newRow("minus one") << price("coin", -1);
        QTest::newRow("free") << price("coin", "free");
    }
    void a_price_the_catalog_does_not_give_disables_buying()
    {
        QFETCH(QJsonObject, pr);
        // Has to exist before open(), as the missing price is logged while the dialog is set up.
        LogCapture log;
        // The wallet is full in all four currencies, so a refusal can come from the price alone.
        QVERIFY(open(item("chest_x", "chest"), pr, balance(99999, 99999, 99999, 99999)));
        QVERIFY(!dialog->affordable());
        QCOMPARE(s->text(dialog, "PriceAmount"), QStringLiteral("?"));
        QVERIFY(!part("PriceIcon")->isVisible() && !part("PriceUnit")->isVisible());
        QVERIFY(!part("BalanceCurrentLabel")->isVisible() && !part("BalanceAfterLabel")->isVisible());
        QVERIFY(part("BuyButton")->property("disabled").toBool());
        QSignalSpy confirmed(dialog.data(), &PurchaseConfirmDialog::confirmed);
        // Calling the handler directly goes past the disabled button, which shows that the handler
        // refuses by itself as well. The click then covers the path through the button.
        dialog->confirm_pressed();
        fx->click(part("BuyButton"));
        QCOMPARE(confirmed.size(), 0);
        // Still one line after both attempts to confirm: pressing does not log the missing price
        // again.
        QCOMPARE(log.matching("PurchaseConfirmDialog: chest_x has no price").size(), 1);
        // Without a price the player must still be able to leave the dialog.
        QSignalSpy cancelled(dialog.data(), &PurchaseConfirmDialog::cancelled);
        fx->click(part("CancelButton"));
        QCOMPARE(cancelled.size(), 1);
    }

    // "kind" is what the preview should report; a row without one expects no preview at all. The
    // two bead_skin_pearl rows differ in the living boards alone, and bead_skin_plain shows that a
    // skin can lack a stand even with them on.
    void the_preview_follows_the_item_data()
    {
        QTest::addColumn<QJsonObject>("it");
        QTest::addColumn<bool>("living");
        QTest::addColumn<bool>("previews");
        QTest::addColumn<QString>("kind");
        QTest::newRow("a dice pack") << item("dice_pack_green", "dice") << false << true << "dice";
        QTest::newRow("an arena") << item("arena_lantern", "arena") << false << true << "arena";
        QTest::newRow("a bead skin without living boards") << item("bead_skin_pearl", "bead") << false << true << "";
        QTest::newRow("a bead skin with living boards") << item("bead_skin_pearl", "bead") << true << true << "stand";
        QTest::newRow("a skin without a stand") << item("bead_skin_plain", "bead") << true << true << "";
        QTest::newRow("a chest") << item("chest_common", "chest") << false << true << "";
        QTest::newRow("previews off") << item("dice_pack_green", "dice") << false << false << "";
        QTest::newRow("an avatar") << item("avatar_male_viking", "avatar") << true << true << "";
    }
    void the_preview_follows_the_item()
    {
        QFETCH(QJsonObject, it);
        QFETCH(bool, living);
        QFETCH(bool, previews);
        QFETCH(QString, kind);
        // Set before open(), because the kind of a bead skin depends on it.
        living_boards(living);
        // Shows that the item itself would have a dice preview, so its absence below is due to the
        // flag.
        if (!previews)
            QCOMPARE(PurchasePreview::kind_of(it), QStringLiteral("dice"));
        QVERIFY(open(it, price("gem", 10), balance(0, 100, 0, 0), {}, previews));
        QTEST(dialog->preview()->kind(), "kind");
        QCOMPARE(dialog->preview_shown(), !kind.isEmpty());
        QCOMPARE(part("Preview")->isVisible(), !kind.isEmpty());
        // The static answer and the dialog's own kind must agree. Avatars are left out, so for
        // them just the dialog's kind is checked.
        if (previews && it.value("Type").toString() != u"avatar")
            QCOMPARE(PurchasePreview::kind_of(it), kind);
        if (kind == u"arena") {
            // Inside the dialog the arena stands still: it shows its plate, does not follow the
            // width and is shifted on neither side.
            auto *arena = qobject_cast<MatchBackground *>(part("Arena"));
            QVERIFY(arena->plate_shown() && part("Arena")->isVisible());
            QVERIFY(!arena->follow_width());
            QCOMPARE(arena->shift_l(), 0.0);
            QCOMPARE(arena->shift_r(), 0.0);
        }
        // The skin name is the item id without its prefix: bead_skin_pearl gives pearl.
        if (kind == u"stand")
            for (QQuickItem *piece : part("Stands")->childItems())
                QCOMPARE(qobject_cast<PiecePreview *>(piece)->skin(), QStringLiteral("pearl"));
        // An avatar shows its look (and its piece only with living boards), never the stage.
        const bool avatar = it.value("Type").toString() == u"avatar";
        QCOMPARE(part("ProductAvatar")->isVisible(), avatar);
        QCOMPARE(part("ProductIcon")->isVisible(), !avatar);
        // Living boards alone are not enough: the bead rows that have them on must keep this part
        // hidden.
        QCOMPARE(part("PieceHolder")->isVisible(), avatar && living);
        if (avatar)
            QCOMPARE(dialog->avatar_look(), QStringLiteral("male_viking|neutral|premium"));
    }

    // The green pack throws green, then green with dark pips, then green again: a throw,
    // its rest, 1.6 s held, 0.3 s fading and 0.15 s more before the next.
    void a_dice_pack_throws_its_themes_in_turn()
    {
        QVERIFY(open(item("dice_pack_green", "dice"), price("coin", 4000), balance(5000, 0, 0, 0)));
        auto *dice = qobject_cast<DiceThrowBase *>(part("Dice"));
        QVERIFY(dice);
        // The first throw goes as soon as the stage has its size.
        QCOMPARE(dialog->preview()->next_throw(), 1);
        // The first throw went out during open(), before the signal is connected, so its theme is
        // put in by hand.
        QStringList thrown{dice->theme_key()};
        connect(dice, &DiceThrowBase::thrown, this, [&] { thrown << dice->theme_key(); });
        QVERIFY(fx->until([&] { return thrown.size() >= 3; }, 30.0));
        // With two themes the third throw wraps round to the first.
        QCOMPARE(thrown.mid(0, 3), (QStringList{"green", "green_alt", "green"}));
        QCOMPARE(dialog->preview()->themes(), (QStringList{"green", "green_alt"}));
        // Gone with the dialog: nothing throws on.
        const qsizetype before = thrown.size();
        // The step of 4.0 is set against pauses of 1.6 + 0.3 + 0.15 = 2.05 s, so a timer that
        // outlived the dialog would have come due.
        UiTree::remove_item(dialog);
        fx->step(4.0);
        QCOMPARE(thrown.size(), before);
    }

    void a_bundle_lists_its_contents_with_their_worth()
    {
        // Even rows are coins and odd rows gems. Row 7 is given a worth of zero to get the dash in
        // place of an amount; row 0 also works out to zero, but just its icon is checked.
        QJsonArray lines;
        for (int i = 0; i < 8; ++i)
            lines.append(QJsonObject{{"label", QStringLiteral("ردیف %1").arg(i)}, {"worth_toman", i == 7 ? 0.0 : 1000.5 * i},
                                     {"kind", i % 2 ? "gem" : "coin"}, {"item", QJsonValue::Null}});
        // The total is not the sum of the lines, which is 1000.5 × 21 = 21,010.5. The label must
        // therefore come from total_toman, and the percentage likewise from savings_pct.
        const QJsonObject breakdown{{"lines", lines}, {"total_toman", 21000}, {"price_toman", 0}, {"savings_pct", 40}};
        QVERIFY(open(item("bundle_x", "bundle"), price("gem", 300), balance(0, 500, 0, 0), breakdown));
        QVERIFY(part("BundleContents")->isVisible());
        QVERIFY(!dialog->preview_shown());
        QCOMPARE(dialog->rows()->count(), 8);
        QCOMPARE(dialog->rows()->row(1).value("worth").toString(), QStringLiteral("1,001 تومان")); // 1000.5 rounds up
        QCOMPARE(dialog->rows()->row(7).value("worth").toString(), QStringLiteral("—"));
        QCOMPARE(dialog->rows()->row(0).value("icon").toUrl(), ShopItem::url_of(BundleValue::ICON_COIN));
        QCOMPARE(s->text(dialog, "TotalValue"), QStringLiteral("21,000 تومان"));
        QVERIFY(!part("PriceLine")->isVisible()); // no toman price
        QCOMPARE(s->text(dialog, "SavingsLabel"), QStringLiteral("٪40 صرفه\u200Cجویی می\u200Cکنید"));
        // Eight rows of 60 px: the list stops at 330 and scrolls, from the top.
        fx->settle();
        // Eight rows make at least 480 px of content, well over the height that is shown.
        QQuickItem *scroll = part("RowsScroll");
        QCOMPARE(scroll->height(), 330.0);
        QCOMPARE(scroll->property("contentY").toDouble(), 0.0);
        QVERIFY(scroll->property("contentHeight").toDouble() > 330.0);
    }

    // DisplayProperties can arrive as a string holding JSON, here with blanks around it. Text that
    // does not parse is logged once and costs the quantity label, while the dialog still opens
    // with the picture for the item's type.
    void display_properties_given_as_text()
    {
        QVERIFY(open(item("gold_x", "currency", QStringLiteral(R"( {"quantityLabel": "1,000 سکه"} )")), price("toman", 10000),
                     balance(0, 0, 0, 0)));
        QCOMPARE(s->text(dialog, "QuantityLabel"), QStringLiteral("1,000 سکه"));
        // Created after the first dialog, so the count covers the second one's parsing alone.
        LogCapture log;
        QVERIFY(open(item("gold_y", "currency", QStringLiteral("not json")), price("toman", 10000), balance(0, 0, 0, 0)));
        QCOMPARE(log.count("PurchaseConfirmDialog: DisplayProperties parse failed"), 1);
        QVERIFY(!part("QuantityLabel")->isVisible());
        QCOMPARE(dialog->icon(), ShopItem::url_of(ShopItem::IMAGE_COINS));
        // With no Title the dialog falls back to a general product name, and the type "store" gets
        // the common chest picture.
        QJsonObject untitled = item("x", "store");
        untitled.remove("Title");
        QVERIFY(open(untitled, price("coin", 1), balance(1, 0, 0, 0)));
        QCOMPARE(s->text(dialog, "TitleLabel"), QStringLiteral("محصول"));
        QCOMPARE(dialog->icon(), ShopItem::url_of(ShopItem::IMAGE_CHEST_COMMON));
    }
};

// Supplies main(). The moc output is included below because the Q_OBJECT class is defined in this
// source file and not in a header.
QTEST_MAIN(TestPurchaseConfirm)
#include "test_purchase_confirm.moc"
