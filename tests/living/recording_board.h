/*
 * Overrides LivingBoard's hooks so that what the base asks for leaves a trace in plain lists: log
 * for jumps, plays and finished rolls, opened for input phases, taps and celebrated for the rest.
 * A state is taken either by _jump_to or by _play_to; both pass it to seat_from for the turn and
 * the present seats, but only playing can roll dice. RecordingRig::open prepares things in the
 * order the board needs: the QML type, the window, the board's folder, then the board, whose
 * _ready loads that folder.
 */
#pragma once

// A living board made of the base's hooks alone, which logs every staged change: the
// living-board tests, the look test and the bench drive the queue, the dice, input,
// targets and the stage through it. Its states are {"Id", "BoardState": {Turn, NeedsRoll,
// Dice, RollId, Seats}}; a roll is fresh when RollId changes and Dice holds values. One
// actor per seat stands on the plate; the local seat is "red".

#include "core/clock.h"
#include "living/board_cells.h"
#include "living/living_board.h"
#include "living_rig.h"
#include "support/window_fixture.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>
#include <QQmlEngine>
#include <QStringList>

#include <memory>

// The public fields are the test's switches. play_sec, glints and dice_area are read at the moment
// of use, so they can change between states; per_seat counts only in _ready, and changing it later
// adds no pieces.
class RecordingBoard : public LivingBoard
{
    Q_OBJECT

public:
    static inline const QString DIR = QStringLiteral("scenes/match/living/recording/");
    static constexpr double W = 720, H = 1280;

    explicit RecordingBoard(QQuickItem *parent = nullptr) : LivingBoard(parent) {}

    // The board's folder (a board.json and a painted plate) as an installed pack holds it.
    static void pack(LivingRig::Pack &pack, const QJsonObject &board = standard())
    {
        pack.put(DIR + BOARD_FILE, QJsonDocument(board).toJson());
        QImage plate(int(W), int(H), QImage::Format_RGB32);
        QPainter p(&plate);
        QLinearGradient g(0, 0, 0, H);
        g.setColorAt(0, QColor(0x2B, 0x4A, 0x3A));
        g.setColorAt(1, QColor(0x5A, 0x44, 0x2C));
        // A new QImage holds undefined pixels, so the gradient has to cover the whole plate before
        // the cell outlines go on top.
        p.fillRect(plate.rect(), g);
        p.setPen(QPen(QColor(0xD8, 0xC0, 0x8A), 6));
        for (const QRectF &c : cell_rects())
            p.drawRect(c);
        // The painter must let go of the image before it is encoded into the pack.
        p.end();
        pack.put_image(DIR + PLATE_FILE, plate);
    }
    // Each cell carries its centre p, its corners q clockwise from the top left, and its width s.
    // The first one, at 40,600 and 76 wide, gives p 78,638 and s 76.
    static QJsonObject standard()
    {
        QJsonArray cells;
        for (const QRectF &c : cell_rects())
            cells.append(QJsonObject{{"p", QJsonArray{c.center().x(), c.center().y()}},
                                     {"q", QJsonArray{QJsonArray{c.left(), c.top()}, QJsonArray{c.right(), c.top()},
                                                      QJsonArray{c.right(), c.bottom()}, QJsonArray{c.left(), c.bottom()}}},
                                     {"s", c.width()}});
        return {{"plate", QJsonArray{W, H}}, {"view", QJsonArray{0, 0, W, H}}, {"need", QJsonArray{0, W}}, {"cells", cells}};
    }
    // A row of eight cells across the middle of the plate.
    static QList<QRectF> cell_rects()
    {
        QList<QRectF> out;
        // A step of 82 with cells 76 wide leaves a gap of 6; the eighth cell starts at 40 + 7 * 82
        // = 614 and ends at 690.
        for (int i = 0; i < 8; ++i)
            out << QRectF(40 + i * 82, 600, 76, 76);
        return out;
    }

    // Without a board argument the id doubles as the Board value, so states with different ids
    // differ there too. Dice alone do not make a roll: with roll_id left at 0 in two states
    // running, the second is not fresh, whatever its dice are.
    static QJsonObject state(int id, const QString &turn = QStringLiteral("red"), bool needs_roll = true,
                             const QList<int> &dice = {}, int roll_id = 0, int board = -1)
    {
        QJsonArray d;
        for (int v : dice)
            d.append(v);
        return {{"Id", id},
                {"BoardState",
                 QJsonObject{{"Board", board < 0 ? id : board}, {"Turn", turn}, {"NeedsRoll", needs_roll}, {"Dice", d},
                             {"RollId", roll_id}}}};
    }

    // ---- the hooks
    QJsonObject _tidy(const QJsonObject &s) const override
    {
        QJsonObject out = s;
        // Missing keys get defaults here, so the other hooks can read BoardState without checking
        // for them; a missing RollId becomes 0 and equals another missing one.
        QJsonObject b = _filled(s.value("BoardState"), {{"Board", 0}, {"Turn", ""}, {"NeedsRoll", false}, {"Dice", QJsonArray()},
                                                        {"RollId", 0}, {"Seats", QJsonObject()}});
        b.insert("Dice", QJsonArray::fromVariantList([&] {
                     QVariantList l;
                     for (int v : _ints(b.value("Dice")))
                         l << v;
                     return l;
                 }()));
        out.insert("BoardState", b);
        return out;
    }
    QList<int> _fresh_roll(const QJsonObject &was, const QJsonObject &s) override
    {
        const QJsonObject a = was.value("BoardState").toObject(), b = s.value("BoardState").toObject();
        // The ids decide, not the values: the same dice under a new RollId are a new roll, while
        // changed dice under the old RollId are ignored.
        if (a.value("RollId") == b.value("RollId"))
            return {};
        return _ints(b.value("Dice"));
    }
    Roll _roll_kept(const QJsonObject &was, const QJsonObject &s) override
    {
        // A record is made only for a fresh roll while external dice are in use. It holds the
        // values sorted, unlike _play_to, which passes them to _roll_dice in the state's order.
        const QList<int> vals = _sorted(_fresh_roll(was, s));
        if (!uses_external_dice() || vals.isEmpty())
            return {};
        auto r = std::make_shared<RollRecord>();
        r->vals = vals;
        return r;
    }
    void _jump_to(const QJsonObject &s) override
    {
        log << QStringLiteral("jump %1").arg(s.value("Id").toInt());
        seat_from(s);
    }
    QCoro::Task<> _play_to(QJsonObject was, QJsonObject s) override
    {
        // The board can be deleted while this coroutine is suspended, so the pointer is checked
        // before a member is touched after the roll.
        QPointer<RecordingBoard> self(this);
        log << QStringLiteral("play %1->%2").arg(was.value("Id").toInt()).arg(s.value("Id").toInt());
        // Turn and seats change before the dice move, so the roll is already played under the new
        // state's turn.
        seat_from(s);
        const QList<int> dice = _fresh_roll(was, s);
        if (!dice.isEmpty()) {
            set_phase(ROLLING);
            co_await _roll_dice(dice);
            if (!self)
                co_return;
            rolled_at = Clock::monotonic_sec();
            log << QStringLiteral("rolled");
        }
        // This pause comes on top of the roll's own time; zero or less leaves it out, and the play
        // ends at once.
        if (play_sec > 0)
            co_await _wait(play_sec);
    }
    void _open_input(const QJsonObject &s) override
    {
        const QJsonObject b = s.value("BoardState").toObject();
        // On the own seat's turn NeedsRoll picks between ROLL and CHOOSE; another seat's turn
        // gives IDLE. The default state(1) is red's with a roll due, so opened gains the name of
        // ROLL.
        if (b.value("Turn").toString() == _own_seat())
            set_phase(b.value("NeedsRoll").toBool() ? ROLL : CHOOSE);
        else
            set_phase(IDLE);
        opened << phase_name();
    }
    bool _on_tap(QPointF p) override
    {
        // Every tap that reaches the hook is kept, even one it then declines. The point is not
        // compared with the die or the pieces: in ROLL it asks for a roll, in CHOOSE for the fixed
        // move from 1 to 4.
        taps << p;
        if (phase_name() == ROLL) {
            emit die_tapped();
            _ask(WANT_ROLL, {});
            return true;
        }
        if (phase_name() == CHOOSE) {
            emit picked(0);
            _ask(WANT_MOVE, {{"From", 1}, {"To", 4}});
            return true;
        }
        return false;
    }
    Actor *piece_node(const QString &seat, int idx) const override
    {
        // value() returns a copy, which the const reference keeps alive to the end of the
        // function. An unknown seat gives an empty list, hence null, and is not added to the map.
        const QList<Actor *> &list = pieces.value(seat);
        return idx >= 0 && idx < list.size() ? list[idx] : nullptr;
    }
    QString _own_seat() const override { return QStringLiteral("red"); }
    QList<Actor *> _own_actors() const override { return pieces.value(QStringLiteral("red")); }
    QList<QPointF> _field() const override { return {QPointF(40, 560), QPointF(680, 560), QPointF(680, 720), QPointF(40, 720)}; }
    QRectF dice_rect(int) const override { return dice_area; }
    QRectF top_row_rect() const override { return _box({QPointF(40, 560), QPointF(680, 600)}); }
    std::optional<StageCell> _glint_cell() override
    {
        return glints ? std::optional<StageCell>(StageCell{QPointF(360, 640), 76}) : std::nullopt;
    }
    QCoro::Task<> _celebrate(QString seat) override
    {
        // A seat refused here leaves no entry in celebrated. An accepted one gets up to three
        // beats of 0.75, 2.25 in all, fewer if a beat reports false.
        if (!_party_for(seat))
            co_return;
        _party_left = PARTY_MAX;
        celebrated << seat;
        for (int beat = 0; beat < 3; ++beat)
            if (!co_await _beat(0.75))
                break;
        _party_left = 0;
    }

    // ---- set-up as a board does it when ready
    void _ready() override
    {
        LivingBoard::_ready();
        fire_homes = {QRectF(60, 200, 240, 200), QRectF(420, 900, 240, 200)};
        mote_homes = {QRectF(80, 400, 200, 150), QRectF(440, 800, 200, 150)};
        // The folder is loaded before the cells are read from B, and the pieces stand before
        // _finish_setup closes the set-up.
        _load_board(DIR);
        for (const QString &seat : std::as_const(seats)) {
            for (int i = 0; i < per_seat; ++i) {
                Actor *a = new_actor(seat);
                // pieces.size() is read before this actor is added, so with one piece per seat the
                // seeds run 1, 8, 15 and so on, a different one for each actor.
                a->set_seed(quint32(pieces.size() * 7 + i + 1));
                const int slot = int(seats.indexOf(seat)) * per_seat + i;
                // Slots fill rows of four: slot 5 is column 1 of row 1, at 270,840.
                a->place(QPointF(100 + (slot % 4) * 170, 420 + (slot / 4) * 420), 84);
                pieces[seat] << a;
            }
        }
        _place_die(QPointF(360, 1060), 90, 150);
        _make_cells(B.value("cells").toArray());
        _finish_setup();
    }

    // ---- what the tests reach
    using LivingBoard::_beat;
    using LivingBoard::_box;
    using LivingBoard::_dice_count;
    using LivingBoard::_funnel;
    using LivingBoard::_glint;
    using LivingBoard::_homography;
    using LivingBoard::_lay_dice;
    using LivingBoard::_load_board;
    using LivingBoard::_puff;
    using LivingBoard::_roll_dice;
    using LivingBoard::_say;
    using LivingBoard::_set_empty;
    using LivingBoard::_set_powers;
    using LivingBoard::_show_power;
    using LivingBoard::_stars;
    using LivingBoard::_streak;
    using LivingBoard::_swirl;
    using LivingBoard::_view;
    using LivingBoard::fire_homes;
    using LivingBoard::seats;
    using LivingBoard::set_phase;
    QCoro::Task<> celebrate(QString seat) { return _celebrate(seat); }
    void set_party(double s) { _party_left = s; }
    void set_turn_for_test(int t) { set_turn(t); }
    // Swaps the current state directly; this call plays nothing and logs nothing.
    void set_now(const QJsonObject &s) { now = s; }
    void jumping(bool on) { _jumping = on; }

    QStringList log;
    QStringList opened;
    QStringList celebrated;
    QList<QPointF> taps;
    double play_sec = 0.5;
    bool glints = true;
    // Monotonic seconds at the end of the latest played roll; -1 until there has been one.
    double rolled_at = -1;
    int per_seat = 1;
    QMap<QString, QList<Actor *>> pieces;
    QRectF dice_area{120, 400, 300, 120};

private:
    void seat_from(const QJsonObject &s)
    {
        const QString t = s.value("BoardState").toObject().value("Turn").toString();
        const int i = int(seats.indexOf(t));
        // An empty or unknown turn name is not found and leaves the turn as it was.
        if (i >= 0)
            set_turn(i);
        const QJsonObject present = s.value("BoardState").toObject().value("Seats").toObject();
        // Only the seats listed change; one left out keeps its presence, and a value that is not a
        // boolean counts as present.
        for (auto it = present.begin(); it != present.end(); ++it)
            set_present(it.key(), it.value().toBool(true));
    }
};

namespace RecordingRig {

// The board's scene: the recording board's root with the base's stage inside.
inline const QByteArray SCENE = R"(import QtQuick
import Torva.Living
import Torva.LivingTest
RecordingBoardBase { id: root; width: 720; height: 1280; LivingStage { board: root } }
)";

inline void register_types()
{
    // A static local runs the registration once per process, however many boards are opened. It
    // has to come before the scene is loaded, since the scene imports this module.
    static const bool done = [] {
        qmlRegisterType<RecordingBoard>("Torva.LivingTest", 1, 0, "RecordingBoardBase");
        return true;
    }();
    Q_UNUSED(done);
}

// A window of that size with the board's folder installed, then the board in its screen
// host (owned by the host); none when the scene does not load.
inline RecordingBoard *open(std::unique_ptr<WindowFixture> &w, std::unique_ptr<LivingRig::Pack> &pack, int width = 720,
                            int height = 1280)
{
    register_types();
    w = std::make_unique<WindowFixture>(width, height);
    pack = std::make_unique<LivingRig::Pack>();
    // The folder must be filled before the scene is made, because the board loads it in _ready.
    RecordingBoard::pack(*pack);
    auto *b = qobject_cast<RecordingBoard *>(w->make(SCENE, w->host));
    if (b)
        b->setParent(w->host);
    return b;
}

} // namespace RecordingRig
