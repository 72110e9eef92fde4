#include "living/actor.h"
#include "living/piece_preview.h"
#include "match/dice_throw/dice_throw.h"
#include "screens/shop/bundle_shop_card.h"
#include "screens/shop/purchase_preview.h"
#include "screens/shop/shop_item_card.h"
#include "screens/shop/shop_steps.h"
#include "shared/ui/ui_icons.h"
#include "support/screenshot.h"

#include <QTest>

// The shop family as the GPU draws it, in the app's window against the local service:
// every store tab, the gold packs' deals, a bundle's worth, the confirm dialog with each
// preview (dice, an arena, the stands, a picture, an avatar) for an item the player can
// pay for and one they cannot, and the wallet. TORVA_SCREENSHOT_DIR=<dir> keeps them.
namespace {

QRect scene_rect(QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).toAlignedRect();
}

// A visible text part lies inside its card, where the window shows it.
bool inside(QQuickItem *part, QQuickItem *card)
{
    return part && part->isVisible() && scene_rect(card).adjusted(-1, -1, 1, 1).contains(scene_rect(part));
}

} // namespace

class TestShopLook : public QObject
{
    Q_OBJECT
    std::unique_ptr<ScreenFixture> fx;
    std::unique_ptr<ShopSteps> s;

    QImage grab()
    {
        fx->frames(2);
        return fx->window->grabWindow();
    }
    void keep(const QImage &img, const QString &name) { Screenshot::keep(img, QStringLiteral("shop_") + name + QStringLiteral(".png")); }
    // The dialog of the card's item, opened by its buy button; the window once it has drawn.
    QImage confirm(const QString &id, double seconds = 0.5)
    {
        s->press_buy(s->card(id));
        if (!fx->until([&] { return s->dialog() && s->dialog()->is_ready(); }))
            return {};
        fx->step(seconds);
        return grab();
    }
    void cancel()
    {
        if (s->dialog())
            fx->click(s->part(s->dialog(), "CancelButton"));
        QVERIFY(fx->until([&] { return !s->dialog(); }));
    }

private slots:
    void initTestCase()
    {
        fx = std::make_unique<ScreenFixture>();
        s = std::make_unique<ShopSteps>(*fx);
        s->sign_in({5000, 500, 0, 250});
        s->open_shop();
        // The game server's connection notice and its toast gone, so the pictures show the shop.
        QVERIFY(fx->until_at_rest(30.0));
    }
    void cleanup()
    {
        cancel();
        if (s->shop() && s->shop()->wallet_panel())
            fx->click(s->part(s->part(s->shop()->wallet_panel(), "TitleBar"), "CloseButton"));
        SceneRegistry::remove(routes::LUDO_MATCH_LIVING);
    }
    void cleanupTestCase()
    {
        s.reset();
        fx.reset();
    }

    // Each tab's cards drawn in colour, their price digits and buttons inside them.
    void every_store_tab()
    {
        // The header's pills, each with its own currency's picture.
        QCOMPARE(s->part(s->shop(), "GemGroup")->property("icon").toUrl(), UiIcons::icon("gem"));
        QCOMPARE(s->part(s->shop(), "CoinGroup")->property("icon").toUrl(), UiIcons::icon("coin"));
        for (const QString &key : s->tab_keys()) {
            s->show_tab(key);
            const QImage img = grab();
            keep(img, QStringLiteral("tab_") + key);
            int checked = 0;
            for (ShopCard *card : s->shop()->shown_cards()) {
                const QRect r = scene_rect(card);
                if (!img.rect().contains(r))
                    continue; // below the fold
                QVERIFY2(inside(s->part(card, "PriceLabel"), card), qPrintable(key));
                QVERIFY2(inside(s->part(card, "BuyButton"), card), qPrintable(key));
                QVERIFY2(Screenshot::colourful(img.copy(r)) > 40, qPrintable(key));
                ++checked;
            }
            QVERIFY2(checked > 0, qPrintable(key));
        }
    }

    // The gold packs priced in toman: the best one carries its ribbon, the discounted ones
    // their badge and the price they would cost at the least generous rate.
    void a_discounted_pack()
    {
        s->show_tab("gold");
        auto *large = s->card("gold_large");
        QVERIFY(large);
        const QImage img = grab();
        keep(img, QStringLiteral("gold_deals"));
        for (const char *name : {"RibbonLabel", "DiscountLabel", "OriginalPriceLabel", "QuantityLabel"})
            QVERIFY2(inside(s->part(large, name), large) || inside(s->part(large, name), s->part(large, "RibbonHolder")), name);
        QVERIFY(Screenshot::colourful(img.copy(scene_rect(s->part(large, "DiscountBadgeHolder")))) > 5);
    }

    // The starter bundle: its loot tiles and savings badge inside the card, the shine
    // running across it.
    void a_bundle_with_its_worth()
    {
        s->show_tab("bundles");
        auto *starter = qobject_cast<BundleShopCard *>(s->card("bundle_starter"));
        QVERIFY(starter);
        QVERIFY(inside(s->part(starter, "SavingsLabel"), starter));
        QVERIFY(inside(s->part(starter, "LootGrid"), starter));
        const QImage a = grab();
        keep(a, QStringLiteral("bundle_worth"));
        fx->step(2.3); // the shine is on its way across
        const QImage b = grab();
        keep(b, QStringLiteral("bundle_shine"));
        const QRect r = scene_rect(starter);
        QVERIFY(a.copy(r) != b.copy(r));

        const QImage dialog = confirm("bundle_starter");
        keep(dialog, QStringLiteral("confirm_bundle"));
        QVERIFY(s->part(s->dialog(), "BundleContents")->isVisible());
        QVERIFY(inside(s->part(s->dialog(), "TotalValue"), s->part(s->dialog(), "Frame")));
        QVERIFY(!s->dialog()->preview_shown());
    }

    void the_confirm_dialog_data()
    {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("living");
        QTest::addColumn<QString>("preview");
        QTest::addColumn<bool>("affordable");
        QTest::newRow("dice, coins enough") << "cosmetics" << "dice_pack_green" << false << "dice" << true;
        QTest::newRow("dice, toman short") << "cosmetics" << "dice_pack_minakari" << false << "dice" << false;
        QTest::newRow("arena, gems enough") << "cosmetics" << "arena_lantern" << false << "arena" << true;
        QTest::newRow("stands, coins to the last") << "cosmetics" << "bead_skin_pearl" << true << "stand" << true;
        QTest::newRow("chest picture, toman short") << "chest" << "chest_royal" << false << "" << false;
        QTest::newRow("avatar, gems enough") << "avatars" << "avatar_male_viking" << true << "" << true;
        QTest::newRow("avatar, toman short") << "avatars" << "avatar_female_astronaut" << false << "" << false;
    }
    void the_confirm_dialog()
    {
        QFETCH(QString, tab);
        QFETCH(QString, id);
        QFETCH(bool, living);
        QFETCH(QString, preview);
        QFETCH(bool, affordable);
        // Living boards: the ludo living scene packaged (a stand-in scene will do).
        if (living)
            SceneRegistry::add(routes::LUDO_MATCH_LIVING, QUrl("qrc:/qt/qml/Torva/Screens/Shop/PurchasePreview.qml"));
        s->show_tab(tab);
        const QImage img = confirm(id, preview == u"dice" ? 1.5 : 0.8);
        QVERIFY(!img.isNull());
        PurchaseConfirmDialog *d = s->dialog();
        keep(img, QStringLiteral("confirm_") + id);
        QQuickItem *frame = s->part(d, "Frame");
        QCOMPARE(d->preview()->kind(), preview);
        QCOMPARE(s->part(d, "BuyButton")->property("disabled").toBool(), !affordable);
        QCOMPARE(s->text(d, "BuyButton"), affordable ? QStringLiteral("خرید") : QStringLiteral("موجودی ناکافی"));
        for (const char *name : {"TitleLabel", "PriceAmount", "BalanceCurrentLabel", "BalanceAfterLabel", "BuyButton"})
            QVERIFY2(inside(s->part(d, name), frame), name);
        // The after-purchase line in its tint: teal when it suffices, light red when not.
        const QColor tint = s->part(d, "BalanceAfterLabel")->property("color").value<QColor>();
        QCOMPARE(tint.green() > tint.red(), affordable);
        if (!preview.isEmpty()) {
            // The stage draws what it previews inside itself.
            QQuickItem *stage = s->part(d, "Preview");
            QVERIFY(inside(stage, frame));
            QVERIFY2(Screenshot::colourful(img.copy(scene_rect(stage))) > 30, qPrintable(id));
        }
        if (preview == u"dice")
            QVERIFY(qobject_cast<DiceThrowBase *>(s->part(d, "Dice"))->isVisible());
        if (tab == u"avatars")
            QVERIFY(inside(s->part(d, "ProductAvatar"), frame));
    }

    void the_wallet()
    {
        s->shop()->open_wallet();
        WalletController *w = s->shop()->wallet_panel();
        QVERIFY(w);
        QVERIFY(fx->until([&] { return s->text(w, "UsdAmount") == u"$2.50"; }));
        const QImage img = grab();
        keep(img, QStringLiteral("wallet"));
        QCOMPARE(s->text(w, "CoinsAmount"), QStringLiteral("5,000"));
        QCOMPARE(s->text(w, "GemsAmount"), QStringLiteral("500"));
        for (const char *name : {"CoinsAmount", "GemsAmount", "TomanAmount", "UsdAmount"})
            QVERIFY2(inside(s->part(w, name), w), name);
        fx->click(s->part(s->part(w, "TitleBar"), "CloseButton"));
        QVERIFY(fx->until([&] { return !s->shop()->wallet_panel(); }));
    }
};

QTEST_MAIN(TestShopLook)
#include "gpu_test_shop_look.moc"
