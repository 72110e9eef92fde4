/*
 * Pins the design system: colour tokens, named box styles, the window's layers and Persian digits.
 * Tokens are compared with a table of hex values and then read again through the QML singleton, so
 * C++ and scenes must agree. Style names go through the legacy table to packaged JSON files, and
 * the fixed totals make an added or removed style show up as a failure. The layer tests check the
 * stacking order and scaling, first in a fixture window and then in the application's main window.
 * Much of the expected data is written out by hand, so a deliberate design change has to be made
 * here as well.
 */
#include "shared/ui/box_style.h"
#include "shared/ui/design.h"
#include "shared/ui/persian_digits.h"
#include "shared/ui/ui_layers.h"
#include "ui_test_env.h"

#include <QDirIterator>
#include <QJsonDocument>
#include <QJsonObject>
#include <memory>
#include <QtQml/qqmlextensionplugin.h>

// Keeps the statically linked module in the executable, so that scenes can import it.
Q_IMPORT_QML_PLUGIN(Torva_UiPlugin)

class TestDesign : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { UiTest::init(); }
    void colour_tokens_data();
    void colour_tokens();
    void aliases_follow_their_base();
    void every_named_colour_reaches_qml();
    void qml_reads_the_tokens();
    void stylebox_names_data();
    void stylebox_names();
    void every_style_name_is_packaged();
    void legacy_table_covers_its_styles();
    void style_files_parse();
    void layers_install_in_order();
    void main_window_has_its_layers();
    void persian_digits();
};

void TestDesign::colour_tokens_data()
{
    // The name doubles as the row's tag, so a failure names the token.
    QTest::addColumn<QString>("name");
    // Alpha comes last here, while QColor's own eight-digit form puts it first. In "#05090F9E" the
    // alpha is 9E, 158 of 255 or about 0.62.
    QTest::addColumn<QString>("hex"); // #RRGGBB or #RRGGBBAA
    const QList<QPair<const char *, const char *>> rows = {
        {"B_TEXT_GOLD", "#FFD68C"},       {"B_TEXT_CREAM_NUM", "#FFE8BE"}, {"B_TEXT_CREAM_XP", "#FFF1D6"},
        {"B_TEXT_TAB", "#C8D2DC"},        {"B_TEXT_LINK", "#96E8F0"},      {"B_TEXT_BODY", "#E1E8F0"},
        {"B_TEXT_ON_LIME", "#3C3228"},    {"B_TEXT_DISABLED", "#8A94A0"},  {"B_OUTLINE_DARK", "#141820"},
        {"B_OUTLINE_CRYSTAL", "#0A3C50"}, {"B_OUTLINE_XP", "#1E140A"},     {"B_OUTLINE_LEVEL", "#141E32"},
        {"B_CRYSTAL", "#5CD4DB"},         {"B_CRYSTAL_DEEP", "#1B7885"},   {"B_SLATE", "#3F5062"},
        {"B_SLATE_DARK", "#202C38"},      {"B_GARNET_DARK", "#3A0E14"},    {"B_GARNET", "#7A1F2A"},
        {"B_GARNET_MID", "#B23A44"},      {"B_GARNET_LIGHT", "#E0646A"},   {"B_GARNET_PALE", "#FFB3B0"},
        {"B_SCRIM", "#05090F9E"},         {"SURFACE_MODAL", "#081220EB"},  {"SURFACE_CARD", "#043064"},
        {"SURFACE_INSET", "#0E1B2DD9"},   {"SCRIM", "#05090F9E"},          {"ACCENT_CRYSTAL", "#30B8FFBF"},
        {"ACCENT_BRIGHT", "#5CD4DB"},     {"BORDER_CARD", "#095E9D"},      {"BORDER_INPUT", "#5D87B380"},
        {"GOLD", "#FFD68C"},              {"GOLD_RIM", "#FFE080E6"},       {"GOLD_PRESSED", "#B78A2D"},
        {"GOLD_GLOW", "#E1A3348C"},       {"GOLD_TEXT", "#FFD68C"},        {"GOLD_DIVIDER", "#D9AD4DD9"},
        {"TEXT_PRIMARY", "#FFFFFF"},      {"TEXT_MUTED", "#C8D2DC"},       {"TEXT_HINT", "#8094B2B2"},
        {"SUCCESS", "#349651"},           {"SUCCESS_TEXT", "#3DC761"},     {"DANGER", "#E0646A"},
        {"WARNING", "#FA9E2E"},           {"NEUTRAL", "#3E495C"},          {"SHADOW_TEXT", "#00000066"},
    };
    for (const auto &[name, hex] : rows)
        QTest::newRow(name) << QString(name) << QString(hex);
}

void TestDesign::colour_tokens()
{
    QFETCH(QString, name);
    QFETCH(QString, hex);
    const QColor c = Design::token(name);
    QVERIFY2(c.isValid(), qPrintable(name));
    // parse_color() reads the alpha-last form of the table. The tolerance of one step below is for
    // values such as alpha 0.7: 0.7 * 255 = 178.5, which may be stored as 178 (B2) or 179.
    const QColor want = BoxStyle::parse_color(hex);
    // The components are the colour; the 8-bit column may round a half (0.7) either way.
    QVERIFY2(qAbs(c.red() - want.red()) <= 1, qPrintable(c.name(QColor::HexArgb)));
    QVERIFY2(qAbs(c.green() - want.green()) <= 1, qPrintable(c.name(QColor::HexArgb)));
    QVERIFY2(qAbs(c.blue() - want.blue()) <= 1, qPrintable(c.name(QColor::HexArgb)));
    QVERIFY2(qAbs(c.alpha() - want.alpha()) <= 1, qPrintable(c.name(QColor::HexArgb)));
}

// Compares addresses, not colours: an alias has to be the same object as its base. A separate
// constant with an equal value would fail, since it would stop following the base when that
// changes.
void TestDesign::aliases_follow_their_base()
{
    QCOMPARE(&Design::GOLD, &Design::B_TEXT_GOLD);
    QCOMPARE(&Design::GOLD_TEXT, &Design::B_TEXT_GOLD);
    QCOMPARE(&Design::SCRIM, &Design::B_SCRIM);
    QCOMPARE(&Design::ACCENT_BRIGHT, &Design::B_CRYSTAL);
    QCOMPARE(&Design::TEXT_MUTED, &Design::B_TEXT_TAB);
    QCOMPARE(&Design::DANGER, &Design::B_GARNET_LIGHT);
}

void TestDesign::every_named_colour_reaches_qml()
{
    // The name table and the QML singleton come from one list: each name is both.
    DesignQml qml;
    const QStringList names = Design::token_names();
    // Guards the loop below, which would pass without checking anything if the name list were
    // empty.
    QVERIFY(names.contains(QStringLiteral("B_CRYSTAL")));
    for (const QString &name : names) {
        // An unknown property gives an invalid QVariant, so a token missing from the singleton is
        // reported by its name.
        const QVariant v = qml.property(name.toLatin1().constData());
        QVERIFY2(v.isValid(), qPrintable(name));
        QCOMPARE(v.value<QColor>(), Design::token(name));
    }
}

// Reads tokens through bindings in a real scene, which covers the import, the singleton and the
// numeric sizes. The legacy name "btn_gold" must also resolve when the call comes from QML.
void TestDesign::qml_reads_the_tokens()
{
    WindowFixture w{432, 936};
    QQuickItem *item = w.create(R"(Item {
        property color gold: Design.GOLD_TEXT
        property int pill: Design.RADIUS_PILL
        property int body: Design.SIZE_BODY
        property int huge: Design.SPACE_HUGE
        property string style: Design.stylebox("btn_gold").name
    })");
    QVERIFY(item);
    QCOMPARE(item->property("gold").value<QColor>(), Design::B_TEXT_GOLD);
    QCOMPARE(item->property("pill").toInt(), 999);
    QCOMPARE(item->property("body").toInt(), 28);
    QCOMPARE(item->property("huge").toInt(), 48);
    QCOMPARE(item->property("style").toString(), QStringLiteral("b_btn_primary"));
}

void TestDesign::stylebox_names_data()
{
    QTest::addColumn<QString>("name");
    // The name the loaded style should carry: current names map to themselves, legacy names to
    // their replacement.
    QTest::addColumn<QString>("style"); // "" = nothing
    QTest::newRow("current") << "b_btn_primary" << "b_btn_primary";
    QTest::newRow("legacy gold") << "btn_gold" << "b_btn_primary";
    QTest::newRow("legacy green") << "btn_green" << "b_btn_primary";
    QTest::newRow("legacy blue pressed") << "btn_blue_pressed" << "b_btn_secondary_pressed";
    QTest::newRow("legacy red") << "btn_red" << "b_btn_danger";
    QTest::newRow("legacy gray") << "btn_flat_gray" << "b_btn_tertiary";
    QTest::newRow("tab pill") << "tab_pill" << "b_tab_selected";
    QTest::newRow("badge dot") << "home_badge_red" << "b_dot";
    QTest::newRow("chat input") << "chat_dock_input" << "b_field";
    // A familiar prefix is not enough: names match exactly, case included, and anything unknown
    // gives a null style instead of a default.
    QTest::newRow("legacy-looking unknown") << "btn_purple" << "";
    QTest::newRow("b_ without a style") << "b_btn_purple" << "";
    QTest::newRow("case matters") << "BTN_GOLD" << "";
    QTest::newRow("empty") << "" << "";
}

void TestDesign::stylebox_names()
{
    QFETCH(QString, name);
    QFETCH(QString, style);
    BoxStyle *s = Design::stylebox(name);
    // Nothing is expected, so the pointer must be null; returning here keeps the checks below from
    // dereferencing it.
    if (style.isEmpty()) {
        QVERIFY(!s);
        return;
    }
    QVERIFY(s);
    QCOMPARE(s->name(), style);
    // Compares pointers: asking by the legacy name and by the current name must give one shared
    // object.
    QCOMPARE(Design::stylebox(style), s); // loaded once, shared
}

// Lists the 62 style names one by one, the same number that style_files_parse() counts on disk.
// Adding a style file therefore means changing both places.
void TestDesign::every_style_name_is_packaged()
{
    // Each piece of the literal but the last ends in a space; without it two names would join into
    // one at the line break.
    const QStringList names = QStringLiteral(
        "b_bar_thin_fill b_bar_thin_track b_btn_danger b_btn_danger_pressed b_btn_google b_btn_google_pressed "
        "b_btn_primary b_btn_primary_disabled b_btn_primary_pressed b_btn_secondary b_btn_secondary_disabled "
        "b_btn_secondary_pressed b_btn_square b_btn_square_disabled b_btn_square_pressed b_btn_square_sm "
        "b_btn_square_sm_pressed b_btn_telegram b_btn_telegram_pressed b_btn_tertiary b_btn_tertiary_disabled "
        "b_btn_tertiary_pressed b_bubble_me b_bubble_opp b_card b_card_locked b_card_selected b_chat_dock "
        "b_chat_empty b_chat_empty_pressed b_chat_send b_chat_send_pressed b_chip b_dot b_field b_field_error "
        "b_field_focus b_field_profile b_focus_ring b_frame_avatar b_info_pill b_panel_card b_panel_flat "
        "b_panel_frame b_panel_frame_tight b_panel_m b_plaque b_play b_play_cancel b_play_cancel_pressed "
        "b_play_pressed b_row b_row_me b_side_btn b_side_btn_pressed b_slider_fill b_slider_track b_tab "
        "b_tab_selected b_tab_strip b_xp_fill_done b_xp_fill_ready")
                                .split(u' ');
    for (const QString &n : names)
        QVERIFY2(Design::stylebox(n), qPrintable(n));
}

void TestDesign::legacy_table_covers_its_styles()
{
    const QStringList legacy = Design::legacy_names();
    // The two totals hold the table still: 55 legacy names lead to 43 different styles, because
    // some share a target. For instance, btn_gold and btn_green both become b_btn_primary.
    QCOMPARE(legacy.size(), 55);
    QSet<QString> targets;
    for (const QString &n : legacy) {
        const QString current = Design::resolve_style_name(n);
        // Resolved first and loaded second, so a failure shows which replacement was chosen.
        QVERIFY2(Design::stylebox(current), qPrintable(n + " -> " + current));
        targets.insert(current);
    }
    QCOMPARE(targets.size(), 43);
}

void TestDesign::style_files_parse()
{
    // A style file that names an unknown colour would silently draw nothing.
    QDirIterator it(Design::STYLE_FOLDER, {"*.json"});
    int count = 0;
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Malformed JSON, or a document that is not an object, turns into an empty object here and
        // is caught by the next check.
        const QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
        QVERIFY2(!o.isEmpty(), qPrintable(path));
        // These keys are optional, but one that is present must hold a colour that parse_color()
        // understands, be it hex or a token name.
        for (const char *key : {"fill", "fill_top", "border", "shadow", "rim"})
            if (o.contains(key))
                QVERIFY2(BoxStyle::parse_color(o.value(key).toString()).isValid(), qPrintable(path + ":" + key));
        ++count;
    }
    // Also catches a wrong or empty folder, for which the loop would run zero times and report
    // nothing.
    QCOMPARE(count, 62);
    // A style must be a JSON object; an array at the top gives null.
    QVERIFY(!BoxStyle::from_json("[1,2]", "x"));
    // A token name may carry its own opacity after "@": 0.5 * 255 = 127.5, rounded up to 128.
    QCOMPARE(BoxStyle::parse_color("B_CRYSTAL@0.5").alpha(), 128);
}

void TestDesign::layers_install_in_order()
{
    WindowFixture w{432, 936};
    // Names and z values are written out instead of being read from UiLayers, so a change of order
    // there has to be repeated here on purpose.
    const QList<QPair<QString, int>> want = {
        {"ScreenHost", 0}, {"ConnectionStatusLayer", 90}, {"NavigationLayer", 95}, {"BugReportFabLayer", 96}, {"DialogLayer", 100},
        {"InviteLayer", 101}, {"ToastColumn", 102}, {"FxLayer", 110},
    };
    for (const auto &[name, z] : want) {
        QQuickItem *layer = UiLayers::find(w.window.data(), name);
        QVERIFY2(layer, qPrintable(name));
        QCOMPARE(layer->parentItem(), w.window->contentItem());
        QCOMPARE(int(layer->z()), z);
        // Layers are laid out 720 units wide and scaled to the window: 432 / 720 = 0.6. The height
        // follows from the same factor, 936 / 0.6 = 1560, so the layer fills the window exactly.
        QCOMPARE(layer->width(), 720.0);
        QCOMPARE(layer->scale(), 0.6);
        QCOMPARE(layer->height(), 1560.0);
    }
    QCOMPARE(UiLayers::install(w.window.data(), w.engine.get()), w.host); // a second install adds nothing
    QCOMPARE(w.window->contentItem()->childItems().size(), want.size());
    QVERIFY(!UiLayers::find(w.window.data(), "Nope"));

    // Right to left inside a layer, unless a board turns it off.
    QQuickItem *row = w.create(R"(Row {
        width: 300
        Item { objectName: "first"; width: 100; height: 10 }
        Item { objectName: "second"; width: 100; height: 10 }
        Row { objectName: "board"; LayoutMirroring.enabled: false; width: 200
            Item { objectName: "b1"; width: 50; height: 10 } }
    })");
    QVERIFY(row);
    // In a mirrored row of width 300 the first child stands at 300 - 100 = 200 and the second at
    // 100. The wait is there because a Row places its children later, when the scene is polished.
    QTRY_VERIFY(UiTest::part<QQuickItem>(row, "first")->x() > UiTest::part<QQuickItem>(row, "second")->x());
    QCOMPARE(UiTest::part<QQuickItem>(row, "b1")->x(), 0.0);
}

void TestDesign::main_window_has_its_layers()
{
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    // Loads the main scene from its source file; the import path above lets it find the modules
    // held in resources.
    QQmlComponent c(&engine, QUrl::fromLocalFile(QStringLiteral(TORVA_MAIN_QML)));
    // Declared after the engine and so destroyed before it, which QML objects need.
    std::unique_ptr<QObject> obj(c.create());
    QVERIFY2(obj, qPrintable(c.errorString()));
    auto *window = qobject_cast<QQuickWindow *>(obj.get());
    QVERIFY(window);
    QVERIFY(window->height() > window->width()); // portrait
    // The scene names no layer of its own: start-up installs UiLayers' list.
    QVERIFY(window->contentItem()->childItems().isEmpty());
    QVERIFY(UiLayers::install(window, &engine));
    // Uses the installed list itself, so this loop covers any layer added later; the comparisons
    // after it fix the relations that matter to the player.
    for (const UiLayers::Layer &l : UiLayers::layers()) {
        QQuickItem *layer = UiLayers::find(window, l.name);
        QVERIFY2(layer, qPrintable(l.name));
        QCOMPARE(int(layer->z()), l.z);
    }
    QVERIFY(UiLayers::find(window, "NavigationLayer")->z() < UiLayers::find(window, "DialogLayer")->z());
    // The testers' report button stands above the veil and below the dialogs.
    QVERIFY(UiLayers::find(window, "BugReportFabLayer")->z() > UiLayers::find(window, "NavigationLayer")->z());
    QVERIFY(UiLayers::find(window, "BugReportFabLayer")->z() < UiLayers::find(window, "DialogLayer")->z());
    QVERIFY(UiLayers::find(window, "ToastColumn")->z() > UiLayers::find(window, "DialogLayer")->z());
    // Screen effects cover toasts.
    QVERIFY(UiLayers::find(window, "FxLayer")->z() > UiLayers::find(window, "ToastColumn")->z());
}

// Only the digits change: spaces, the slash and Latin letters come back as they were.
void TestDesign::persian_digits()
{
    QCOMPARE(PersianDigits::from_ascii("12 / 9"), QStringLiteral("۱۲ / ۹"));
    QCOMPARE(PersianDigits::from_ascii("a0b"), QStringLiteral("a۰b"));
}

QTEST_MAIN(TestDesign)
#include "test_design.moc"
