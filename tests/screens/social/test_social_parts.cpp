/*
 * Checks two parts used by other screens: the league roadmap panel, opened over the home screen,
 * and the pulsing placeholder rows of the leaderboard. One guest signs in for the whole run, and
 * the cases write cup counts straight into that player's state before they open the panel. What
 * the panel should show is worked out from the league configuration the service delivered, so the
 * checks follow its ranges and hold no fixed cup numbers. After every case the panel is taken
 * away, so that panel() finds the next one.
 */
#include "core/backend/league_service.h"
#include "core/services/player_state.h"
#include "screens/home/league_roadmap_panel.h"
#include "screens/home/league_step_row.h"
#include "screens/leaderboard_skeleton.h"
#include "shared/ui/b_currency_pill.h"
#include "shared/ui/ui_tree.h"
#include "social_fixture.h"

#include <QtTest>

// The league roadmap's model at three places, and the placeholder rows' pulse.
class TestSocialParts : public QObject
{
    Q_OBJECT

    std::unique_ptr<ScreenFixture> fx;

    // The services belong to the fixture's game manager; they are looked up on each call and not
    // kept here.
    LeagueService *league() const { return fx->gm->League; }
    LeagueRoadmapPanel *panel() const { return qobject_cast<LeagueRoadmapPanel *>(fx->item(QStringLiteral("LeagueRoadmapPanel"))); }
    // A step's cup range in the loaded configuration of the game.
    QJsonObject range_of(const QString &game, int index) const
    {
        return LeagueRoadmapPanel::steps_of(league()->get_config(game)).value(index).value("SubDef").toObject().value("CupRange").toObject();
    }
    void open_roadmap(const QString &game)
    {
        LeagueRoadmapPanel::open_for(fx->screen(), game);
        fx->frames(20);
        QVERIFY(panel());
    }

private slots:
    void initTestCase()
    {
        fx = std::make_unique<ScreenFixture>();
        QVERIFY(!fx->sign_in_as_guest().isEmpty());
        // Both are needed before a case can run: the league configuration gives the expected
        // ranges, and the player's data must be in first, or its arrival could overwrite the cups
        // a case has set.
        QVERIFY(fx->until([&] { return league()->is_loaded() && fx->gm->PlayerState->has_loaded; }, 30.0));
        QVERIFY(fx->until_at_rest());
        fx->open(routes::HOME);
    }
    void cleanup()
    {
        // Runs after a failed case too, so a panel left open there does not get in the way of the
        // next one.
        if (LeagueRoadmapPanel *p = panel())
            UiTree::remove_item(p);
        fx->frames(2);
    }
    void cleanupTestCase() { fx.reset(); }

    void the_roadmap_at_the_first_a_middle_and_the_highest_step_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("shot");
        QTest::newRow("first") << 0 << "roadmap_first.png";
        QTest::newRow("middle") << 4 << "roadmap_middle.png";
        // -1 stands for the last step, whose index depends on how many steps the configuration
        // has.
        QTest::newRow("highest") << -1 << "roadmap_highest.png";
    }
    void the_roadmap_at_the_first_a_middle_and_the_highest_step()
    {
        QFETCH(int, step);
        QFETCH(QString, shot);
        const QVector<QJsonObject> steps = LeagueRoadmapPanel::steps_of(league()->get_config("backgammon"));
        // At least 5 steps are needed for index 4, the middle place, to exist.
        QVERIFY(steps.size() >= 5 && steps.size() <= 9);
        const int at = step < 0 ? int(steps.size()) - 1 : step;
        const QJsonObject range = range_of("backgammon", at);
        // One cup above the lower bound puts the player inside the step and not on its edge: a
        // step that starts at 300 is tested with 301.
        const qint64 cups = range.value("Min").toInteger() + 1;
        fx->gm->PlayerState->stats_get_or_create("backgammon").Cups.CurrentCups = cups;
        open_roadmap("backgammon");
        LeagueRoadmapPanel *p = panel();
        QCOMPARE(p->current_index(), at);
        PooledRecordModel *m = p->steps_model();
        QCOMPARE(m->count(), int(steps.size()));
        // Steps already passed have state 0, the current one 1 and those ahead 2. With the current
        // step at index 4, rows 0 to 3 are 0, row 4 is 1 and the rest are 2.
        for (int i = 0; i < m->count(); ++i)
            QCOMPARE(m->record(i).value("state").toInt(), i < at ? 0 : i == at ? 1 : 2);
        // A null upper bound marks the open top step. There is no next goal, so the bar's maximum
        // is kept one above the cups: from a lower bound of 1000 the player has 1001 and the bar
        // ends at 1002.
        if (range.value("Max").isNull()) {
            QCOMPARE(p->header_cups_text(), BCurrencyPill::format_amount(cups));
            QCOMPARE(p->next_goal_text(), QStringLiteral("بالاترین سطح لیگ"));
            QCOMPARE(p->progress_max(), double(std::max(cups + 1, range.value("Min").toInteger() + 1)));
        } else {
            QCOMPARE(p->header_cups_text(), QStringLiteral("%1 / %2").arg(BCurrencyPill::format_amount(cups),
                                                                         BCurrencyPill::format_amount(range.value("Max").toInteger())));
            // This branch relies on a step after the current one. The goal is the distance to that
            // step's lower bound, held at zero or more: with 301 cups and a next step from 600 it
            // is 299.
            const QJsonObject next = range_of("backgammon", at + 1);
            const QJsonObject next_step = steps[at + 1];
            QCOMPARE(p->next_goal_text(),
                     QStringLiteral("%1 جام تا %2")
                         .arg(BCurrencyPill::format_amount(std::max<qint64>(0, next.value("Min").toInteger() - cups)),
                              LeagueRoadmapPanel::persian_full_name(next_step.value("Tier").toInt(), next_step.value("Sub").toInt())));
        }
        QVERIFY(p->progress_visible());
        // The bar holds the cup count itself, not the part of it gained within the step.
        QCOMPARE(p->progress_value(), double(cups));
        // The current row is in view: 40 px below the list's top, or as far as the list scrolls.
        fx->settle();
        fx->shot(shot);
        QQuickItem *scroll = fx->item_in(p, QStringLiteral("ScrollContainer"));
        QVERIFY(scroll);
        // The rows are taken in the order of the column's children, which has to match the order
        // of the steps for rows[at] to be the current one.
        QList<LeagueStepRow *> rows;
        for (QQuickItem *c : fx->item_in(p, QStringLiteral("RowsVBox"))->childItems())
            if (auto *r = qobject_cast<LeagueStepRow *>(c))
                rows << r;
        QCOMPARE(rows.size(), int(steps.size()));
        const QRectF view = scroll->mapRectToScene(QRectF(0, 0, scroll->width(), scroll->height())).adjusted(-0.5, -0.5, 0.5, 0.5);
        const QRectF row = rows[at]->mapRectToScene(QRectF(0, 0, rows[at]->width(), rows[at]->height()));
        QVERIFY2(view.contains(row), qPrintable(QStringLiteral("row %1 at y %2..%3 outside the list %4..%5")
                                                    .arg(at).arg(row.top()).arg(row.bottom()).arg(view.top()).arg(view.bottom())));
        const double max_scroll = scroll->property("contentHeight").toDouble() - scroll->height();
        // With a margin of 40, a row at 300 asks for an offset of 260; if the list can scroll by
        // 200 at most, 200 is expected, and for a row at 20 it is 0.
        QCOMPARE(scroll->property("contentY").toDouble(), std::clamp(rows[at]->y() - LeagueRoadmapPanel::SCROLL_MARGIN, 0.0, max_scroll));
        fx->shot(shot);
    }

    // The cups are stored under one spelling and the panel is opened with another. Step 1 can be
    // current only if both lead to the same game, since an unknown id would not find these cups.
    void snakes_and_ladders_counts_its_cups_under_any_spelling_of_its_id()
    {
        const QJsonObject range = range_of("snakeLadder", 1);
        const qint64 cups = range.value("Min").toInteger() + 2;
        fx->gm->PlayerState->stats_get_or_create("snakeLadder").Cups.CurrentCups = cups;
        open_roadmap("SnakesAndLadders");
        QCOMPARE(panel()->title(), QStringLiteral("مسیر لیگ · مار و پله"));
        QCOMPARE(panel()->current_index(), 1);
        QVERIFY(panel()->header_cups_text().startsWith(BCurrencyPill::format_amount(cups)));
    }

    // Steps time by hand and compares each row's opacity with that of row 0 in the same cycle, so
    // a stagger that drifts over the cycles shows up as a growing difference.
    void placeholders_keep_their_stagger_over_ten_seconds()
    {
        auto *container = new QQuickItem(fx->screen());
        container->setParentItem(fx->screen());
        container->setWidth(400);
        LeaderboardSkeleton::populate(container, 4, 100);
        const auto rows = container->childItems();
        QCOMPARE(rows.size(), 4);
        for (QQuickItem *r : rows)
            QCOMPARE(r->opacity(), LeaderboardSkeleton::LOW);
        // A press falls through the rows.
        QCOMPARE(rows.first()->acceptedMouseButtons(), Qt::NoButton);
        // Row i runs 0.15 s × i behind row 0: sample each one when it has just reached
        // the moment row 0 had at 1.0 s, over ten seconds of stepped time.
        const double period = 2 * LeaderboardSkeleton::HALF_SEC;
        QList<double> first_at;
        double t = 0;
        for (int cycle = 0; cycle < 7; ++cycle) {
            // In cycle 0 row 0 is read at 0.5 s and the others at 0.65, 0.80 and 0.95 s; each
            // further cycle adds one period to these times.
            const double target = cycle * period + 0.5;
            for (int i = 0; i < 4; ++i) {
                const double when = target + LeaderboardSkeleton::STAGGER_SEC * i;
                if (when - t > 0)
                    fx->step(when - t);
                t = when;
                const double o = rows[i]->opacity();
                if (i == 0)
                    first_at << o;
                else
                    QVERIFY2(qAbs(o - first_at.last()) < 0.06, qPrintable(QStringLiteral("row %1 at %2 s: %3 vs %4").arg(i).arg(t).arg(o).arg(first_at.last())));
            }
        }
        // Ties the seven cycles to the constants: with a shorter pulse the loop would cover less
        // than ten seconds and this check would fail.
        QVERIFY(t >= 10.0);
        // Populating again leaves only the new rows; none leaves it empty.
        LeaderboardSkeleton::populate(container, 2, 50);
        fx->frames(2);
        // Rows on their way out can still be children of the container, so those marked as being
        // removed are not counted.
        int alive = 0;
        for (QQuickItem *r : container->childItems())
            alive += !UiTree::is_removing(r);
        QCOMPARE(alive, 2);
        LeaderboardSkeleton::populate(container, 0, 50);
        fx->frames(2);
        alive = 0;
        for (QQuickItem *r : container->childItems())
            alive += !UiTree::is_removing(r);
        QCOMPARE(alive, 0);
        // Its parent is the home screen, which stays for the other cases, so the container is
        // deleted here.
        delete container;
    }
};

QTEST_MAIN(TestSocialParts)
#include "test_social_parts.moc"
