/*
 * Checks the rules popup and the Ludo power hint bar through the text they show. The popup is
 * opened on a scene holding the bar, while key normalising and the Ludo rules text are tested as
 * static functions with no popup open. A game key is normalised to one of three names or to an
 * empty string, and that result decides the title, the rules and whether tabs appear. The expected
 * strings are the Persian texts shown to players, so a change of wording in the popup has to be
 * made here as well.
 */
#include "match/ludo_power_catalog.h"
#include "match/overlays/ludo_power_hint_bar.h"
#include "match/overlays/rules_popup.h"
#include "shared/ui/ui_parts.h"
#include "support/task_runner.h"
#include "support/test_loop.h"
#include "support/window_fixture.h"

#include <QSignalSpy>
#include <QTest>

namespace {

const char *SCENE = R"(
import QtQuick
import Torva.Match.Overlays
Item {
    width: 720; height: 1280
    LudoPowerHintBar { objectName: "Bar" }
}
)";

// Moves time by exactly one tick, enough for a newly made item to settle before it is read.
void frame() { TestLoop::step(TaskRunner::FRAME, TaskRunner::FRAME); }

} // namespace

class TestRulesAndHintBar : public QObject
{
    Q_OBJECT
    std::unique_ptr<WindowFixture> fx;
    // Owned by the fixture, and replaced in init() for each test.
    QQuickItem *scene = nullptr;

private slots:
    void initTestCase() { TestLoop::init_test_env(); }
    void init()
    {
        fx = std::make_unique<WindowFixture>();
        scene = fx->make(SCENE, fx->host);
        QVERIFY(scene);
        frame();
    }
    void cleanup() { fx.reset(); }

    void game_keys_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("game");
        // Blanks around the key and its case are ignored: " Ludo " becomes "ludo".
        QTest::newRow("ludo") << " Ludo " << "ludo";
        QTest::newRow("SNL") << "SNL" << "snakeLadder";
        // The short and the dashed spelling both lead to the one key "snakeLadder".
        QTest::newRow("dashes") << "snakes-and-ladders" << "snakeLadder";
        QTest::newRow("backgammon") << "backgammon" << "backgammon";
        // An unknown game gives an empty string, not the key it was asked for.
        QTest::newRow("unknown") << "chess" << "";
    }
    void game_keys()
    {
        QFETCH(QString, key);
        QFETCH(QString, game);
        QCOMPARE(RulesPopup::normalize_game_key(key), game);
    }

    void open_twice_reuses_the_popup()
    {
        RulesPopup *first = RulesPopup::open(scene, "backgammon");
        QVERIFY(first);
        frame();
        QVERIFY(!first->tabs_shown());
        QCOMPARE(first->title_text(), QStringLiteral("قوانین تخته نرد"));
        QVERIFY(first->rules_plain_text().contains(QStringLiteral("مهرهٔ زده‌شده")));
        // Opening on the same scene again must hand back the popup already there and switch its
        // content, here from backgammon without tabs to a game with them.
        RulesPopup *second = RulesPopup::open(scene, "SNL");
        QCOMPARE(second, first);
        QCOMPARE(first->current_game_key(), QStringLiteral("snakeLadder"));
        QVERIFY(first->tabs_shown());
        QVERIFY(first->rules_plain_text().contains(QStringLiteral("۱۰۰")));
        QQuickItem *grid = UiParts::find_item(first, "PowersGrid");
        QVERIFY(grid && !grid->childItems().isEmpty());
        // The spy starts after both opens. Back and close() together must give one signal, so that
        // a listener does not run twice for one closing.
        QSignalSpy closed(first, &RulesPopup::closed);
        QVERIFY(first->handle_back());
        first->close();
        QCOMPARE(closed.count(), 1);
    }

    // The popup still opens for a key it does not know, with the general title, no rules and no
    // tabs.
    void an_unknown_game()
    {
        RulesPopup *p = RulesPopup::open(scene, "chess");
        frame();
        QCOMPARE(p->title_text(), QStringLiteral("قوانین بازی"));
        QCOMPARE(p->rules_text(), QString());
        QVERIFY(!p->tabs_shown());
    }

    // Each row names a phrase the text must have and one it must lack, so that a rule which is
    // known cannot appear beside the notice that it will be announced.
    void ludo_live_values_data()
    {
        QTest::addColumn<QVariantMap>("live");
        QTest::addColumn<QString>("has");
        QTest::addColumn<QString>("lacks");
        QTest::newRow("two beads") << QVariantMap{{"BeadsToWin", 2}, {"EntryRule", 1}} << "رساندن ۲ مهره" << "اعلام می‌شود";
        QTest::newRow("six only") << QVariantMap{{"EntryRule", 1}} << "فقط با عدد ۶" << "مگر این‌که";
        // 7 is no known entry rule. It reads like the free start, with its "unless" clause, and
        // does not count as missing.
        QTest::newRow("unknown rule is free start") << QVariantMap{{"EntryRule", 7}} << "مگر این‌که" << "قانون ورود مهره در شروع";
        // With no live values at all the text says that the entry rule will be announced, and
        // leaves out the line on how many beads to bring home.
        QTest::newRow("no record") << QVariantMap{} << "قانون ورود مهره در شروع بازی اعلام" << "رساندن";
    }
    void ludo_live_values()
    {
        QFETCH(QVariantMap, live);
        QFETCH(QString, has);
        QFETCH(QString, lacks);
        const QString text = RulesPopup::rules_bbcode("ludo", live);
        // Prints the whole text on failure, since the phrase alone would not show what was built
        // instead.
        QVERIFY2(text.contains(has), qPrintable(text));
        QVERIFY(!text.contains(lacks));
        // Checked in every row, because the goal heading does not depend on the live values.
        // Despite the function's name the markup is made of font tags.
        QVERIFY(text.contains(QStringLiteral("<font color=\"#ffd68c\">هدف بازی</font>")));
    }

    void hint_bar_texts()
    {
        auto *bar = scene->findChild<LudoPowerHintBar *>("Bar");
        QVERIFY(bar && !bar->isVisible());
        bar->show_power(1, QVariant());
        QVERIFY(bar->isVisible());
        // The catalog entry is a list: name at 0, description at 1. Comparing with the catalog
        // keeps this test valid when its wording changes.
        QCOMPARE(bar->name_text(), LudoPowerCatalog::strings_for(1).value(0));
        QCOMPARE(bar->description_text(), LudoPowerCatalog::strings_for(1).value(1));
        // A third argument replaces the catalog's description for this one call.
        bar->show_power(1, QVariant(), "یک مهره را انتخاب کن");
        QCOMPARE(bar->description_text(), QStringLiteral("یک مهره را انتخاب کن"));
        // An id such as 999 leaves the name empty, and the name of the power shown before must not
        // stay.
        bar->show_power(999, QVariant());
        QCOMPARE(bar->name_text(), QString());
        QSignalSpy cancel(bar, &LudoPowerHintBar::cancel_pressed);
        fx->click(UiParts::find_item(bar, "HintCancel"));
        QCOMPARE(cancel.count(), 1);
        // Cancel only reports the press. The bar stays up, so hiding it is left to whoever
        // listens.
        QVERIFY(bar->isVisible());
    }
};

QTEST_MAIN(TestRulesAndHintBar)
#include "test_rules_and_hint_bar.moc"
