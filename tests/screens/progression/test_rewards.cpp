/*
 * Checks the rewards inbox at two depths. Table tests call the reward_defs functions directly,
 * with an inventory entry or key going in and the row's fields or icon path coming out. The other
 * tests open the screen in the fixture's window and follow a claim through the row model, the
 * local server's store and the player's coin balance. One fixture and one player, sara, serve the
 * whole run, so init() resets the first and empties the inventory of the second. The online tests
 * depend on an order: grant levels, sign in, open the inbox, then claim.
 */
#include "backend/rewards.h"
#include "backend/service_data.h"
#include "core/backend/backend_user.h"
#include "core/clock.h"
#include "core/network/message_type.h"
#include "core/services/player_state.h"
#include "core/services/reward_net_service.h"
#include "game_server/game_server.h"
#include "screens/progression/reward_def.h"
#include "screens/progression/reward_item.h"
#include "screens/progression/rewards_screen.h"
#include "progression_rig.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

namespace {

// Expected icons are this prefix plus a file name, so the tests compare complete paths.
const QString ICONS = QStringLiteral("assets/ui/b/icons/");

// props is a QJsonValue, not an object, so that a table row can pass a record, a JSON text or null
// as DisplayProperties.
QJsonObject entry(const QString &id, const QJsonValue &props)
{
    return QJsonObject{{"Id", id}, {"StackId", "s"}, {"Amount", 1}, {"DisplayProperties", props}, {"Type", "item"}};
}

// Whether a toast with this text is on screen.
bool toast_with(QQuickItem *root, const QString &text)
{
    // Searches depth first through the visual children and stops at the first match. The text has
    // to match whole, not in part.
    for (QQuickItem *c : root->childItems())
        if ((c->objectName() == QLatin1String("ToastLabel") && c->property("text").toString() == text) || toast_with(c, text))
            return true;
    return false;
}

// The exact text of the error toast, looked for in one test and ruled out in another. If the
// screen's wording changed, the first test would fail but the second would go on passing, so the
// two strings must stay equal.
const QString FAILED = QStringLiteral("خطا در دریافت جایزه");

} // namespace

// The rewards inbox in the app's window against the local service: its rows from the
// inventory as a table, claims that succeed, fail and time out, accept-all in turn, and
// a rebuild asked for during a claim.
class TestRewards : public QObject
{
    Q_OBJECT
    std::unique_ptr<ScreenFixture> fx;
    // The player's id in the store, made once in initTestCase(). The account stays for the whole
    // run; what changes between tests is its inventory.
    QString sara;

    RewardsScreen *open_inbox() { return progression_rig::open_loaded<RewardsScreen>(*fx, routes::REWARDS); }
    void sign_in_online() { QVERIFY(progression_rig::sign_in_online(*fx)); }

    // A granted level N shows up as a reward with the id level_up_N, by which the tests address
    // its row. A failing QVERIFY in here returns from this helper alone: the test is marked
    // failed, yet its body goes on.
    void grant_levels(std::initializer_list<int> levels)
    {
        for (int level : levels)
            QVERIFY(local_service::Rewards::grant_level_up(fx->store(), sara, level));
    }

private slots:
    void initTestCase()
    {
        fx = std::make_unique<ScreenFixture>();
        sara = progression_rig::add_player(*fx);
        // If this fails, Qt Test skips the test functions, so none of them runs with an empty
        // player id.
        QVERIFY(!sara.isEmpty());
    }
    void cleanupTestCase() { fx.reset(); }
    void init()
    {
        fx->reset();
        // Without this, a level granted in one test and left unclaimed would appear as an extra
        // row in the next.
        fx->store().clear_inventory(sara);
    }

    // The pack column is plain text, icon key and amount per chip, so that one comparison covers
    // the number of chips, their order and their amounts.
    void definitions_data()
    {
        QTest::addColumn<QJsonObject>("item");
        QTest::addColumn<QJsonValue>("daily");
        QTest::addColumn<QString>("id");        // empty: no row
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("description");
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("pack");
        const QString D = reward_defs::DAILY_REWARD_ITEM, R = reward_defs::REWARD_ITEM;
        // An English title and description in the config give way to the built-in Persian texts,
        // while the amount is still used: coinAmount 5 becomes the chip Golds:5.
        QTest::newRow("daily, English config") << entry(D, QJsonValue()) << QJsonValue(QJsonObject{{"title", "Daily"}, {"description", "Come back"}, {"coinAmount", 5}})
                                               << D << "جایزه روزانه" << "جایزه ورود روزانه شما آماده است." << 1 << "Golds:5";
        // Title and description are judged separately: the Persian title stays, the English
        // description is replaced.
        QTest::newRow("daily, Persian title") << entry(D, QJsonValue()) << QJsonValue(QJsonObject{{"title", "هدیه"}, {"description", "English"}})
                                              << D << "هدیه" << "جایزه ورود روزانه شما آماده است." << 1 << "";
        // The least a daily entry can hold, an id and no config, still gives a row with the
        // default texts.
        QTest::newRow("daily, no config") << QJsonObject{{"Id", D}} << QJsonValue() << D << "جایزه روزانه"
                                          << "جایزه ورود روزانه شما آماده است." << 1 << "";
        // The item id matches in upper case too, a level of 0 is raised to 1, and a missing title
        // becomes the general one. The gems come before the xp, which is shown under the key
        // Energy.
        QTest::newRow("upper-case id, level 0") << entry(R.toUpper(), QJsonObject{{"key", "A"}, {"source", "LevelUp"}, {"level", 0}, {"gemAmount", 20}, {"xpAmount", 5}})
                                                << QJsonValue() << "A" << "جایزه" << "" << 1 << "Gems:20,Energy:5";
        // Here DisplayProperties is a JSON text that has to be parsed first; its fields then count
        // as in an object.
        QTest::newRow("text record") << entry(R, QStringLiteral(R"({"key":"B","title":"ت","coinAmount":10000})")) << QJsonValue()
                                     << "B" << "ت" << "" << 1 << "Golds:10000";
        // FarsiTitle and Id stand in for title and key when a record has the older names.
        QTest::newRow("older shape") << entry(R, QJsonObject{{"FarsiTitle", "نشان"}, {"Id", "badge_1"}}) << QJsonValue()
                                     << "badge_1" << "نشان" << "" << 1 << "";
        // A title alone is not enough: without a key there is nothing to claim by, so the entry
        // gives no row.
        QTest::newRow("no key") << entry(R, QJsonObject{{"title", "x"}, {"source", "Default"}}) << QJsonValue() << "" << "" << "" << 0 << "";
        QTest::newRow("broken text") << entry(R, QStringLiteral("{nope")) << QJsonValue() << "" << "" << "" << 0 << "";
        QTest::newRow("another item") << entry("other", QJsonObject{{"key", "k"}}) << QJsonValue() << "" << "" << "" << 0 << "";
    }
    void definitions()
    {
        QFETCH(QJsonObject, item);
        QFETCH(QJsonValue, daily);
        QFETCH(QString, id);
        // The 7 is an array element that is not an object. It must be passed over without adding a
        // row, which the size check below confirms.
        const QList<_RewardDef> defs = reward_defs::from_inventory(QJsonArray{item, 7}, daily);
        // Returns before defs[0] is read, since the list is empty in these cases.
        if (id.isEmpty()) {
            QVERIFY(defs.isEmpty());
            return;
        }
        QCOMPARE(defs.size(), 1);
        QCOMPARE(defs[0].Id, id);
        // QTEST fetches the expected value from the named column itself, which is why these
        // columns have no QFETCH above.
        QTEST(defs[0].FarsiTitle, "title");
        QTEST(defs[0].FarsiDescription, "description");
        QTEST(defs[0].Level, "level");
        QStringList pack;
        for (const auto &e : defs[0].Pack)
            pack << QStringLiteral("%1:%2").arg(e.IconKey).arg(e.Amount);
        QTEST(pack.join(u','), "pack");
    }

    // The source decides before the key: LevelUp with the key Chest gives the shield, not a chest.
    // The key counts when the source is empty, and with neither the common chest is the fallback.
    void icons_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("icon");
        QTest::newRow("level up") << "LevelUp" << "Chest" << "icon_level_shield.png";
        // Written in lower case, unlike the other sources, to show that the match does not depend
        // on capitals.
        QTest::newRow("daily") << "dailyreward" << "" << "icon_chest_rare.png";
        QTest::newRow("achievement") << "Achievement" << "" << "icon_banner.png";
        QTest::newRow("tournament") << "Tournament" << "Chest" << "icon_chest_common.png";
        QTest::newRow("golds by key") << "" << "Golds" << "icon_coins.png";
        QTest::newRow("neither") << "" << "" << "icon_chest_common.png";
    }
    void icons()
    {
        QFETCH(QString, source);
        QFETCH(QString, key);
        QFETCH(QString, icon);
        QCOMPARE(reward_defs::icon_for(source, key), ICONS + icon);
    }

    void chip_icons_stay_in_the_package()
    {
        QCOMPARE(reward_defs::chip_icon_for("Gems"), ICONS + "icon_gems.png");
        QCOMPARE(reward_defs::chip_icon_for("Energy"), ICONS + "icon_xp.png");
        // A key of its own shows its own icon; one the package lacks, or a path, the chest.
        QCOMPARE(reward_defs::chip_icon_for("Coins"), ICONS + "icon_coins.png");
        QCOMPARE(reward_defs::chip_icon_for("Rubies"), ICONS + "icon_chest_common.png");
        QCOMPARE(reward_defs::chip_icon_for("../../etc/passwd"), ICONS + "icon_chest_common.png");
        // A percent-encoded slash is no way out of the icons folder either; the key falls back to
        // the chest.
        QCOMPARE(reward_defs::chip_icon_for("..%2Fcoin"), ICONS + "icon_chest_common.png");
    }

    // A debug build with nobody signed in: the sample rows, claimed locally.
    void samples_when_signed_out()
    {
        // Set before the inbox opens, because the rows are counted straight after.
        fx->gm->Rewards->sample_rewards_when_signed_out = true;
        RewardsScreen *s = open_inbox();
        QVERIFY(s);
        QCOMPARE(s->rows()->rowCount(), 5);
        // No inventory request went out, so the five rows can only be the samples.
        QCOMPARE(fx->requests_to("GET", "/me/inventory"), 0);
        const double coins = fx->gm->PlayerState->balance.value("Coins").toDouble();
        s->claim("welcome_bonus");
        QVERIFY(fx->until([&] { return s->rows()->index_of("welcome_bonus") < 0; }));
        // Compared with the balance read before the claim, so the test does not depend on what the
        // player starts with.
        QCOMPARE(fx->gm->PlayerState->balance.value("Coins").toDouble(), coins + 5000);
    }

    void claim_succeeds_and_the_row_leaves()
    {
        grant_levels({2});
        sign_in_online();
        RewardsScreen *s = open_inbox();
        // The expected number comes from the store rather than a constant, because the daily
        // reward may or may not stand beside the level-up.
        QVERIFY(s);
        // The level-up, and the daily reward of the day's first sign-in.
        QCOMPARE(s->rows()->rowCount(), int(fx->store().inventory(sara).size()));
        QVERIFY(s->rows()->rowCount() >= 1);
        fx->settle();
        fx->shot(QStringLiteral("rewards_claimable.png"));
        const double coins = fx->gm->PlayerState->balance.value("Coins").toDouble();
        // The row's object name is "Reward_" plus the reward's id.
        auto *row = qobject_cast<RewardItem *>(fx->item(QStringLiteral("Reward_level_up_2")));
        QVERIFY(row);
        QVERIFY(fx->item_in(row, "LevelLabel")->isVisible());
        fx->click(fx->item_in(row, QStringLiteral("ClaimButton")));
        // The waits follow the life of the row: claimed, coins added, removed. The row pointer is
        // not used after the last one, when the item may be gone.
        QVERIFY(fx->until([&] { return row->get_state() == RewardItem::CLAIMED; }));
        QVERIFY(fx->until([&] { return fx->gm->PlayerState->balance.value("Coins").toDouble() == coins + 1000; }));
        // Shorter than the 0.8 s a claimed row stays, so the picture can still show it.
        fx->step(0.3);
        fx->shot(QStringLiteral("rewards_claimed.png"));
        QVERIFY(fx->until([&] { return s->rows()->index_of("level_up_2") < 0; }));
        QCOMPARE(s->rows()->rowCount(), int(fx->store().inventory(sara).size()));
    }

    void claim_of_a_reward_gone_removes_the_row()
    {
        grant_levels({3});
        sign_in_online();
        RewardsScreen *s = open_inbox();
        QVERIFY(s && s->rows()->index_of("level_up_3") >= 0);
        // Claimed elsewhere meanwhile: the server refuses, the re-read no longer holds it.
        QVERIFY(fx->store().remove_inventory(sara, local_service::ServiceData::REWARD_ITEM, "level_up_3"));
        s->claim("level_up_3");
        // Waits for the claim to end as well as for the row to go; otherwise the check for a
        // missing toast could run before a toast had its chance to appear.
        QVERIFY(fx->until([&] { return s->rows()->index_of("level_up_3") < 0 && !s->claim_in_flight("level_up_3"); }));
        QVERIFY(!toast_with(fx->window->contentItem(), FAILED));
    }

    void claim_without_answer_times_out_and_can_be_claimed_again()
    {
        grant_levels({4});
        sign_in_online();
        RewardsScreen *s = open_inbox();
        QVERIFY(s);
        // Claims are held at the server from here on, so the client's own timeout is what ends
        // this one.
        fx->service->game_server()->held_types.insert(MessageType::CLAIM_REWARD);
        s->claim("level_up_4");
        fx->frames(2);
        QCOMPARE(s->rows()->state_of("level_up_4"), int(RewardItem::CLAIMING));
        // A rebuild asked for meanwhile waits for the claim.
        const auto refreshed = TaskRunner::run(fx->gm->User->refresh_inventory(), 10.0, TaskRunner::FRAME);
        QVERIFY(refreshed && refreshed->value("ok").toBool());
        QVERIFY(s->rebuild_due());
        QCOMPARE(s->rows()->state_of("level_up_4"), int(RewardItem::CLAIMING));
        // Stops 2 s short of the timeout, where the claim must still be open, then allows up to 5
        // s for it to end. The frames and the refresh above have already used some of that time,
        // which the 2 s margin has to cover.
        fx->step(RewardNetService::DEFAULT_TIMEOUT_MS / 1000.0 - 2.0);
        QVERIFY(s->claim_in_flight("level_up_4"));
        QVERIFY(fx->until([&] { return !s->claim_in_flight("level_up_4"); }, 5.0));
        fx->step(0.4);
        fx->shot(QStringLiteral("rewards_failed.png"));
        // Still in the inventory: the error toast, and a fresh idle row from the rebuild.
        QVERIFY(toast_with(fx->window->contentItem(), FAILED));
        QVERIFY(!s->rebuild_due());
        QCOMPARE(s->rows()->state_of("level_up_4"), int(RewardItem::IDLE));
        // The type is cleared first so that later claims are no longer held. Then what was held is
        // let go, and three frames give the client time to meet it with no claim open.
        fx->service->game_server()->held_types.clear();
        fx->service->game_server()->release_held();
        fx->frames(3);
    }

    void accept_all_claims_in_order_with_gaps()
    {
        grant_levels({5, 6, 7});
        sign_in_online();
        RewardsScreen *s = open_inbox();
        QVERIFY(s);
        QCOMPARE(s->rows()->rowCount(), int(fx->store().inventory(sara).size()));
        QVERIFY(s->rows()->rowCount() >= 3);
        // The order is noted before the click, because the rows leave as they are claimed.
        QStringList expected;
        for (const _RewardDef &d : s->definitions())
            expected << d.Id;
        QStringList order;
        QList<double> at;
        connect(fx->gm->Rewards, &RewardNetService::reward_claimed, this, [&](const QJsonObject &r) {
            order << r.value("Key").toString();
            at << Clock::now_sec();
        });
        fx->click(fx->item(QStringLiteral("AcceptAllButton")));
        QVERIFY(s->accept_all_running());
        s->accept_all(); // ignored while it runs
        QVERIFY(fx->until([&] { return !s->accept_all_running(); }, 30.0));
        // Equal lists also prove that the second accept_all() added nothing: a repeated claim
        // would make this list longer.
        QCOMPARE(order, expected);
        // Each claim starts 0.3 s after the one before ended (its 0.8 s removal included).
        for (int i = 1; i < at.size(); ++i)
            QVERIFY2(at[i] - at[i - 1] >= RewardsScreen::REMOVE_AFTER_SEC + RewardsScreen::ACCEPT_ALL_GAP_SEC - 0.05,
                     qPrintable(QString::number(at[i] - at[i - 1])));
        QVERIFY(fx->until([&] { return s->empty(); }));
        QVERIFY(fx->item(QStringLiteral("EmptyState"))->isVisible());
        QVERIFY(!fx->item(QStringLiteral("AcceptAllButton"))->isVisible());
        fx->shot(QStringLiteral("rewards_empty.png"));
    }
};

// The class with Q_OBJECT is declared in a .cpp, so its moc output has to be included here, below
// the class; without it the program would not link.
QTEST_MAIN(TestRewards)
#include "test_rewards.moc"
