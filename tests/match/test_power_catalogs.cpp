/*
 * Checks the power tables of two games: texts, icon, accent and target kind by power number, the
 * display order, and how icons are loaded and cached. Both catalogs answer through static methods
 * of the same names, so one template, check_row, serves both. Icons go through AssetResolver,
 * where serve_icons puts a folder of small test images in front of the packaged ones. The resolver
 * and both caches are shared by the whole process, so init resets them before each test and each
 * data row. One test builds a PowerTable of its own to reach missing and broken icon files.
 */
#include "core/asset_resolver.h"
#include "match/ludo_power_catalog.h"
#include "match/snl_power_catalog.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Serves twice: as the tint every checked power has, and as the accent of numbers that name no
// power.
const QColor WHITE(Qt::white);

// QColor stores its channels as integers, so an expected accent is built from floats in the same
// way to round alike.
QColor rgb(float r, float g, float b) { return QColor::fromRgbF(r, g, b); }

} // namespace

// What both games' catalogs answer for one power number.
template <typename Catalog>
void check_row(int type, const QString &english, const QString &name, const QString &description, const QString &icon,
               const QColor &accent, int kind)
{
    // The order is fixed: name first, then description.
    QCOMPARE(Catalog::strings_for(type), QStringList({name, description}));
    QCOMPARE(Catalog::name_of(type), name);
    QCOMPARE(Catalog::description_of(type), description);
    QCOMPARE(Catalog::english_of(type), english);
    QCOMPARE(Catalog::icon_path_of(type), icon);
    QCOMPARE(Catalog::accent_for(type), accent);
    // Each catalog has its own enum for this, so the kinds are compared as plain numbers.
    QCOMPARE(int(Catalog::target_kind_of(type)), kind);
    // Being passive is tied to target kind zero, so a power that needs no target and is not used
    // by hand, such as the shield, has to keep that kind.
    QCOMPARE(Catalog::is_passive(type), kind == 0);
    QCOMPARE(Catalog::tint_for(type), WHITE);
    // The packaged icon, loaded from the path the table names.
    QCOMPARE(Catalog::icon_for(type).text(POWER_ICON_PATH_KEY), icon);
    // Works both ways: a row with a path must have a picture that loads, and a row without one
    // must give a null image instead of some placeholder.
    QCOMPARE(Catalog::icon_for(type).isNull(), icon.isEmpty());
}

class TestPowerCatalogs : public QObject
{
    Q_OBJECT

    QTemporaryDir _pack;

    // Serves the named icons from a pack folder, as an installed patch pack does.
    void serve_icons(const QStringList &names)
    {
        // The 8 x 8 size is the mark by which tests tell a pack image from a packaged one. An
        // empty list writes nothing and only installs the layer.
        for (const QString &name : names) {
            QImage image(8, 8, QImage::Format_ARGB32);
            image.fill(Qt::red);
            QVERIFY(image.save(_pack.filePath(name)));
        }
        // Copied into the lambda, because the resolver keeps the layer long after this function
        // has returned.
        const QString dir = _pack.path();
        AssetResolver::set_pack_layer([dir](const QString &logical) {
            // Only the last part of the path is looked up:
            // "assets/ui/b/icons/icon_power_shield.png" becomes "icon_power_shield.png" in the
            // pack folder.
            const QString file = dir + QLatin1Char('/') + logical.section(QLatin1Char('/'), -1);
            // An empty answer means the pack does not have the file, and the packaged one is used.
            // The disk is asked on each lookup, so a file written later is found as well.
            return logical.startsWith(POWER_ICON_DIR) && QFile::exists(file) ? file : QString();
        });
    }

private slots:
    // The caches have to go along with the resolver, or an icon loaded from the pack in one test
    // would still be served in the next. The folder lives as long as the test object, so its files
    // are removed by hand.
    void init()
    {
        AssetResolver::reset();
        LudoPowerCatalog::reset_for_test();
        SnlPowerCatalog::reset_for_test();
        for (const QString &f : QDir(_pack.path()).entryList(QDir::Files))
            QFile::remove(_pack.filePath(f));
    }
    // The layer names a folder that is deleted together with this object, so it must not stay
    // installed.
    void cleanupTestCase() { AssetResolver::reset(); }

    void ludo_rows_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QColor>("accent");
        QTest::addColumn<int>("kind");
        using K = LudoPowerCatalog::PowerTargetKind;
        // Zero is a valid question with an empty answer, the same one that unknown numbers get
        // below.
        QTest::newRow("0 none") << 0 << "" << "" << "" << "" << WHITE << int(K::None);
        QTest::newRow("1 tornado") << 1 << "Tornado" << "گردباد" << "توکن خود را به خانه\u200Cای تصادفی منتقل می\u200Cکند."
                                   << "assets/ui/b/icons/icon_power_tornado.png" << rgb(0.75f, 0.9f, 1.0f) << int(K::OwnToken);
        QTest::newRow("3 shield") << 3 << "Shield" << "سپر" << "این پاور خودکار است — اولین حمله\u200Cی حریف را خنثی می\u200Cکند."
                                  << "assets/ui/b/icons/icon_power_shield.png" << rgb(0.6f, 0.8f, 1.0f) << int(K::None);
        QTest::newRow("4 thief") << 4 << "Thief" << "دزد"
                                 << "یکی از قدرت\u200Cهای حریف را خودت انتخاب می\u200Cکنی و می\u200Cدزدی (قدرتی را که داری نمی\u200Cشود دزدید)."
                                 << "assets/ui/b/icons/icon_power_thief.png" << rgb(1.0f, 0.55f, 0.55f)
                                 << int(K::OpponentPowerSlot);
        QTest::newRow("6 freeze") << 6 << "Freeze" << "یخ" << "نوبت بعدی حریف انتخاب\u200Cشده حذف می\u200Cشود."
                                  << "assets/ui/b/icons/icon_power_freeze.png" << rgb(0.55f, 0.85f, 1.0f)
                                  << int(K::OpponentPanel);
        QTest::newRow("2 swap") << 2 << "Swap" << "جابجایی" << "جای توکن خود را با توکن حریف عوض کن."
                                << "assets/ui/b/icons/icon_power_swap.png" << rgb(0.45f, 0.95f, 0.85f)
                                << int(K::OwnThenOpponentToken);
        // Numbers from both sides of the table: 9 is the first one past the last power, and -1
        // must not be used as an index.
        for (int unknown : {-1, 9, 99, 1000})
            QTest::addRow("%d unknown", unknown) << unknown << "" << "" << "" << "" << WHITE << int(K::None);
    }
    void ludo_rows()
    {
        QFETCH(int, type);
        QFETCH(QString, english);
        QFETCH(QString, name);
        QFETCH(QString, description);
        QFETCH(QString, icon);
        QFETCH(QColor, accent);
        QFETCH(int, kind);
        check_row<LudoPowerCatalog>(type, english, name, description, icon, accent, kind);
        // A failed QCOMPARE in check_row leaves only check_row, so the caller has to ask whether
        // it failed before going on.
        if (QTest::currentTestFailed())
            return;
    }

    void snl_rows_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QColor>("accent");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("self");
        QTest::addColumn<bool>("offensive");
        using K = SnlPowerCatalog::PowerTargetKind;
        QTest::newRow("0 none") << 0 << "" << "" << "" << "" << WHITE << int(K::None) << false << false;
        QTest::newRow("1 speed boost") << 1 << "SpeedBoost" << "سرعت" << "مهرهٔ خودت را ۶ خانه به جلو می\u200Cبرد."
                                       << "assets/ui/b/icons/icon_power_speedboost.png" << rgb(1.0f, 0.65f, 0.3f)
                                       << int(K::SelfInstant) << true << false;
        QTest::newRow("3 freeze") << 3 << "Freeze" << "یخ" << "نوبت بعدی حریف را رد می\u200Cکند."
                                  << "assets/ui/b/icons/icon_power_freeze.png" << rgb(0.55f, 0.85f, 1.0f)
                                  << int(K::OpponentToken) << false << true;
        QTest::newRow("4 double dice") << 4 << "DoubleDice" << "تاس دوبل"
                                       << "پیش از تاس انداختن بزن: دو تاس می\u200Cاندازی و جمعشان یک حرکت می\u200Cشود."
                                       << "assets/ui/b/icons/icon_power_doubledice.png" << rgb(1.0f, 0.85f, 0.35f)
                                       << int(K::SelfInstant) << true << false;
        // The shield acts by itself, so it counts neither as a self power nor as an offensive one.
        QTest::newRow("5 shield") << 5 << "Shield" << "سپر" << "خودکار است: حملهٔ بعدی حریف، یا یک بار نیش مار، را خنثی می\u200Cکند."
                                  << "assets/ui/b/icons/icon_power_shield.png" << rgb(0.6f, 0.8f, 1.0f) << int(K::None)
                                  << false << false;
        // Adjacent literals join into one text. The second adds a sentence that the ludo
        // description lacks, about needing a free place in the bag, and brings its own leading
        // space.
        QTest::newRow("6 thief") << 6 << "Thief" << "دزد"
                                 << "یکی از قدرت\u200Cهای حریف را خودت انتخاب می\u200Cکنی و می\u200Cدزدی (قدرتی را که داری نمی\u200Cشود دزدید)."
                                    " برای دزدی باید در کیف قدرتت جای خالی باشد."
                                 << "assets/ui/b/icons/icon_power_thief.png" << rgb(1.0f, 0.55f, 0.55f)
                                 << int(K::OpponentPowerSlot) << false << true;
        // Starts at 7 here, since this game has six powers.
        for (int unknown : {-1, 7, 9, 99, 1000})
            QTest::addRow("%d unknown", unknown) << unknown << "" << "" << "" << "" << WHITE << int(K::None) << false << false;
    }
    void snl_rows()
    {
        QFETCH(int, type);
        QFETCH(QString, english);
        QFETCH(QString, name);
        QFETCH(QString, description);
        QFETCH(QString, icon);
        QFETCH(QColor, accent);
        QFETCH(int, kind);
        QFETCH(bool, self);
        QFETCH(bool, offensive);
        check_row<SnlPowerCatalog>(type, english, name, description, icon, accent, kind);
        if (QTest::currentTestFailed())
            return;
        // In the rows above, self goes with SelfInstant and offensive with the kinds aimed at an
        // opponent; a power without a target is neither.
        QCOMPARE(SnlPowerCatalog::IsSelfPower(type), self);
        QCOMPARE(SnlPowerCatalog::IsOffensivePower(type), offensive);
    }

    // A bare number means nothing without its game: 4 is Thief in one table and DoubleDice in the
    // other, and Freeze is 6 in ludo but 3 here. Going through the enums keeps the two apart.
    void the_same_number_is_a_different_power_per_game()
    {
        QCOMPARE(LudoPowerCatalog::english_of(4), QStringLiteral("Thief"));
        QCOMPARE(SnlPowerCatalog::english_of(4), QStringLiteral("DoubleDice"));
        // A shared power shares its icon and accent, not its text.
        QCOMPARE(LudoPowerCatalog::icon_path_of(int(LudoPowerType::Freeze)),
                 SnlPowerCatalog::icon_path_of(int(SnlPowerType::Freeze)));
        QCOMPARE(LudoPowerCatalog::accent_for(int(LudoPowerType::Freeze)),
                 SnlPowerCatalog::accent_for(int(SnlPowerType::Freeze)));
        QVERIFY(LudoPowerCatalog::description_of(int(LudoPowerType::Freeze))
                != SnlPowerCatalog::description_of(int(SnlPowerType::Freeze)));
    }

    void display_orders()
    {
        // Ludo shows its powers by rising number, while the other game puts the shield, number 5,
        // first.
        QCOMPARE(LudoPowerCatalog::_display_order, QList<int>({1, 2, 3, 4, 5, 6, 7, 8}));
        QCOMPARE(SnlPowerCatalog::_display_order(), QList<int>({5, 6, 4, 3, 2, 1}));
        QCOMPARE(SnlPowerCatalog::MaxPowersPerPlayer, 3);
    }

    void targeting_texts_keep_their_non_joiners()
    {
        QCOMPARE(LudoPowerCatalog::SwapPhase2Hint, QStringLiteral("حالا توکن حریف را انتخاب کن."));
        QCOMPARE(LudoPowerCatalog::FreezeTargetHint, QStringLiteral("روی بازیکنی که می\u200Cخواهی فریز کنی کلیک کن."));
        QCOMPARE(LudoPowerCatalog::ThiefVictimFinishedToast, QStringLiteral("این بازیکن بازی را تمام کرده است."));
        QCOMPARE(LudoPowerCatalog::ThiefNothingNewToast, QStringLiteral("حریفان قدرتی ندارند که تو نداشته باشی."));
        // Two non-joiners are expected in each text. Counting them catches an edit that drops or
        // replaces the invisible character while the text still looks right.
        for (const QString *t : {&LudoPowerCatalog::ThiefTargetHint, &LudoPowerCatalog::ThiefAlreadyOwnedToast})
            QCOMPARE(t->count(QChar(0x200C)), 2);
        QCOMPARE(SnlPowerCatalog::ThiefTargetHint, LudoPowerCatalog::ThiefTargetHint);
        QCOMPARE(SnlPowerCatalog::ThiefAlreadyOwnedToast, LudoPowerCatalog::ThiefAlreadyOwnedToast);
        QCOMPARE(SnlPowerCatalog::ThiefVictimFinishedToast, LudoPowerCatalog::ThiefVictimFinishedToast);
        QCOMPARE(SnlPowerCatalog::ThiefNothingNewToast, LudoPowerCatalog::ThiefNothingNewToast);
        // Checked for this catalog alone, as the limit of three powers per player makes a full bag
        // possible.
        QCOMPARE(SnlPowerCatalog::ThiefBagFullToast,
                 QStringLiteral("کیف قدرتت پر است — برای دزدی اول یکی از قدرت\u200Cهای دیگرت را استفاده کن."));
    }

    void icons_come_through_the_resolver_and_stay_cached()
    {
        // Powers without a loadable icon are left out of this list, so the full count shows that
        // each packaged file loads.
        QCOMPARE(LudoPowerCatalog::all_icons().size(), 8);
        QCOMPARE(SnlPowerCatalog::all_icons().size(), 6);
        // The list follows the display order, so the first icon is that of power 5, not of power
        // 1.
        QCOMPARE(SnlPowerCatalog::all_icons()[0].text(POWER_ICON_PATH_KEY), SnlPowerCatalog::icon_path_of(5));
        // The calls above have already filled the cache; without this reset the pack would never
        // be asked.
        LudoPowerCatalog::reset_for_test();
        // An installed pack replaces the packaged icon.
        serve_icons({"icon_power_shield.png"});
        QCOMPARE(LudoPowerCatalog::icon_for(int(LudoPowerType::Shield)).size(), QSize(8, 8));
        // The pack holds only the shield, so the tornado falls through to the packaged picture.
        QVERIFY(LudoPowerCatalog::icon_for(int(LudoPowerType::Tornado)).size() != QSize(8, 8));
        // Loaded once: the pack going away does not change the cached icon.
        AssetResolver::reset();
        QCOMPARE(LudoPowerCatalog::icon_for(int(LudoPowerType::Shield)).size(), QSize(8, 8));
        // Each catalog has its own cache.
        QVERIFY(SnlPowerCatalog::icon_for(int(SnlPowerType::Shield)).size() != QSize(8, 8));
    }

    // A table whose icon file is missing or unreadable: no icon, skipped by the pool, the
    // entries still there; found once the file appears.
    void a_missing_icon_is_skipped_and_looked_up_again()
    {
        // Three ways to have no icon: a file that is not there, one that is no picture, and no
        // file name at all. The names are bare because the table adds the icon folder itself. The
        // second list is the display order.
        PowerTable t({{1, "A", "a", "da", "icon_power_missing.png", Qt::red, 0},
                      {2, "B", "b", "db", "icon_power_broken.png", Qt::red, 0},
                      {3, "C", "c", "dc", "", Qt::red, 0}},
                     {3, 2, 1});
        // This file exists, so the layer does answer for it and the failure comes only when the
        // picture is decoded.
        QFile bad(_pack.filePath("icon_power_broken.png"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("not a picture");
        // Closed before the first lookup, so that the bytes are on disk and not in a buffer.
        bad.close();
        serve_icons({});
        QVERIFY(t.icon_for(1).isNull());
        QVERIFY(t.icon_for(2).isNull());
        QVERIFY(t.icon_for(3).isNull());
        QVERIFY(t.all_icons().isEmpty());
        const QList<PowerCatalogEntry> entries = t.entries();
        QCOMPARE(entries.size(), 3);
        // The order is {3, 2, 1}, so the first entry is power 3, named "c", and the last is power
        // 1, whose file is missing.
        QCOMPARE(entries[0].name, QStringLiteral("c"));
        QVERIFY(entries[2].icon.isNull());
        serve_icons({"icon_power_missing.png"});
        // Works only because a failed load is not remembered; a cached null image would hide the
        // new file until a reset.
        QVERIFY(!t.icon_for(1).isNull());
        // Just power 1 has a picture now: 2 is still unreadable and 3 names no file.
        QCOMPARE(t.all_icons().size(), 1);
    }

    void help_catalogs_list_every_power_in_display_order()
    {
        const IPowerCatalog &ludo = LudoPowerCatalog::help_catalog();
        // Compares addresses: each call must return the same object, so a holder of the reference
        // keeps a valid one.
        QCOMPARE(&ludo, &LudoPowerCatalog::help_catalog());
        const QList<PowerCatalogEntry> l = ludo.entries();
        QCOMPARE(l.size(), 8);
        for (int i = 0; i < l.size(); ++i) {
            // Position i holds power i + 1 only because the ludo order is 1 to 8. A change of that
            // order breaks this loop too.
            QCOMPARE(l[i].name, LudoPowerCatalog::name_of(i + 1));
            QCOMPARE(l[i].description, LudoPowerCatalog::description_of(i + 1));
            QCOMPARE(l[i].tint, WHITE);
        }
        const IPowerCatalog &snl = SnlPowerCatalog::help_catalog();
        QCOMPARE(&snl, &SnlPowerCatalog::help_catalog());
        QStringList names;
        for (const PowerCatalogEntry &e : snl.entries())
            names << e.name;
        // The names of powers 5, 6, 4, 3, 2, 1, in that order.
        QCOMPARE(names, QStringList({"سپر", "دزد", "تاس دوبل", "یخ", "بازگشت", "سرعت"}));
        // The base class can be used as it is and stands for a catalog with no entries.
        QVERIFY(IPowerCatalog().entries().isEmpty());
    }
};

// No GUI application is created, which is enough for QImage; a QPixmap would need one.
QTEST_GUILESS_MAIN(TestPowerCatalogs)
#include "test_power_catalogs.moc"
