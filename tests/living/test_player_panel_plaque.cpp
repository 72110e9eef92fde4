#include "living/player_panel_plaque.h"
#include "match/powers/power_inventory.h"
#include "shared/ui/ui_parts.h"
#include "support/task_runner.h"
#include "support/test_loop.h"
#include "support/window_fixture.h"

#include <QFontMetricsF>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Torva_LivingPlugin)

// The plaque seat card on stepped time: the lamp's spring, the hang side, the name fit, the
// side bubble's widening and the slot's gain hold.
namespace {

constexpr double FRAME = 1.0 / 60;

// Two cards at the screen's edges, scaled as a living screen shows them (a card at full
// size leaves its side bubble no room before the centre line); "R" has its bubble on the
// right, "L" on the left.
const char *SCENE = R"(
import QtQuick
import Torva.Living
Item {
    width: 720; height: 1280
    PlayerPanelPlaque { objectName: "R"; x: 20; y: 700; scale: 0.6; transformOrigin: Item.TopLeft; chatSide: 3; chatWidest: 400 }
    PlayerPanelPlaque { objectName: "L"; x: 580; y: 700; scale: 0.6; transformOrigin: Item.TopLeft; chatSide: 2; chatWidest: 400 }
}
)";

QImage icon(QColor c)
{
    QImage i(32, 32, QImage::Format_ARGB32);
    i.fill(c);
    return i;
}

} // namespace

class TestPlayerPanelPlaque : public QObject
{
    Q_OBJECT
    std::unique_ptr<WindowFixture> fx;
    PlayerPanelPlaque *r = nullptr;
    PlayerPanelPlaque *l = nullptr;

    void step(double s) { TestLoop::step(s, FRAME); }

private slots:
    void initTestCase() { TestLoop::init_test_env(); }

    void init()
    {
        fx = std::make_unique<WindowFixture>(720, 1280);
        QQuickItem *scene = fx->make(SCENE, fx->host);
        QVERIFY(scene);
        step(FRAME);
        r = scene->findChild<PlayerPanelPlaque *>("R");
        l = scene->findChild<PlayerPanelPlaque *>("L");
        QVERIFY(r && l && r->is_ready() && l->is_ready());
        r->set_player(QStringLiteral("p1"), QStringLiteral("Ali"));
    }
    void cleanup() { fx.reset(); }

    // One push per turn start; the lit lamp drifts about its rest, the unlit one settles and
    // the card comes to rest, unlit.
    void swing_settles()
    {
        QVERIFY(r->at_rest());
        r->set_active(true);
        QCOMPARE(r->swing_speed(), PlayerPanelPlaque::SWING_PUSH);
        r->set_active(true);
        QCOMPARE(r->swing_speed(), PlayerPanelPlaque::SWING_PUSH);
        step(0.25 + 2 * FRAME);
        QCOMPARE(r->lit(), 1.0);
        QVERIFY(r->light_shown());
        double widest = 0;
        for (int i = 0; i < 60; ++i) {
            step(FRAME);
            widest = std::max(widest, std::abs(r->swing()));
        }
        QVERIFY(widest > 0.02); // the push swings it
        step(8);
        // Lit: only the drift of SWING_AIR remains.
        QVERIFY2(std::abs(r->swing()) < 2 * PlayerPanelPlaque::SWING_AIR, qPrintable(QString::number(r->swing())));
        r->set_active(false);
        QVERIFY(r->swing_speed() < PlayerPanelPlaque::SWING_PUSH / 2); // no push going out
        step(0.25 + 2 * FRAME);
        QCOMPARE(r->lit(), 0.0);
        QVERIFY(!r->light_shown());
        QVERIFY(TestLoop::step_until([&] { return r->at_rest(); }, 10, FRAME));
        QCOMPARE(r->swing(), 0.0);
        QCOMPARE(r->swing_speed(), 0.0);
    }

    void winner_and_empty_seat()
    {
        r->set_winner(true);
        QCOMPARE(r->swing_speed(), PlayerPanelPlaque::SWING_PUSH);
        step(0.3);
        QCOMPARE(r->lit(), 1.0);
        r->set_empty_seat(true);
        QCOMPARE(r->lit(), 0.0); // at once
        QCOMPARE(r->face()->team(), PlayerPanelPlaque::NO_TEAM);
        step(0.3);
        QCOMPARE(r->lit(), 0.0); // a winner's empty seat stays dark
    }

    void hangs_data()
    {
        QTest::addColumn<int>("hang");
        QTest::addColumn<int>("chat");
        QTest::addColumn<double>("sign");
        QTest::addColumn<double>("halo");
        QTest::addColumn<double>("shield");
        QTest::newRow("auto, chat left: right edge") << 0 << int(PlayerPanel::Left) << -1.0 << -20.0 << 16.0;
        QTest::newRow("auto, chat right") << 0 << int(PlayerPanel::Right) << 1.0 << 220.0 << 184.0;
        QTest::newRow("auto, chat top") << 0 << int(PlayerPanel::Top) << 1.0 << 220.0 << 184.0;
        QTest::newRow("right edge, chat right") << 2 << int(PlayerPanel::Right) << -1.0 << -20.0 << 16.0;
        QTest::newRow("left edge, chat left") << 1 << int(PlayerPanel::Left) << 1.0 << 220.0 << 184.0;
    }
    void hangs()
    {
        QFETCH(int, hang);
        QFETCH(int, chat);
        QFETCH(double, sign);
        QFETCH(double, halo);
        QFETCH(double, shield);
        r->set_hang_side(hang);
        r->set_chat_side(chat);
        QCOMPARE(r->hang_sign(), sign);
        QCOMPARE(r->halo_x(), halo);
        QCOMPARE(r->shield_centre(), shield);
        QCOMPARE(r->face()->side(), sign);
    }

    void beam_follows_the_gap()
    {
        QCOMPARE(r->beam_x(), -32.0);
        QCOMPARE(r->beam_scale(), 0.5);
        r->set_edge_gap(0);
        QCOMPARE(r->beam_x(), -4.0);
        QCOMPARE(r->beam_scale(), 0.5 * 263 / 291);
    }

    // The largest size from 30 down to 22 at which the name fits its label, else 22.
    void name_fit_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("shrinks");
        QTest::newRow("short") << QStringLiteral("Ali") << false;
        QTest::newRow("long") << QStringLiteral("Bartholomew Maximilian Fitzgerald") << true;
        QTest::newRow("persian") << QStringLiteral("محمدرضا شجریان‌نژاد خراسانی") << true;
    }
    void name_fit()
    {
        QFETCH(QString, name);
        QFETCH(bool, shrinks);
        r->set_player(QStringLiteral("p2"), name);
        step(2 * FRAME);
        QQuickItem *label = UiParts::find_unique_as<QQuickItem>(r, QStringLiteral("NameLabel"));
        QVERIFY(label && label->width() > 0);
        QFont font = label->property("font").value<QFont>();
        int want = PlayerPanelPlaque::NAME_SIZE;
        for (; want > PlayerPanelPlaque::NAME_SIZE_MIN; --want) {
            font.setPixelSize(want);
            if (QFontMetricsF(font).horizontalAdvance(name) <= label->width())
                break;
        }
        QCOMPARE(r->name_size(), want);
        QCOMPARE(r->name_size() < PlayerPanelPlaque::NAME_SIZE, shrinks);
        QVERIFY(r->name_size() >= PlayerPanelPlaque::NAME_SIZE_MIN);
    }

    // A short message keeps the bubble's width; a long one widens it 20 px at a time until
    // it fits in four lines or reaches the widest, never past the screen's centre line.
    void chat_widening_data()
    {
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("wider");
        QTest::newRow("short, right") << "R" << QStringLiteral("سلام") << false;
        QTest::newRow("long, right") << "R"
                                     << QStringLiteral("این بازی خیلی سخت شده است و من فکر می‌کنم که باید بیشتر تمرین کنم تا "
                                                       "بتوانم دوباره برنده شوم، تو چطور این‌قدر خوب بازی می‌کنی؟ من هر روز بازی می‌کنم ولی "
                                                       "هنوز هم گاهی همه‌ی مهره‌هایم به خانه برمی‌گردند")
                                     << true;
        QTest::newRow("long, left") << "L"
                                    << QStringLiteral("What a game this has been, I really thought that last roll would "
                                                      "send me home again and again and again before the end, and then the "
                                                      "snake took me all the way down to the first row of the board")
                                    << true;
    }
    void chat_widening()
    {
        QFETCH(QString, card);
        QFETCH(QString, message);
        QFETCH(bool, wider);
        PlayerPanelPlaque *c = card == u"R" ? r : l;
        const double before = c->chat_rect().width();
        c->show_chat_bubble(message, 3);
        QCOMPARE(c->chat_wider() > 0, wider);
        QCOMPARE(c->chat_rect().width(), before + c->chat_wider());
        if (!wider)
            return;
        // Each widening is a step of 20 px, or the last step to the widest allowed: the
        // widest setting, or 8 px short of the screen's centre line.
        const QRectF box = c->mapRectToItem(fx->host, c->chat_rect());
        const double centre = fx->host->width() / 2.0;
        const double gap = card == u"R" ? centre - box.right() : box.left() - centre;
        const bool at_most = std::abs(c->chat_rect().width() - c->ChatWidest) < 0.01 || std::abs(gap - PlayerPanelPlaque::CHAT_EDGE) < 0.01;
        QVERIFY2(at_most || std::abs(std::fmod(c->chat_wider(), 20.0)) < 0.01, qPrintable(QString::number(c->chat_wider())));
        QVERIFY(c->chat_rect().width() <= c->ChatWidest + 0.01);
        QVERIFY(gap >= PlayerPanelPlaque::CHAT_EDGE - 0.01);
        QQuickItem *label = UiParts::find_unique_as<QQuickItem>(c, QStringLiteral("ChatLabel"));
        const QFont font = label->property("font").value<QFont>();
        const int lines = PlayerPanelPlaque::line_count(message, font, c->chat_label_width());
        // Either it fits in four lines, or the bubble could not grow any further.
        QVERIFY2(lines <= PlayerPanelPlaque::CHAT_LINES || at_most, qPrintable(QString::number(lines)));
        // Fitted again with a short message, the bubble goes back to its width.
        c->show_chat_bubble(QStringLiteral("باشه"), 3);
        QCOMPARE(c->chat_wider(), 0.0);
    }

    // A bubble whose default width already passes the centre line keeps that width.
    void no_widening_past_the_centre()
    {
        r->setX(fx->host->width() / 2.0 - 100);
        r->show_chat_bubble(QStringLiteral("a long message that would widen a side bubble a good deal if it could, "
                                           "but this card stands too near the middle of the screen"),
                            3);
        QCOMPARE(r->chat_wider(), 0.0);
    }

    void no_widening_without_widest_or_at_the_top()
    {
        const QString longer = QStringLiteral("a long message that would widen a side bubble a good deal if it could, "
                                              "but this card must keep its width");
        r->ChatWidest = 0;
        r->show_chat_bubble(longer, 3);
        QCOMPARE(r->chat_wider(), 0.0);
        l->set_chat_side(PlayerPanel::Top);
        l->show_chat_bubble(longer, 3);
        QCOMPARE(l->chat_wider(), 0.0);
        l->ChatShift = QPointF(0, 10);
        QVERIFY(l->chat_grow_down());
        l->ChatShift = QPointF(0, -10);
        QVERIFY(!l->chat_grow_down());
    }

    // During a gain roulette a render that empties the slot hides the icon at once and
    // leaves the slot empty at the end; a render with the gained icon changes nothing.
    void gain_hold_data()
    {
        QTest::addColumn<bool>("render_gained");
        QTest::newRow("emptied during the roulette") << false;
        QTest::newRow("the gained icon during the roulette") << true;
    }
    void gain_hold()
    {
        QFETCH(bool, render_gained);
        auto *inventory = UiParts::find_unique_as<PowerInventory>(r, QStringLiteral("PowerInventory"));
        QVERIFY(inventory);
        auto *slot = qobject_cast<PlaqueSlot *>(inventory->get_slot(0));
        QVERIFY(slot);
        const QImage gained = icon(Qt::red);
        auto done = TaskRunner::start(slot->play_gain_animation_async({icon(Qt::blue), icon(Qt::green)}, gained, Qt::white));
        step(FRAME);
        QVERIFY(slot->gain_running());
        if (render_gained) {
            slot->set_icon(gained, Qt::white);
            QVERIFY(!slot->holding());
            QCOMPARE(slot->icon_alpha(), 1.0);
        } else {
            slot->set_icon(QImage(), Qt::white);
            QVERIFY(slot->holding());
            QCOMPARE(slot->icon_alpha(), 0.0);
            QCOMPARE(slot->style_name(), PlaqueSlot::EMPTY);
        }
        QVERIFY(TestLoop::step_until([&] { return *done; }, 10, FRAME));
        QVERIFY(!slot->holding());
        QCOMPARE(slot->icon_alpha(), 1.0);
        QCOMPARE(slot->IsEmpty(), !render_gained);
        QCOMPARE(slot->style_name(), render_gained ? PlaqueSlot::FILLED : PlaqueSlot::EMPTY);
    }
};

QTEST_MAIN(TestPlayerPanelPlaque)
#include "test_player_panel_plaque.moc"
