/*
 * Drives the power popups and effects through live QML scenes and checks what a player would see
 * and what the C++ side is told. The scene tests build a PowersRig, create an item under its host,
 * act on it with simulated clicks or stepped time, and hold popups in guarded pointers that must
 * turn null after closing. Prices and gem limits sit in the static state of GemActionsConfig,
 * shared by the tests, so it is reset before each one and a test that needs prices configures it
 * afterwards. The signed-in purchase also needs a strict order: backend data first, then sign-in,
 * then the configuration read, then the popup.
 */
#include "powers_fixture.h"
#include "singletons/gm_fixture.h"

#include "core/services/player_state.h"
#include "match/gem_actions_config.h"
#include "match/ludo_power_catalog.h"
#include "match/powers/buy_power_popup.h"
#include "match/powers/power_fx.h"
#include "match/powers/power_help_popup.h"
#include "match/powers/power_icon.h"
#include "match/powers/power_pickup_picker.h"
#include "core/asset_resolver.h"
#include "match/snl_power_catalog.h"
#include "shared/catalog/power_pickup_catalog.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

// A statically linked QML plugin must be referenced from the executable, or the linker may drop it
// and the matching QML import fails at run time.
Q_IMPORT_QML_PLUGIN(Torva_UiPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Ui_FxPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Match_PowersPlugin)

namespace {

// Malformed text gives an empty object, not an error, so a typo in a literal would look like an
// economy without settings.
QJsonObject json(const char *text) { return QJsonDocument::fromJson(text).object(); }

// Shield costs 6 and whatever has no price of its own costs 10, so a wallet of 8 gems separates
// the two cases. The lower-case "shield" is a different key and must not affect the Shield offer.
const char *const GEM_ACTIONS_ECONOMY =
    R"({"gemActions": {"enabled": true, "rethrowPrice": 5, "rethrowLimitPerMatch": 3, "buyPowerLimitPerMatch": 3,
        "buyPowerDefaultPrice": 10, "buyPowerPrices": {"Shield": 6, "shield": 1}}})";

// An object-shaped catalog, as a scene or script would hand one in.
class MethodCatalog : public QObject
{
    Q_OBJECT
public:
    QVariantList list;
    // The popup receives this object as a plain QObject pointer, so the method can be found only
    // by name through the meta-object; Q_INVOKABLE is what registers it there.
    Q_INVOKABLE QVariantList entries() const { return list; }
};
// Same idea under the name get_entries, which must be found when there is no entries method.
class GetterCatalog : public QObject
{
    Q_OBJECT
public:
    QVariantList list;
    Q_INVOKABLE QVariantList get_entries() const { return list; }
};
// Offers no method at all, just a property named Entries with a capital E; MEMBER exposes the list
// without an accessor.
class PropertyCatalog : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariantList Entries MEMBER list)
public:
    QVariantList list;
};

// An absent part returns "<missing>" instead of an empty string, so a lost label can't pass for
// one that is merely blank.
QString label(QQuickItem *card, const char *name)
{
    QQuickItem *part = UiParts::find_item(card, QString::fromLatin1(name));
    return part ? part->property("text").toString() : QStringLiteral("<missing>");
}

} // namespace

// Qt Test runs the private slots in declared order, and a slot ending in _data supplies the rows
// for the slot of the same name without that ending.
class TestPowerPopups : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestLoop::init_test_env(); }
    // An empty object puts the static settings back to their defaults, so prices set by one test
    // can't reach the next.
    void init() { GemActionsConfig::configure_from_dict({}); }

    void power_tint_data();
    void power_tint();
    void catalog_entries_of_every_shape();
    void help_popup_shows_a_card_per_power_and_closes();
    void purchase_of_a_signed_in_player();
    void purchase_closes_without_a_choice_data();
    void purchase_closes_without_a_choice();
    void priceless_entry_costs_the_default();
    void power_fx_keeps_the_look_it_entered_with();
    void trail_takes_its_variant_on_entry();
    void picker_highlights_picks_and_closes();
};

// The expected colour is white where the requested tint must be dropped and red where it must be
// kept. The test asks for red in each row.
void TestPowerPopups::power_tint_data()
{
    QTest::addColumn<QImage>("icon");
    QTest::addColumn<QColor>("expected");
    QImage other(8, 8, QImage::Format_ARGB32);
    other.fill(Qt::white);
    // The icon's path travels inside the QImage as a text entry. That is how an image from another
    // folder can be told from a catalog icon although both are just pixels.
    other.setText(POWER_ICON_PATH_KEY, QStringLiteral("assets/ui/elsewhere/x.png"));
    QImage unnamed(8, 8, QImage::Format_ARGB32);
    unnamed.fill(Qt::white);
    QTest::newRow("catalog icon") << LudoPowerCatalog::icon_for(1) << QColor(Qt::white);
    QTest::newRow("icon from another folder") << other << QColor(Qt::red);
    QTest::newRow("icon of no file") << unnamed << QColor(Qt::red);
    // A null image also has no path, yet it gives white where the unnamed image gives red, so the
    // null case must be decided before the path is looked at.
    QTest::newRow("no icon") << QImage() << QColor(Qt::white);
}

void TestPowerPopups::power_tint()
{
    QFETCH(QImage, icon);
    QFETCH(QColor, expected);
    QCOMPARE(PowerHelpPopup::b_power_tint(icon, Qt::red), expected);
    // Equal cache keys mean the same image data came back, neither redrawn nor recoloured. For the
    // null image both keys are 0.
    QCOMPARE(PowerHelpPopup::b_power_icon(icon).cacheKey(), icon.cacheKey());
}

// Feeds the same entry through each accepted catalog form and checks that key spelling makes no
// difference to the parsed entry or to the finished card.
void TestPowerPopups::catalog_entries_of_every_shape()
{
    const QVariantList lower = {QVariantMap{{"name", "A"}, {"description", "a"}, {"tint", QColor(Qt::red)}}};
    const QVariantList upper = {QVariantMap{{"Name", "A"}, {"Description", "a"}, {"Tint", QColor(Qt::red)}}};
    QCOMPARE(PowerHelpPopup::_catalog_entries(QVariant()).size(), 0);
    QCOMPARE(PowerHelpPopup::_catalog_entries(QVariant(lower)), lower);
    // A value that is neither a list nor an object gives an empty list, as do the null variant
    // above and an object without a known accessor below.
    QCOMPARE(PowerHelpPopup::_catalog_entries(QVariant(42)).size(), 0);
    MethodCatalog m;
    m.list = lower;
    GetterCatalog g;
    g.list = upper;
    PropertyCatalog p;
    p.list = upper;
    QObject bare;
    // The explicit QObject pointer type matters: it hides the derived class, so the lookup has to
    // work from the meta-object alone.
    QCOMPARE(PowerHelpPopup::_catalog_entries(QVariant::fromValue<QObject *>(&m)), lower);
    QCOMPARE(PowerHelpPopup::_catalog_entries(QVariant::fromValue<QObject *>(&g)), upper);
    QCOMPARE(PowerHelpPopup::_catalog_entries(QVariant::fromValue<QObject *>(&p)), upper);
    QCOMPARE(PowerHelpPopup::_catalog_entries(QVariant::fromValue<QObject *>(&bare)).size(), 0);
    const QVariantList ludo = PowerHelpPopup::_catalog_entries(&LudoPowerCatalog::help_catalog());
    QCOMPARE(ludo.size(), 8);
    QCOMPARE(ludo.first().toMap().value("name").toString(), LudoPowerCatalog::name_of(1));

    // Capitalised keys read as lower-case ones; a missing field takes its default.
    const auto a = PowerHelpPopup::read_entry(lower.first());
    const auto b = PowerHelpPopup::read_entry(upper.first());
    QCOMPARE(a.name, b.name);
    QCOMPARE(a.description, b.description);
    QCOMPARE(a.tint, b.tint);
    // An empty map is still a valid entry: blank name, white tint and a null icon.
    const auto empty = PowerHelpPopup::read_entry(QVariantMap{});
    QCOMPARE(empty.name, QString());
    QCOMPARE(empty.tint, QColor(Qt::white));
    QVERIFY(empty.icon.isNull());

    PowersRig rig;
    // The caller owns a built card, hence the unique_ptr. The rig is declared first so that the
    // cards are destroyed before the engine they were made with.
    std::unique_ptr<QQuickItem> card_a(PowerHelpPopup::_build_card(lower.first(), rig.fx.engine.get()));
    std::unique_ptr<QQuickItem> card_b(PowerHelpPopup::_build_card(upper.first(), rig.fx.engine.get()));
    QVERIFY(card_a && card_b);
    QCOMPARE(card_a->objectName(), QStringLiteral("Card_A"));
    // The object name is built from the parsed name, so both spellings give "Card_A".
    QCOMPARE(card_b->objectName(), card_a->objectName());
    QCOMPARE(label(card_b.get(), "Name"), QStringLiteral("A"));
    QCOMPARE(label(card_b.get(), "Desc"), QStringLiteral("a"));
}

void TestPowerPopups::help_popup_shows_a_card_per_power_and_closes()
{
    PowersRig rig;
    // Without a host or without a catalog no popup is made and null comes back. The cast gives the
    // second null the catalog pointer type, so no other overload can be meant.
    QVERIFY(!PowerHelpPopup::open(nullptr, &LudoPowerCatalog::help_catalog()));
    QVERIFY(!PowerHelpPopup::open(rig.fx.host, static_cast<const IPowerCatalog *>(nullptr)));
    QPointer<PowerHelpPopup> popup = PowerHelpPopup::open(rig.fx.host, &SnlPowerCatalog::help_catalog());
    QVERIFY(popup);
    QQuickItem *grid = popup->part_item(QStringLiteral("Grid"));
    QCOMPARE(grid->childItems().size(), 6);
    QQuickItem *first = grid->childItems().first();
    // This catalog's display order starts with type 5, so the first card shows that power and not
    // type 1.
    QCOMPARE(first->objectName(), QStringLiteral("Card_%1").arg(SnlPowerCatalog::name_of(5)));
    QCOMPARE(label(first, "Desc"), SnlPowerCatalog::description_of(5));
    auto *icon = qobject_cast<PowerIcon *>(UiParts::find_item(first, QStringLiteral("Icon")));
    QVERIFY(icon && icon->has_image());
    QCOMPARE(icon->tint(), QColor(Qt::white));

    // Populating again replaces the cards: 6 become 8, not 14. The loop turns once before the
    // count so that deferred removals are done.
    popup->populate(&LudoPowerCatalog::help_catalog());
    TestLoop::pump(1);
    QCOMPARE(grid->childItems().size(), 8);

    rig.fx.click(popup->part_item(QStringLiteral("CloseButton")));
    // One turn of the event loop lets a deferred delete run before the guarded pointer is checked.
    TestLoop::pump(1);
    QVERIFY(!popup);
}

// The purchase, end to end: the login's economy and wallet from a loopback backend.
void TestPowerPopups::purchase_of_a_signed_in_player()
{
    GmFixture f;
    QVERIFY(f.start());
    f.routes->economy = json(GEM_ACTIONS_ECONOMY);
    // The wallet and the economy must be in place before sign-in, because the login fetches them
    // from this backend.
    f.routes->set_wallet_value(f.account->account_id, "gem", 8);
    f.sign_in();
    // Sign-in is asynchronous. Both conditions are needed: a loaded player state gives the gems,
    // and the matching economy gives the prices.
    QVERIFY(TestLoop::step_until(
        [&] { return f.gm->PlayerState && f.gm->PlayerState->has_loaded && f.gm->Economy == f.routes->economy; },
        30.0));
    // Copies the game manager's economy into the static settings, so it must come after the wait
    // and before the entries are built.
    GemActionsConfig::configure_from_economy();
    QCOMPARE(GemActionsConfig::my_gems(), 8);

    PowersRig rig;
    QPointer<BuyPowerPopup> popup = BuyPowerPopup::create(rig.fx.host);
    QVERIFY(popup);
    QVERIFY(!popup->isVisible());
    QSignalSpy chosen(popup.data(), &BuyPowerPopup::power_chosen);
    popup->open(GemActionsConfig::ludo_entries());
    QVERIFY(popup->isVisible());
    const QList<BuyPowerItem *> items = popup->items();
    QCOMPARE(items.size(), 8);
    BuyPowerItem *shield = nullptr;
    for (int i = 0; i < items.size(); ++i) {
        BuyPowerItem *item = items.at(i);
        // Items keep the catalog's display order, which lets the loop index match an item to its
        // power type.
        QCOMPARE(item->power_type(), LudoPowerCatalog::_display_order.at(i));
        const bool is_shield = item->power_type() == int(LudoPowerType::Shield);
        // With 8 gems, 6 is affordable and 10 is not, so Shield alone is enabled and fully opaque.
        QCOMPARE(item->disabled(), !is_shield);
        QCOMPARE(item->opacity(), is_shield ? 1.0 : BuyPowerItem::UNAFFORDABLE_ALPHA);
        // Prices are shown in Persian digits, so the expected text comes from the same formatter.
        QCOMPARE(label(item, "PriceLabel"), GemActionsConfig::fa(is_shield ? 6 : 10));
        QCOMPARE(label(item, "PowerName"), LudoPowerCatalog::name_of(item->power_type()));
        if (is_shield)
            shield = item;
    }
    QVERIFY(shield);
    // A tap on a disabled item chooses nothing.
    rig.fx.click(items.first());
    QCOMPARE(chosen.count(), 0);
    rig.fx.click(shield);
    QCOMPARE(chosen.count(), 1);
    // The signal's argument is the power type, 3 for Shield in this catalog, and not a price or a
    // list position.
    QCOMPARE(chosen.at(0).at(0).toInt(), 3);
    TestLoop::pump(1);
    QVERIFY(!popup);
    // Counted again after the popup has gone, to show that closing does not report the choice a
    // second time.
    QCOMPARE(chosen.count(), 1);
    f.stop();
}

void TestPowerPopups::purchase_closes_without_a_choice_data()
{
    QTest::addColumn<QString>("part");
    QTest::newRow("backdrop") << "CloseArea";
    QTest::newRow("close button") << "CloseButton";
}

void TestPowerPopups::purchase_closes_without_a_choice()
{
    QFETCH(QString, part);
    PowersRig rig;
    QPointer<BuyPowerPopup> popup = BuyPowerPopup::create(rig.fx.host);
    QSignalSpy chosen(popup.data(), &BuyPowerPopup::power_chosen);
    popup->open(GemActionsConfig::snl_entries());
    QCOMPARE(popup->items().size(), 6);
    // Opened again, the grid holds only the new items.
    popup->open(GemActionsConfig::snl_entries());
    QCOMPARE(popup->items().size(), 6);
    QQuickItem *target = popup->part_item(part);
    QVERIFY(target);
    if (part == QLatin1String("CloseArea")) {
        rig.fx.settle();
        // This click is given in window coordinates, near the top-left corner, so the layout is
        // settled first.
        QTest::mouseClick(rig.fx.window, Qt::LeftButton, {}, QPoint(10, 10));
    } else {
        rig.fx.click(target);
    }
    TestLoop::pump(1);
    QVERIFY(!popup);
    // The spy outlives the popup and keeps its records, so the count can still be read after the
    // deletion.
    QCOMPARE(chosen.count(), 0);
}

void TestPowerPopups::priceless_entry_costs_the_default()
{
    // The buy button's test and the popup agree: no "price" means buy_default_price.
    GemActionsConfig::configure_from_dict(json(R"({"gemActions": {"enabled": true, "buyPowerDefaultPrice": 7}})"));
    const QVariantList entries = {QVariantMap{{"type", 2}, {"name", "x"}}};
    // The entry has no price, so it costs the default of 7; reading a missing price as 0 would
    // make it affordable with no gems.
    QVERIFY(!GemActionsConfig::any_affordable(entries, 0));
    PowersRig rig;
    QPointer<BuyPowerPopup> popup = BuyPowerPopup::create(rig.fx.host);
    popup->open(entries);
    // value(0) gives null for an empty list, so a missing item fails the next check instead of
    // crashing.
    BuyPowerItem *item = popup->items().value(0);
    QVERIFY(item);
    QVERIFY(item->disabled());
    QCOMPARE(item->price_text(), GemActionsConfig::fa(7));
    // An empty entry resets the type to 0 instead of keeping the earlier 2.
    item->configure(QVariantMap{}, true);
    QCOMPARE(item->power_type(), 0);
}

void TestPowerPopups::power_fx_keeps_the_look_it_entered_with()
{
    PowersRig rig;
    auto *fx = qobject_cast<PowerFx *>(rig.fx.create(QStringLiteral("PowerFx { variant: PowerFxBase.FREEZE }"), false,
                                                    QStringLiteral("import Torva.Match.Powers")));
    QVERIFY(fx);
    // Gaining a parent is the moment of entry, when the effect fixes its look. The variant is
    // therefore given in the QML text, before this line.
    fx->setParentItem(rig.fx.host);
    QVERIFY(fx->texture().toString().endsWith(QStringLiteral("light_02.png")));
    QCOMPARE(fx->modulate(), PowerFx::colour_of(PowerFx::FREEZE));
    // A later variant change must leave the texture alone: it stays light_02.png.
    fx->set_variant(PowerFx::SPEED_BOOST);
    QVERIFY(fx->texture().toString().endsWith(QStringLiteral("light_02.png")));
    QSignalSpy finished(fx, &PowerFx::finished);
    fx->play();
    // Waits slightly past the longest particle life, so the single finished signal has had time to
    // arrive.
    seconds(PowerFx::LONGEST_LIFE + 0.1);
    QCOMPARE(finished.count(), 1);
    // Checks that a texture file exists for each variant from 0 to 7, so a renamed or lost asset
    // fails here.
    for (int v = 0; v < 8; ++v)
        QVERIFY(AssetResolver::exists(QStringLiteral("assets/ui/particles/particle_pack/%1.png").arg(PowerFx::texture_name(v))));
}

void TestPowerPopups::trail_takes_its_variant_on_entry()
{
    PowersRig rig;
    auto *boost = qobject_cast<TrailFx *>(rig.fx.create(QStringLiteral("TrailFx { variant: TrailFxBase.SpeedBoost }"), true,
                                                       QStringLiteral("import Torva.Match.Powers")));
    // 9 matches no special look and gets the plain one: trace_01.png with a top speed of 60,
    // against 120 for the boost.
    auto *plain = qobject_cast<TrailFx *>(rig.fx.create(QStringLiteral("TrailFx { variant: 9 }"), true,
                                                       QStringLiteral("import Torva.Match.Powers")));
    QVERIFY(boost && plain);
    QVERIFY(boost->texture().toString().endsWith(QStringLiteral("trace_07.png")));
    QCOMPARE(boost->speed_min(), 60.0);
    QCOMPARE(boost->speed_max(), 120.0);
    QVERIFY(plain->texture().toString().endsWith(QStringLiteral("trace_01.png")));
    QCOMPARE(plain->speed_max(), 60.0);
    QVERIFY(!boost->emitting());
    boost->StartTrail();
    QVERIFY(boost->emitting());
    QObject *emitter = boost->findChild<QObject *>(QStringLiteral("Emitter"));
    // The C++ flag and the QML emitter are checked separately, since the flag alone would not show
    // that particles are really being produced.
    QVERIFY(emitter && emitter->property("enabled").toBool());
    boost->StopTrail();
    QVERIFY(!emitter->property("enabled").toBool());

    // In a board's space the particles stay behind the moving piece.
    auto *system = boost->findChild<QQuickItem *>(QStringLiteral("Particles"));
    QVERIFY(system);
    QCOMPARE(system->parentItem(), boost);
    // Moves the particle system under the host, so particles already emitted stay in the board's
    // coordinates while the trail moves on.
    boost->set_particle_space(rig.fx.host);
    QCOMPARE(system->parentItem(), rig.fx.host);
    QPointer<QQuickItem> kept(system);
    // Although the system now sits under the host, the trail still has to take it along when
    // deleted; otherwise it would stay behind on the board.
    delete boost;
    QVERIFY(!kept);
}

void TestPowerPopups::picker_highlights_picks_and_closes()
{
    // The chosen pickup is kept in static catalog state, so it is cleared before the default
    // highlight can be tested.
    PowerPickupCatalog::reset_for_test();
    PowersRig rig;
    QPointer<PowerPickupPicker> picker = PowerPickupPicker::create(rig.fx.host);
    QVERIFY(picker);
    const QList<QQuickItem *> buttons = picker->buttons();
    QCOMPARE(buttons.size(), PowerPickupCatalog::PICKUPS.size());
    // Never chosen: the default look is highlighted.
    const int question = PowerPickupCatalog::index_of(PowerPickupCatalog::DEFAULT_KEY);
    QCOMPARE(picker->highlighted(), question);
    for (int i = 0; i < buttons.size(); ++i) {
        QCOMPARE(buttons.at(i)->opacity(), i == question ? 1.0 : PowerPickupPicker::DIM_ALPHA);
        QCOMPARE(UiParts::find_item(buttons.at(i), QStringLiteral("Ring"))->isVisible(), i == question);
    }
    QSignalSpy picked(picker.data(), &PowerPickupPicker::picked);
    QSignalSpy closed(picker.data(), &PowerPickupPicker::closed);
    // Picks an index that differs from the default: 1 when the default is 0, otherwise 0.
    const int other = question == 0 ? 1 : 0;
    rig.fx.click(buttons.at(other));
    // A second click on the button already chosen reports again, so two clicks give two signals.
    rig.fx.click(buttons.at(other));
    QCOMPARE(picked.count(), 2);
    QCOMPARE(picked.at(1).at(0).toString(), PowerPickupCatalog::key_at(other));
    QCOMPARE(PowerPickupCatalog::selected_key(), PowerPickupCatalog::key_at(other));
    QCOMPARE(buttons.at(other)->opacity(), 1.0);
    // Beyond the list: the default look.
    picker->pick(buttons.size() + 3);
    QCOMPARE(picked.last().at(0).toString(), PowerPickupCatalog::DEFAULT_KEY);
    QCOMPARE(picker->highlighted(), question);
    // Picking leaves the picker open; here it goes away through its close button.
    QVERIFY(picker->isVisible());
    rig.fx.click(picker->part_item(QStringLiteral("CloseButton")));
    QCOMPARE(closed.count(), 1);
    TestLoop::pump(1);
    QVERIFY(!picker);
}

// The classes with Q_OBJECT are defined in this .cpp, so the generated moc file has to be included
// after them.
QTEST_MAIN(TestPowerPopups)
#include "test_power_popups.moc"
