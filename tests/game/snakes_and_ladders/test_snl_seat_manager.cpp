/*
 * Checks which corner each player's panel lands on when SnlSeatManager is seeded from a game state
 * or a session message. Recording panels go into the manager and the local account id is set
 * before any seed is read, since that id decides which colour sits bottom left. The tests then
 * read the panels' colours, visibility and flags back, together with lookups by id, name and
 * colour. Turn highlighting is tried on the seats a seed has filled.
 */
#include "game/snakes_and_ladders/snl_seat_manager.h"
#include "match/overlays/player_panel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

// A panel that remembers what the manager told it.
class SeatPanel : public PlayerPanel
{
public:
    // With false, an unoccupied seat is expected to be hidden instead of drawn as empty, which
    // also changes where the opponent sits.
    explicit SeatPanel(bool shows_empty = true) : _shows(shows_empty) {}
    bool shows_empty_seat() const override { return _shows; }
    // The flag is noted and then passed on, so the base panel still does its own work.
    void set_active(bool a) override { active = a; PlayerPanel::set_active(a); }
    void set_empty_seat(bool e) override { empty = e; PlayerPanel::set_empty_seat(e); }
    bool active = false;
    bool empty = false;
private:
    bool _shows;
};

static const QStringList COLOURS{"blue", "yellow", "red", "green"};

// The place in ids is the colour: "b", "y" gives Player1 at level 3 and Player2 at level 4. A
// short list or an empty id leaves that PlayerN key out altogether.
static QJsonObject state_of(const QStringList &ids, const QJsonArray &players = {})
{
    QJsonObject s;
    for (int c = 0; c < 4; ++c)
        if (!ids.value(c).isEmpty())
            s.insert(QStringLiteral("Player%1").arg(c + 1),
                     QJsonObject{{"PlayerId", ids[c]}, {"DisplayName", "name-" + ids[c]}, {"Level", 3 + c}});
    s.insert("BoardState", QJsonObject{{"Players", players}});
    return s;
}

class TestSnlSeatManager : public QObject
{
    Q_OBJECT

    struct Rig
    {
        // Declared before seats because members are built in this order and destroyed in reverse,
        // so the panels outlive the manager that points at them.
        SeatPanel tl, tr, bl, br;
        SnlSeatManager seats{&tl, &tr, &bl, &br};
        explicit Rig(bool shows_empty = true) : tl(shows_empty), tr(shows_empty), bl(shows_empty), br(shows_empty) {}
        // The colour name on each corner, "-" for a hidden panel; "(e)" marks an empty seat.
        QString ring()
        {
            QStringList out;
            // Clockwise from the local player's corner: bottom left, top left, top right, bottom
            // right.
            for (SeatPanel *p : {&bl, &tl, &tr, &br}) {
                const int pc = p->panel_color();
                const QString name = pc == SnlSeatManager::_PC_BLUE ? "blue" : pc == SnlSeatManager::_PC_YELLOW ? "yellow"
                                   : pc == SnlSeatManager::_PC_RED ? "red" : "green";
                // Hidden is tested first, so a hidden empty seat reads "-red" and not "red(e)".
                out.append(!p->isVisible() ? "-" + name : p->empty ? name + "(e)" : name);
            }
            return out.join(' ');
        }
    };

private slots:
    void ring_data()
    {
        QTest::addColumn<QString>("me");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<bool>("shows_empty");
        QTest::addColumn<QString>("want");
        const QStringList all{"b", "y", "r", "g"};
        // The colour cycle is blue, yellow, red, green, turned until the local colour is bottom
        // left; for yellow it therefore ends with blue at bottom right.
        QTest::newRow("yellow; all four") << "y" << all << true << "yellow red green blue";
        QTest::newRow("green; all four") << "g" << all << true << "green blue yellow red";
        QTest::newRow("blue; blue and yellow") << "b" << QStringList{"b", "y"} << true << "blue yellow red(e) green(e)";
        // With empties hidden, the single opponent moves to bottom right and the two unused
        // colours take the hidden top panels.
        QTest::newRow("blue; two, hidden empties") << "b" << QStringList{"b", "y"} << false << "blue -red -green yellow";
        // An id that matches no seat leaves the cycle unturned, starting at blue.
        QTest::newRow("not a player") << "zz" << all << true << "blue yellow red green";
    }
    void ring()
    {
        QFETCH(QString, me);
        QFETCH(QStringList, ids);
        QFETCH(bool, shows_empty);
        QFETCH(QString, want);
        Rig rig(shows_empty);
        rig.seats.local_account_id = me;
        rig.seats.seed_from_state(state_of(ids));
        QCOMPARE(rig.ring(), want);
        QCOMPARE(rig.seats.local_panel(), &rig.bl);
        // Only occupied colours are counted, even where empty seats are on show.
        QCOMPARE(rig.seats.seat_by_color().size(), ids.size());
    }

    void session_seeding()
    {
        Rig rig;
        rig.seats.local_account_id = "acc-1";
        const QJsonObject msg{{"Player1Id", "acc-1"}, {"Player1Name", "من"}, {"Player1Level", 7},
                              {"Player2Id", "p2"}, {"Player2Name", "Sam"}, {"Player3Id", "AI_1"}, {"Player3Name", "Sam"},
                              {"Player4Id", QJsonValue::Null}, {"Player4Name", QJsonValue::Null},
                              {"State", QJsonObject{{"Player3", QJsonObject{{"AvatarUrl", "av3"}}}}}};
        rig.seats.seed_from_session(msg);
        QCOMPARE(rig.seats.my_color_index(), 0);
        QCOMPARE(rig.bl.player_level(), 7);
        QCOMPARE(rig.seats.try_get_color_for_player_id("AI_1"), std::optional<int>(2));
        QCOMPARE(rig.seats.try_get_color_for_player_id("nobody"), std::nullopt);
        QCOMPARE(rig.seats.try_get_color_for_player_id(""), std::nullopt);
        // The later colour wins a shared name.
        QCOMPARE(rig.seats.try_get_panel_by_name("Sam").second, rig.seats.panel_for(2));
        QVERIFY(!rig.seats.try_get_panel_by_name("").first);
        QVERIFY(!rig.seats.try_get_panel_by_name("ghost").first);
        // Green's id was null in the message, so it has no seat; 9 lies outside the four colours.
        // Both give a null panel.
        QCOMPARE(rig.seats.panel_for(3), nullptr);
        QCOMPARE(rig.seats.panel_for(9), nullptr);
        QVERIFY(rig.br.empty);

        // Blue is local at bottom left, so yellow, the next colour, is at top left.
        rig.seats.apply_turn_active("p2");
        QVERIFY(rig.tl.active);
        QVERIFY(!rig.bl.active);
        // A null id puts out the highlight without lighting another seat.
        rig.seats.apply_turn_active(QString());
        QVERIFY(!rig.tl.active);
        rig.seats.apply_turn_active("nobody");
        QVERIFY(!rig.tl.active && !rig.bl.active && !rig.tr.active && !rig.br.active);
    }

    void inert_seats()
    {
        Rig rig;
        rig.seats.local_account_id = "b";
        // Players in turn order yellow, blue; yellow's entry is inert, red's has no id key,
        // green's a null id.
        const QJsonArray players{QJsonObject{{"PlayerId", ""}, {"ColorIndex", 1}},
                                 QJsonObject{{"PlayerId", "b"}, {"ColorIndex", 0}},
                                 QJsonObject{{"ColorIndex", 2}},
                                 QJsonObject{{"PlayerId", QJsonValue::Null}, {"ColorIndex", 3}}};
        // The first entry is the empty one but carries ColorIndex 1, so yellow loses its seat and
        // blue keeps its own. A missing or null id does not make a seat inert.
        rig.seats.seed_from_state(state_of({"b", "y", "r", "g"}, players));
        QCOMPARE(rig.seats.panel_for(1), nullptr);
        QVERIFY(rig.seats.panel_for(2));
        QVERIFY(rig.seats.panel_for(3));
        QCOMPARE(rig.seats.try_get_color_for_player_id("y"), std::nullopt);
        rig.seats.apply_turn_active("y");
        QVERIFY(!rig.bl.active && !rig.tl.active && !rig.tr.active && !rig.br.active);
    }

    void missing_panels_and_bad_records()
    {
        SeatPanel bl;
        // Only the local corner exists; seeding has to cope with null for the other three.
        SnlSeatManager seats(nullptr, nullptr, &bl, nullptr);
        seats.local_account_id = "b";
        QJsonObject s = state_of({"b", "y"});
        // Both replacements have the wrong JSON type, so yellow is dropped and blue is seated
        // without any board data.
        s.insert("Player2", QJsonValue("not a record"));
        s.insert("BoardState", QJsonValue(7));
        seats.seed_from_state(s);
        QCOMPARE(seats.my_color_index(), 0);
        QCOMPARE(seats.seat_by_color().size(), 1);
        // A numeric id is not read as a string id, and the new seed replaces the earlier one, so
        // the local colour goes from 0 back to -1.
        seats.seed_from_session(QJsonObject{{"Player1Id", 5}});
        QCOMPARE(seats.my_color_index(), -1);
        QCOMPARE(SnlSeatManager::panel_color_for(9), SnlSeatManager::_PC_BLUE);
        QCOMPARE(SnlSeatManager::panel_color_for(3), SnlSeatManager::_PC_GREEN);
    }
};

QTEST_MAIN(TestSnlSeatManager)
#include "test_snl_seat_manager.moc"
