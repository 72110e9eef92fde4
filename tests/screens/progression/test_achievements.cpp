/*
 * Covers achievements from parsed definitions up to taps in the window. The table tests feed JSON
 * straight to the definition, level and stage code and need no screen. The screen tests write
 * statistics and claims into the service's store, open the screen through open_loaded() and then
 * wait for the client to catch up. The toast tests drive the DialogManager singleton, stepping the
 * clock to move its queue. One fixture and one account serve the whole run: init() resets the
 * fixture before each test, so a sign-in must be repeated in every test that needs one, and before
 * its screen is opened.
 */
#include "core/network/message_type.h"
#include "core/network/network_client.h"
#include "game_server/game_server.h"
#include "shared/ui/callable.h"
#include "core/services/achievement_net_service.h"
#include "core/services/player_state.h"
#include "screens/progression/achievement_def.h"
#include "screens/progression/achievement_item.h"
#include "screens/progression/achievement_roadmap.h"
#include "screens/progression/achievement_toast.h"
#include "screens/progression/achievements_screen.h"
#include "progression_rig.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

namespace {

// Levels at 10, 50 and 200 with one, two and three rewards.
QJsonObject three_levels(qint64 progress)
{
    // The only %1 in the text is the progress. Reward types are written in mixed case on purpose
    // of the input, "Coins" beside "coins", and the number of rewards equals the level, so a
    // reward count also tells which level was picked.
    return QJsonDocument::fromJson(QStringLiteral(R"({"id":"a","farsiTitle":"t","category":"general","progress":%1,
      "levels":[{"level":1,"requiredValue":10,"rewards":[{"type":"Coins","amount":500}]},
                {"level":2,"requiredValue":50,"rewards":[{"type":"gems","amount":20},{"type":"XP","amount":5}]},
                {"level":3,"requiredValue":200,"rewards":[{"type":"coins","amount":1},{"type":"gems","amount":2},{"type":"chest","amount":3}]}]})")
                                       .arg(progress)
                                       .toUtf8())
        .object();
}

} // namespace

// The achievements screen in the app's window against the local service, its row model
// and level in view as tables, and the achievement toast through the dialog manager.
class TestAchievements : public QObject
{
    Q_OBJECT
    std::unique_ptr<ScreenFixture> fx;
    // The account's id, the key for every write to the store. The player is added once, so the
    // tests rely on the account outliving fx->reset().
    QString sara;

    AchievementsScreen *open_screen() { return progression_rig::open_loaded<AchievementsScreen>(*fx, routes::ACHIEVEMENTS); }
    void sign_in_online() { QVERIFY(progression_rig::sign_in_online(*fx)); }

private slots:
    void initTestCase()
    {
        fx = std::make_unique<ScreenFixture>();
        sara = progression_rig::add_player(*fx);
        QVERIFY(!sara.isEmpty());
    }
    void cleanupTestCase() { fx.reset(); }
    // Qt Test calls this before every test function and again before every data row.
    void init() { fx->reset(); }

    void level_in_view_data()
    {
        QTest::addColumn<qint64>("progress");
        QTest::addColumn<int>("pending");
        QTest::addColumn<int>("badge");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("fill");
        QTest::addColumn<int>("rewards");
        // The progress of 3 is short of the first requirement, 10, so the level in view is 1 and
        // the label counts towards it.
        QTest::newRow("none reached") << qint64(3) << 0 << 1 << "3/10" << int(AchievementLevelView::SceneFill) << 1;
        // Meeting a requirement exactly counts as reaching it: at 50 level 2 is done and the view
        // moves on to level 3, "50/200".
        QTest::newRow("at a requirement") << qint64(50) << 0 << 3 << "50/200" << int(AchievementLevelView::SceneFill) << 3;
        QTest::newRow("between") << qint64(57) << 0 << 3 << "57/200" << int(AchievementLevelView::SceneFill) << 3;
        // Past the last requirement there is no next level, so level 3 stays in view and the label
        // caps 250 at 200.
        QTest::newRow("all, above the target") << qint64(250) << 0 << 3 << "200/200" << int(AchievementLevelView::DoneFill) << 3;
        // A pending level takes precedence over progress. Although 250 has passed all three
        // levels, level 2 is shown as full, "50/50", with its own two rewards.
        QTest::newRow("pending 2") << qint64(250) << 2 << 2 << "50/50" << int(AchievementLevelView::ReadyFill) << 2;
        // No level 9 is defined. The view is expected to use level 2, the current one at 60, and
        // still to show it as ready.
        QTest::newRow("pending unknown") << qint64(60) << 9 << 2 << "50/50" << int(AchievementLevelView::ReadyFill) << 2;
    }
    void level_in_view()
    {
        QFETCH(qint64, progress);
        QFETCH(int, pending);
        const _AchDef def = _AchDef::from_json(three_levels(progress));
        // A pending of 0 means that no level waits to be claimed.
        const auto v = AchievementLevelView::of(def, def.Progress, def.current_level(), pending);
        QTEST(v.level, "badge");
        QTEST(v.label, "label");
        QTEST(int(v.fill), "fill");
        QTEST(int(v.rewards.size()), "rewards");
    }

    void bad_definitions_are_skipped()
    {
        // Duplicate ids, a level of -1, repeated level numbers, levels out of order.
        const QJsonArray defs = QJsonDocument::fromJson(R"([
            {"id":"x","levels":[{"level":2,"requiredValue":5},{"level":-1,"requiredValue":1},{"level":1,"requiredValue":2},{"level":2,"requiredValue":9}]},
            {"id":"x","category":"ludo"}, 7, {"category":"ludo"}, {"id":"y","category":"ludo"}])").array();
        const QList<_AchDef> list = _AchDef::list_from_json(defs);
        // Five entries leave two: the second "x", the bare number 7 and the object without an id
        // are dropped.
        QCOMPARE(list.size(), 2);
        // The first "x" names no category and gets "general"; a value of "ludo" here would mean
        // that the duplicate had replaced it.
        QCOMPARE(list[0].Category, QStringLiteral("general"));
        QCOMPARE(list[0].Levels.size(), 2);
        QCOMPARE(list[0].Levels[0].Level, 1);
        // Sorted, the levels are 1 and 2, and the first entry for level 2 wins: its requirement is
        // 5, not the 9 of the later one.
        QCOMPARE(list[0].Levels[1].RequiredValue, 5);
        // Reward types match whatever their case, and a type without an icon of its own, such as
        // "chest", falls back to the coins icon.
        QCOMPARE(achievement_icons::for_reward("GEMS"), QStringLiteral("assets/ui/b/icons/icon_gems.png"));
        QCOMPARE(achievement_icons::for_reward("chest"), QStringLiteral("assets/ui/b/icons/icon_coins.png"));
    }

    void tabs_and_order()
    {
        QList<_AchDef> defs;
        for (const auto &[id, cat] : QList<QPair<QString, QString>>{{"l2", "ludo"}, {"g", "general"}, {"l1", "ludo"}, {"b", "backgammon"}}) {
            _AchDef d;
            d.Id = id;
            d.Category = cat;
            defs.append(d);
        }
        // "all" leads, then each category once, in the order in which the definitions first
        // mention it: l2 brings ludo to the front.
        QCOMPARE(AchievementsScreen::tab_keys(defs), (QStringList{"all", "ludo", "general", "backgammon"}));
        QCOMPARE(AchievementsScreen::category_label("ludo"), QStringLiteral("منچ"));
        // A category without a label is shown by its key.
        QCOMPARE(AchievementsScreen::category_label("chess"), QStringLiteral("chess"));
        QStringList ids;
        for (const _AchDef &d : AchievementsScreen::listed(defs, "all"))
            ids << d.Id;
        // The list does not keep the order received: l2 was given first and comes last.
        QCOMPARE(ids, (QStringList{"b", "g", "l1", "l2"}));
        QCOMPARE(AchievementsScreen::listed(defs, "ludo").size(), 2);
    }

    void samples_when_signed_out()
    {
        AchievementsScreen *s = open_screen();
        QVERIFY(s);
        QCOMPARE(s->rows()->rowCount(), 2);
        // Signed out, the screen fills itself with two sample rows and must not ask the service at
        // all.
        QCOMPARE(fx->requests_to("GET", "/me/achievements"), 0);
        auto *row = qobject_cast<AchievementItem *>(fx->item(QStringLiteral("Row_sample_wins")));
        QVERIFY(row);
        QCOMPARE(row->progress_text(), QStringLiteral("100/100"));
        QCOMPARE(row->fill_style(), QStringLiteral("b_xp_fill_done"));
        QCOMPARE(row->reward_count(), 2);
        // Two rewards rotate every 2 s.
        QCOMPARE(row->reward_index(), 0);
        // The extra 0.1 s puts the clock just past the switch, at 2.1 s. The next full period ends
        // at 4.1 s, where the index wraps from 1 to 0.
        fx->step(AchievementItem::ROTATION_SEC + 0.1);
        QCOMPARE(row->reward_index(), 1);
        fx->step(AchievementItem::ROTATION_SEC);
        QCOMPARE(row->reward_index(), 0);
    }

    // The earned toast of the game manager leads to the achievements screen when tapped.
    void earned_toast_tap_opens_the_screen()
    {
        AchievementClaim claim;
        claim.AchievementId = QStringLiteral("games_played");
        claim.Level = 1;
        // Emitting the service's own signal stands in for a message from the server, so this test
        // needs no sign-in. The claim carries an id but no title, and the toast is expected to
        // show the id.
        emit fx->gm->AchievementService->achievement_earned(claim);
        fx->frames(2);
        auto *toast = qobject_cast<AchievementToast *>(fx->item(QStringLiteral("AchievementToast")));
        QVERIFY(toast);
        QCOMPARE(toast->title(), QStringLiteral("games_played"));
        fx->step(0.4);
        fx->click(toast);
        QVERIFY(fx->until([&] { return fx->screen_is("AchievementsScreen"); }));
        fx->step(0.5);
        QVERIFY(!DialogManager::Instance()->achievement_showing());
    }

    // Offline, the pending-claims refresh answers inside the call: the list is still built.
    void offline_list_is_built()
    {
        QVERIFY(!fx->sign_in(progression_rig::EMAIL, progression_rig::PASSWORD).isEmpty());
        fx->gm->Network->disconnect_from_server();
        fx->frames(2);
        AchievementsScreen *s = open_screen();
        QVERIFY(s);
        // open_loaded() returns the screen even when its wait of 20 s runs out, so the end of the
        // load has to be checked here.
        QVERIFY(s->loaded());
        QVERIFY(s->rows()->rowCount() > 0);
        QCOMPARE(s->tabs().first().toMap().value("label").toString(), QStringLiteral("همه"));
        fx->shot(QStringLiteral("achievements_all.png"));
    }

    void claim_moves_the_row_and_raises_the_balance()
    {
        sign_in_online();
        fx->store().set_stat(sara, QStringLiteral("games_played"), 1);
        QVERIFY(fx->store().add_claim(sara, QStringLiteral("games_played"), 1, 1000));
        AchievementsScreen *s = open_screen();
        QVERIFY(s);
        QVERIFY(fx->until([&] { return s->pending_count() >= 1; }));
        QVERIFY(fx->item(QStringLiteral("PendingPill"))->isVisible());
        auto *row = qobject_cast<AchievementItem *>(fx->item(QStringLiteral("Row_games_played")));
        QVERIFY(row);
        QCOMPARE(row->badge_level(), 1);
        QVERIFY(row->claim_visible());
        QVERIFY(fx->until([&] { return fx->gm->PlayerState->has_loaded; }));
        // Both totals are read before the claim, because the account is shared and earlier tests
        // may have changed them. The checks below compare with the difference, 200 coins and 20
        // experience points.
        const double coins = fx->gm->PlayerState->balance.value("Coins").toDouble();
        const qint64 xp_total = fx->gm->PlayerState->experience.value("totalXPEarned").toInteger();
        // Held by the server until the picture of the claim in flight is taken.
        fx->service->game_server()->held_types.insert(int(MessageType::CLAIM_ACHIEVEMENT_REWARD));
        fx->click(fx->item_in(row, QStringLiteral("ClaimButton")));
        // Checked straight after the click: the row must mark the claim as in flight without
        // waiting for an answer.
        QVERIFY(row->claim_in_flight());
        fx->shot(QStringLiteral("achievements_claim_in_flight.png"));
        fx->service->game_server()->held_types.clear();
        // The hold is lifted first, so later claims pass. A count of 1 shows that the tap had sent
        // a single claim.
        QCOMPARE(fx->service->game_server()->release_held(), 1);
        QVERIFY(fx->until([&] { return !row->claim_in_flight(); }));
        QVERIFY(fx->until([&] { return fx->gm->PlayerState->balance.value("Coins").toDouble() == coins + 200; }));
        // With level 1 claimed, the row turns to level 2, whose requirement of 10 appears in the
        // label "1/10".
        QVERIFY(fx->until([&] { return row->badge_level() == 2 && !row->claim_visible(); }));
        QCOMPARE(row->progress_text(), QStringLiteral("1/10"));
        QVERIFY(fx->until([&] { return fx->gm->PlayerState->experience.value("totalXPEarned").toInteger() == xp_total + 20; }));
        fx->step(1.0);
        fx->shot(QStringLiteral("achievements_after_claim.png"));
    }

    void unanswered_claim_frees_the_button_after_the_deadline()
    {
        sign_in_online();
        fx->store().set_stat(sara, QStringLiteral("games_won"), 1);
        QVERIFY(fx->store().add_claim(sara, QStringLiteral("games_won"), 1, 1000));
        AchievementsScreen *s = open_screen();
        QVERIFY(s);
        auto *row = qobject_cast<AchievementItem *>(fx->item(QStringLiteral("Row_games_won")));
        QVERIFY(row);
        QVERIFY(fx->until([&] { return row->claim_visible(); }));
        fx->service->game_server()->held_types.insert(int(MessageType::CLAIM_ACHIEVEMENT_REWARD));
        fx->click(fx->item_in(row, QStringLiteral("ClaimButton")));
        QVERIFY(row->claim_in_flight());
        // This stops 1 s short of the deadline, where the claim must still be in flight; the next
        // step of 1.5 s ends half a second past it.
        fx->step(AchievementItem::CLAIM_DEADLINE_SEC - 1.0);
        QVERIFY(row->claim_in_flight());
        fx->step(1.5);
        QVERIFY(!row->claim_in_flight());
        // The claim was never answered, so the level is still pending and the button comes back
        // for another try.
        QVERIFY(row->claim_visible());
        fx->service->game_server()->held_types.clear();
        // The unanswered claim is still queued on the server, which the next tests share, so the
        // hold and the queue are both emptied here.
        fx->service->game_server()->release_held();
    }

    void pill_reveals_only_rows_of_the_tab()
    {
        sign_in_online();
        // Level 2 of games_played asks for 10, so the statistic and the claim below agree.
        fx->store().set_stat(sara, QStringLiteral("games_played"), 10);
        fx->store().add_claim(sara, QStringLiteral("games_played"), 2, 1000);
        AchievementsScreen *s = open_screen();
        QVERIFY(s);
        QVERIFY(fx->until([&] { return s->pending_count() >= 1; }));
        QSignalSpy reveal(s, &AchievementsScreen::reveal_row);
        // In the first tab, the pending row is listed, so the press asks the view once to reveal
        // it.
        s->press_pill();
        QCOMPARE(reveal.count(), 1);
        // Another tab: the first pending achievement is not listed there.
        for (const QVariant &t : s->tabs())
            if (t.toMap().value("key") != "all" && t.toMap().value("key") != "general") {
                s->select_tab(t.toMap().value("key").toString());
                break;
            }
        fx->frames(2);
        fx->shot(QStringLiteral("achievements_other_tab.png"));
        s->press_pill();
        // The count stays at 1: pressing the pill in a tab that lacks the pending row emits
        // nothing.
        QCOMPARE(reveal.count(), 1);
    }

    void roadmap_stages_data()
    {
        using S = AchievementStageRow;
        QTest::addColumn<qint64>("progress");
        QTest::addColumn<QList<int>>("pending");
        QTest::addColumn<QList<int>>("claimed");
        QTest::addColumn<QList<int>>("states");
        QTest::addColumn<QString>("locked_threshold");
        // A locked stage shows 0 and not the real progress of 3, hence "0 / 200". In the other
        // rows an empty threshold means that there is none to check.
        QTest::newRow("level 0") << qint64(3) << QList<int>{} << QList<int>{} << QList<int>{S::CURRENT, S::LOCKED, S::LOCKED} << "0 / 200";
        QTest::newRow("level 2, claimed") << qint64(60) << QList<int>{} << QList<int>{1, 2} << QList<int>{S::CLAIMED, S::CLAIMED, S::CURRENT} << "";
        QTest::newRow("level 2, 2 pending") << qint64(50) << QList<int>{2} << QList<int>{1} << QList<int>{S::CLAIMED, S::CLAIM_READY, S::CURRENT} << "";
        // At 60 the requirement of level 2 is met, yet it is neither pending nor claimed. It must
        // stay CURRENT and not pass for claimed, so two stages are CURRENT at once.
        QTest::newRow("level 2, not yet earned") << qint64(60) << QList<int>{} << QList<int>{1} << QList<int>{S::CLAIMED, S::CURRENT, S::CURRENT} << "";
        // 12500 is far past the last requirement, so no stage is CURRENT or LOCKED; the top one
        // waits for its claim.
        QTest::newRow("top, 3 pending") << qint64(12500) << QList<int>{3} << QList<int>{1, 2} << QList<int>{S::CLAIMED, S::CLAIMED, S::CLAIM_READY} << "";
    }
    void roadmap_stages()
    {
        QFETCH(qint64, progress);
        QFETCH(QList<int>, pending);
        QFETCH(QList<int>, claimed);
        QFETCH(QList<int>, states);
        QFETCH(QString, locked_threshold);
        // Levels received out of order are shown ascending.
        QJsonObject json = three_levels(progress);
        QJsonArray levels = json.value("levels").toArray();
        // Kept aside before the swap overwrites it. The array is a copy of the one in the object,
        // so it has to be inserted again for the new order 3, 2, 1 to count.
        const QJsonValue first = levels[0];
        levels[0] = levels[2];
        levels[2] = first;
        json.insert("levels", levels);
        // A named set, because the call takes the claimed levels by pointer.
        const QSet<int> claimed_set(claimed.begin(), claimed.end());
        const auto stages = AchievementStageModel::stages(_AchDef::from_json(json), progress,
                                                          QSet<int>(pending.begin(), pending.end()), &claimed_set);
        QList<int> got;
        for (const auto &st : stages)
            got << st.state;
        QCOMPARE(got, states);
        QCOMPARE(stages.first().level, 1);
        AchievementStageModel model;
        model.reset(stages);
        // Index 2 is the third stage, the one that is LOCKED in the row with a threshold.
        if (!locked_threshold.isEmpty())
            QCOMPARE(model.data(model.index(2), AchievementStageModel::ThresholdRole).toString(), locked_threshold);
    }

    void roadmap_opens_on_a_tap_and_closes_on_back()
    {
        sign_in_online();
        fx->store().set_stat(sara, QStringLiteral("games_played"), 12);
        fx->store().add_claim(sara, QStringLiteral("games_played"), 2, 1000);
        AchievementsScreen *s = open_screen();
        QVERIFY(s);
        auto *row = qobject_cast<AchievementItem *>(fx->item(QStringLiteral("Row_games_played")));
        QVERIFY(row);
        // The tap goes to the title and not to the claim button, which would send a claim instead.
        fx->click(fx->item_in(row, QStringLiteral("TitleLabel")));
        fx->step(0.3);
        QQuickItem *panel = fx->item(QStringLiteral("AchievementRoadmapPanel"));
        QVERIFY(panel);
        QCOMPARE(fx->item_in(panel, "TitleLabel")->property("text").toString(), QStringLiteral("بازیکن همیشگی"));
        fx->shot(QStringLiteral("achievement_roadmap.png"));
        fx->back();
        fx->step(0.3);
        // Back closes just the panel: it is gone from the window, and the screen underneath stays
        // open.
        QVERIFY(!fx->item(QStringLiteral("AchievementRoadmapPanel")));
        QVERIFY(fx->screen_is("AchievementsScreen"));
    }

    void toasts_queue_and_complete()
    {
        // The manager is a singleton, so toasts left over would reach the next test. This one
        // therefore runs its queue until nothing is showing.
        DialogManager *dm = DialogManager::Instance();
        QVERIFY(dm);
        for (int i = 0; i < 3; ++i)
            dm->show_achievement_earned_toast(QStringLiteral("دستاورد %1").arg(i));
        // The first toast is shown at once and leaves the queue, so two of the three are waiting.
        QCOMPARE(dm->achievement_queue_size(), 2);
        fx->frames(2);
        auto *toast = qobject_cast<AchievementToast *>(fx->item(QStringLiteral("AchievementToast")));
        QVERIFY(toast);
        QCOMPARE(toast->subtitle(), QStringLiteral("دستاورد جدید! برای دریافت پاداش ضربه بزنید"));
        fx->step(0.6);
        fx->shot(QStringLiteral("toast_earned.png"));
        // Freed early: the queue still moves on.
        delete toast;
        fx->frames(2);
        QCOMPARE(dm->achievement_queue_size(), 1);
        // Untouched, an earned toast lasts 5.25 s, then the last one comes.
        fx->step(5.4);
        // 5.4 s is enough for the second toast to end. The third has left the queue, which is why
        // the size is 0 while a toast is still showing.
        QCOMPARE(dm->achievement_queue_size(), 0);
        QVERIFY(dm->achievement_showing());
        fx->step(5.4);
        QVERIFY(!dm->achievement_showing());

        // An empty title falls back to a general one. Of the amounts only the 50 is not zero, and
        // the gem chip shows while the coin chip stays hidden.
        dm->show_achievement_claimed_toast(QString(), 0, 50, 0);
        fx->frames(2);
        toast = qobject_cast<AchievementToast *>(fx->item(QStringLiteral("AchievementToast")));
        QVERIFY(toast);
        QCOMPARE(toast->title(), QStringLiteral("دستاورد"));
        QVERIFY(!fx->item_in(toast, "CoinChip")->isVisible());
        QVERIFY(fx->item_in(toast, "GemChip")->isVisible());
        fx->step(0.6);
        fx->shot(QStringLiteral("toast_claimed.png"));
        fx->click(toast);
        // Unlike an earned toast, a claimed one is not closed by a tap; it goes when its own time
        // is up, within the next 4 s.
        QVERIFY(fx->item(QStringLiteral("AchievementToast")));
        fx->step(4.0);
        QVERIFY(!dm->achievement_showing());
    }

    void tapped_toast_opens_once_completes_once()
    {
        DialogManager *dm = DialogManager::Instance();
        int taps = 0;
        // The callback holds a reference to the local counter, so the toast must be finished
        // before this function returns.
        dm->show_achievement_earned_toast(QString(), Callable::of([&taps] { ++taps; }));
        fx->frames(2);
        auto *toast = qobject_cast<AchievementToast *>(fx->item(QStringLiteral("AchievementToast")));
        QVERIFY(toast);
        QCOMPARE(toast->title(), QStringLiteral("دستاورد جدید"));
        toast->tap();
        // The second tap comes before any frame has run, while the toast still exists, and must
        // not call the callback again.
        toast->tap();
        QCOMPARE(taps, 1);
        fx->step(0.5);
        // Half a second is far less than the 5.25 s of an untouched toast, so it was the tap that
        // ended it.
        QVERIFY(!dm->achievement_showing());
    }
};

QTEST_MAIN(TestAchievements)
#include "test_achievements.moc"
