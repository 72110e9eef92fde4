/*
 * Checks the path from an avatar string to something that can be drawn: the string becomes a look
 * name, the name a folder, the folder a sheet, and the sheet's calibration is put on a seat
 * material. Much of it concerns bad input, where the default look, explorer, has to stand in. A
 * LivingRig::Pack can replace or remove single files and records each one asked for, so the tests
 * also see which paths were tried. Nothing is shown on screen, so no window is made.
 */
#include "living/look_material.h"
#include "living/looks.h"
#include "living/sheet_check.h"
#include "living_rig.h"
#include "support/log_capture.h"
#include "support/test_loop.h"

#include <QJsonArray>
#include <QTest>

// The looks catalogue: avatar configurations to look folders, the sheets of those
// folders (and what happens when a pack replaces one badly), and the seat materials.
class TestLooks : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestLoop::init_test_env(); }
    // Runs after each data row, so that no file replaced through a pack is still found by the next
    // one.
    void cleanup() { AssetResolver::reset(); }

    void resolve_data();
    void resolve();
    void base_and_valid_data();
    void base_and_valid();
    void every_look_folder_plays();
    void bad_sheet_falls_back_data();
    void bad_sheet_falls_back();
    void default_broken_gives_nothing_to_cut();
    void materials_carry_the_seat();
};

void TestLooks::resolve_data()
{
    QTest::addColumn<QString>("avatar");
    QTest::addColumn<QString>("look");
    QTest::newRow("default configuration") << "female_astronaut|neutral|normal" << "astronaut";
    // The parts between bars are name, mood and tier. Here male_ is taken off the name and the
    // tier is added to it: viking and vip give viking_vip.
    QTest::newRow("prefix and tier") << "male_viking|angry|vip" << "viking_vip";
    QTest::newRow("premium") << "neutral_witch|thinking|premium" << "witch_premium";
    // Outer spaces and letter case are ignored, in the name as in the tier.
    QTest::newRow("spaces and capitals") << "  MALE_Viking |x|  VIP " << "viking_vip";
    QTest::newRow("unknown tier keeps the base") << "male_knight|neutral|gold" << "knight";
    QTest::newRow("default look has no tiers") << "female_explorer|neutral|premium" << "explorer";
    // A name may already carry its tier, but only without a prefix: male_knight_vip, below, gives
    // the default.
    QTest::newRow("a variant named directly") << "knight_premium|neutral|normal" << "knight_premium";
    QTest::newRow("a variant of no base") << "knight_gold|neutral|normal" << "explorer";
    QTest::newRow("prefix with a tier suffix") << "male_knight_vip|neutral|normal" << "explorer";
    // The tier is read from the third part only, so a vip in second place counts for nothing.
    QTest::newRow("one bar has no tier") << "male_knight|vip" << "knight";
    QTest::newRow("bare name") << "samurai" << "samurai";
    QTest::newRow("empty") << "" << "explorer";
    QTest::newRow("unknown character") << "neutral_robot|neutral|normal" << "explorer";
    QTest::newRow("default variant named") << "explorer_vip|a|b" << "explorer";
    // One prefix at most is removed. That leaves male_spy, which is no look.
    QTest::newRow("two prefixes") << "female_male_spy|a|b" << "explorer";
    QTest::newRow("dots climbing out") << "../../../etc/passwd|neutral|vip" << "explorer";
    QTest::newRow("dots inside a name") << "knight/../../x|neutral|vip" << "explorer";
    // A bad tier costs only the tier, while a bad name costs the whole look.
    QTest::newRow("slash in the tier") << "knight|neutral|../vip" << "knight";
    QTest::newRow("ten thousand characters") << QString(10000, QLatin1Char('k')) << "explorer";
    QTest::newRow("long tier") << "male_ninja|a|" + QString(10000, QLatin1Char('v')) << "ninja";
}

void TestLooks::resolve()
{
    QFETCH(QString, avatar);
    QFETCH(QString, look);
    // Must exist before the lookup, since it records only while it is in place.
    LivingRig::Pack pack; // records every file the lookup asks for
    QCOMPARE(Looks::resolve(avatar), look);
    // Only folders of known looks are ever looked at.
    for (const QString &asked : pack.asked) {
        QVERIFY2(asked.startsWith(Looks::DIR), qPrintable(asked));
        // Takes the first part after the looks directory: knight_vip/sheet.json gives knight_vip.
        const QString folder = asked.mid(Looks::DIR.size()).section(QLatin1Char('/'), 0, 0);
        QVERIFY2(Looks::valid(folder), qPrintable(asked));
    }
}

void TestLooks::base_and_valid_data()
{
    QTest::addColumn<QString>("look");
    QTest::addColumn<QString>("base");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("dir");
    QTest::newRow("base look") << "knight" << "knight" << true << "knight";
    QTest::newRow("vip") << "knight_vip" << "knight" << true << "knight_vip";
    QTest::newRow("premium") << "pirate_premium" << "pirate" << true << "pirate_premium";
    // base() takes off one known tier and does not ask whether the rest is a look, so its answer
    // alone proves nothing about validity.
    QTest::newRow("one suffix removed") << "knight_vip_premium" << "knight_vip" << false << "explorer";
    QTest::newRow("default") << "explorer" << "explorer" << true << "explorer";
    // The default look has no tiers. Its variant therefore has a proper base and is still not
    // valid.
    QTest::newRow("default's variant") << "explorer_vip" << "explorer" << false << "explorer";
    QTest::newRow("unknown") << "robot" << "robot" << false << "explorer";
    QTest::newRow("unknown tier") << "knight_gold" << "knight_gold" << false << "explorer";
    QTest::newRow("empty") << "" << "" << false << "explorer";
    QTest::newRow("a path") << "../knight" << "../knight" << false << "explorer";
}

void TestLooks::base_and_valid()
{
    QFETCH(QString, look);
    QFETCH(QString, base);
    QFETCH(bool, valid);
    QFETCH(QString, dir);
    QCOMPARE(Looks::base(look), base);
    QCOMPARE(Looks::valid(look), valid);
    // An invalid name is never turned into a path; dir() gives the default folder instead.
    QCOMPARE(Looks::dir(look), Looks::DIR + dir + QLatin1Char('/'));
    QCOMPARE(Looks::has_folder(look), valid);
}

// Every folder the catalogue can give holds a sheet the actor can cut: the base looks and
// both tiers of each but the default.
void TestLooks::every_look_folder_plays()
{
    int folders = 0;
    for (const QString &look : Looks::ALL) {
        QStringList names{look};
        if (look != Looks::DEFAULT)
            for (const QString &tier : Looks::TIERS)
                names << look + QLatin1Char('_') + tier;
        for (const QString &name : names) {
            QVERIFY2(Looks::has_folder(name), qPrintable(name));
            const LookSheet s = Looks::load_sheet(Looks::dir(name));
            QVERIFY2(s.ok, qPrintable(name + ": " + s.error));
            // A fallback would carry the default's folder, so this makes sure each name plays from
            // its own.
            QCOMPARE(s.folder, Looks::dir(name));
            for (const QString &clip : SheetCheck::PLAYED_CLIPS)
                QVERIFY2(s.meta.value("clips").toObject().contains(clip), qPrintable(name + " " + clip));
            ++folders;
        }
    }
    // Twenty base looks, and two tiers for each of the 19 that are not the default: 58 folders.
    QCOMPARE(folders, 20 + 19 * 2);
    QCOMPARE(Looks::ALL.size(), 20);
}

void TestLooks::bad_sheet_falls_back_data()
{
    QTest::addColumn<QString>("file");   // the file the pack replaces in knight's folder ("" none)
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("folder"); // the folder asked for
    QTest::addColumn<QString>("problem");
    const QString knight = Looks::dir("knight");
    // Starts from knight's good description and changes one thing, so the error found can only
    // come from that change.
    auto meta_with = [](const std::function<void(QJsonObject &)> &change) {
        QJsonObject m = LivingRig::packaged_meta("knight");
        change(m);
        return QJsonDocument(m).toJson();
    };
    QTest::newRow("description missing") << "sheet.json" << QByteArray() << knight << "no sheet.json";
    QTest::newRow("not JSON") << "sheet.json" << QByteArray("{\"foot\": [48, ") << knight << "not JSON";
    QTest::newRow("an array") << "sheet.json" << QByteArray("[1, 2]") << knight << "not a JSON object";
    // toObject() returns a copy, so each changed level has to be written back into its parent. A
    // start of 50 with 9 cells reaches cell 58.
    QTest::newRow("clip past the grid") << "sheet.json" << meta_with([](QJsonObject &m) {
        QJsonObject clips = m["clips"].toObject();
        QJsonObject c = clips["wave"].toObject();
        c["start"] = 50;
        c["n"] = 9;
        clips["wave"] = c;
        m["clips"] = clips;
    }) << knight << "runs past the grid";
    QTest::newRow("cols 0") << "sheet.json" << meta_with([](QJsonObject &m) { m["cols"] = 0; }) << knight << "cols and rows";
    QTest::newRow("negative secs") << "sheet.json" << meta_with([](QJsonObject &m) {
        QJsonObject clips = m["clips"].toObject();
        QJsonObject c = clips["idle"].toObject();
        c["secs"] = -0.5;
        clips["idle"] = c;
        m["clips"] = clips;
    }) << knight << "secs that are not a positive number";
    QTest::newRow("no idle") << "sheet.json" << meta_with([](QJsonObject &m) {
        QJsonObject clips = m["clips"].toObject();
        clips.remove("idle");
        m["clips"] = clips;
    }) << knight << "clip idle is missing";
    QTest::newRow("foot outside") << "sheet.json" << meta_with([](QJsonObject &m) { m["foot"] = QJsonArray{48, 500}; })
                                  << knight << "foot lies outside";
    // "1x1" is a mark for the test body, which puts a real image of one pixel in its place. Empty
    // bytes, as in the next row, mean that the file is removed.
    QTest::newRow("sheet of one pixel") << "sheet.png" << QByteArray("1x1") << knight << "too small";
    QTest::newRow("mask missing") << "sheet_mask.png" << QByteArray() << knight << "no mask image";
    // Blanks alone are not JSON either, so the expected message shows that the size is checked
    // before the text is parsed.
    QTest::newRow("description too large") << "sheet.json" << QByteArray(SheetCheck::MAX_JSON_BYTES + 10, ' ') << knight
                                           << "larger than";
    // No file is replaced in these last rows: the folder name itself is what must be turned down.
    QTest::newRow("folder outside the looks") << "" << QByteArray() << "scenes/match/living/looks/../../../" << "not a look folder";
    QTest::newRow("folder of no look") << "" << QByteArray() << "/etc/" << "not a look folder";
}

// A bad sheet never reaches the actor: the default look stands in, a log line names the
// folder, and nothing outside the looks is read.
void TestLooks::bad_sheet_falls_back()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, folder);
    QFETCH(QString, problem);
    LivingRig::Pack pack;
    if (!file.isEmpty()) {
        const QString logical = Looks::dir("knight") + file;
        if (bytes == "1x1") {
            QImage img(1, 1, QImage::Format_ARGB32);
            img.fill(Qt::red);
            pack.put_image(logical, img);
        } else if (bytes.isEmpty()) {
            pack.remove(logical);
        } else {
            pack.put(logical, bytes);
        }
    }
    // Starts after the pack has been changed, so only the lines logged by the load are counted.
    LogCapture log;
    const LookSheet s = Looks::load_sheet(folder);
    // `ok` tells about the folder that was asked for. It stays false although the sheet handed
    // back is the default's and can be played.
    QVERIFY(!s.ok);
    QVERIFY2(s.error.contains(problem), qPrintable(s.error));
    QCOMPARE(s.folder, Looks::dir(Looks::DEFAULT));
    QVERIFY(s.has_clips());
    QCOMPARE(s.tex, Looks::dir(Looks::DEFAULT) + "sheet.png");
    const QStringList warnings = log.texts(QtWarningMsg);
    // Exactly one line is allowed, as the default folder is sound here and has nothing to report.
    // Only the first 40 characters of the folder need to appear in it.
    QVERIFY2(warnings.size() == 1 && warnings.first().contains(folder.left(40)) && warnings.first().startsWith("Looks:"),
             qPrintable(warnings.join('\n')));
    for (const QString &asked : pack.asked)
        QVERIFY2(asked.startsWith(Looks::DIR + "knight/") || asked.startsWith(Looks::DIR + "explorer/"), qPrintable(asked));
}

// With the default look broken too there is nothing to cut: an empty description (the
// actor then stands as a still piece) and a line for each folder.
void TestLooks::default_broken_gives_nothing_to_cut()
{
    LivingRig::Pack pack;
    pack.put(Looks::dir("knight") + "sheet.json", "not json");
    pack.put(Looks::dir("explorer") + "sheet.json", "not json");
    LogCapture log;
    const LookSheet s = Looks::load_sheet(Looks::dir("knight"));
    QVERIFY(!s.ok);
    QVERIFY(s.meta.isEmpty());
    QVERIFY(!s.has_clips());
    QCOMPARE(log.texts(QtWarningMsg).size(), 2);
    // The order matters: the folder asked for is reported first, then the default that was tried
    // in its place.
    QVERIFY(log.texts(QtWarningMsg).at(1).contains("explorer"));
}

void TestLooks::materials_carry_the_seat()
{
    for (const QString &seat : Looks::SEATS.keys()) {
        // The material returned belongs to the caller, which is why each one goes straight into a
        // unique_ptr.
        std::unique_ptr<LookMaterial> m(Looks::seat_material(seat));
        QCOMPARE(m->kind(), LookMaterial::Seat);
        QCOMPARE(m->shader(), QStringLiteral("scenes/match/living/seat"));
        // The figure and its stand take their colours from two tables, CLOAKS for the seat
        // material and SEATS for the stand. Mixing them up would still draw, only in the wrong
        // shade.
        QCOMPARE(m->team(), Looks::CLOAKS.value(seat));
        std::unique_ptr<LookMaterial> st(Looks::stand_material(seat));
        QCOMPARE(st->kind(), LookMaterial::Stand);
        QCOMPARE(st->team(), Looks::SEATS.value(seat));
    }
    // QColor ignores the alpha bits of a plain number like this one, so the colour is opaque.
    QCOMPARE(Looks::SEATS.value("red"), QColor(0xE5392F));
    QCOMPARE(Looks::CLOAKS.value("yellow"), QColor(0xE0A92F));
    // An unknown seat paints blue.
    std::unique_ptr<LookMaterial> odd(Looks::seat_material("purple"));
    QCOMPARE(odd->team(), Looks::CLOAKS.value("blue"));

    // The look's calibration reaches the material unchanged.
    const LookSheet s = Looks::load_sheet(Looks::dir("witch_premium"));
    std::unique_ptr<LookMaterial> m(Looks::seat_material("green"));
    // Read before tinting, so that the last checks can show the serial has grown and the change
    // can be noticed.
    const quint64 before = m->serial();
    Looks::tint(m.get(), s);
    const QJsonObject t = s.meta.value("tint").toObject();
    QCOMPARE(m->mask_tex(), Looks::dir("witch_premium") + "sheet_mask.png");
    QCOMPARE(m->grey(), t.value("grey").toDouble());
    QCOMPARE(m->mask_max(), t.value("mask_max").toDouble());
    QCOMPARE(m->lin(), QVector3D(1, 1, 1));
    // The material keeps the quad in floats, so the JSON double is narrowed first; compared as a
    // double it could differ in the last digits.
    QCOMPARE(m->quad().x(), float(t.value("quad").toArray().at(0).toDouble()));
    QVERIFY(m->serial() > before);
    // A missing key would read as 0 and could match a material left at 0. The range proves that a
    // real value was compared.
    QVERIFY(t.value("grey").toDouble() > 0.3 && t.value("grey").toDouble() < 0.9);
}

// Runs without a GUI application, which is enough because images and materials are only built and
// compared here, not drawn.
QTEST_GUILESS_MAIN(TestLooks)
#include "test_looks.moc"
