/*
 * Builds the 24 point columns, shows a game state on them and animates the step from the previous
 * state to the next. render() either sets the counts at once or starts play(), a coroutine that
 * lifts checkers onto an overlay layer and flies them; finish_animation() then sets the real
 * counts. While a flight runs, newer states wait in a single slot. Clicks on points, bars and
 * trays all leave through point_clicked, and the highlight methods mark columns without touching
 * checkers.
 */
#include "game/backgammon/backgammon_board.h"

#include "core/app_info.h"
#include "core/log.h"
#include "game/backgammon/backgammon_bead.h"
#include "game/backgammon/backgammon_column.h"
#include "game/backgammon/backgammon_dice.h"
#include "game/backgammon/mock_backgammon_scenes.h"
#include "match/piece_base.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QTimer>

using namespace Backgammon;

namespace {

// One row of six points: its item path, the code of its leftmost point, the change in code per
// column to the right, and the stacking direction.
struct RowSpec
{
    const char *path;
    int first;
    int step;
    int direction;
};

// Together the rows cover codes 0 to 23 once each: 12 to 17 and 18 to 23 along the top, 11 down to
// 6 and 5 down to 0 along the bottom.
const RowSpec ROWS[] = {
    {"LeftSide/Up", 12, 1, BackgammonColumn::TopDown},
    {"RightSide/Up", 18, 1, BackgammonColumn::TopDown},
    {"LeftSide/Down", 11, -1, BackgammonColumn::BottomUp},
    {"RightSide/Down", 5, -1, BackgammonColumn::BottomUp},
};

} // namespace

BackgammonBoard::BackgammonBoard(QQuickItem *parent) : UiControl(parent)
{
    mark_scene_root();
    // Filled with nulls so that indexing by point code is valid before the columns exist and for
    // any that could not be created.
    for (int i = 0; i < POINT_COUNT; ++i)
        _columns.append(nullptr);
}

bool BackgammonBoard::development_aids() const { return _development_view && AppInfo::is_debug_build(); }

void BackgammonBoard::set_development_view(bool on)
{
    if (_development_view == on)
        return;
    _development_view = on;
    emit development_view_changed();
}

void BackgammonBoard::_ready()
{
    _dice = qobject_cast<BackgammonDice *>(required_item(QStringLiteral("Dice")));
    _bar_up = qobject_cast<BackgammonColumn *>(required_item(QStringLiteral("BarUp")));
    _bar_down = qobject_cast<BackgammonColumn *>(required_item(QStringLiteral("BarDown")));
    _out_column_white = qobject_cast<BackgammonColumn *>(required_item(QStringLiteral("OutColumnWhite")));
    _out_column_black = qobject_cast<BackgammonColumn *>(required_item(QStringLiteral("OutColumnBlack")));
    required_item(QStringLiteral("BarOverlay"));
    required_item(QStringLiteral("DebugOverlay"));
    required_item(QStringLiteral("LeftSide"));
    required_item(QStringLiteral("RightSide"));
    build_columns();

    auto side = [this](BackgammonColumn *c, int code, int direction) {
        if (!c)
            return;
        // The last argument is false, so bars and trays don't get the development aids that point
        // columns can have.
        c->configure(code, direction, false);
        connect(c, &BackgammonColumn::column_clicked, this, &BackgammonBoard::point_clicked);
    };
    side(_bar_up, BACKGAMMON_WAIT_ROW_BLACK, BackgammonColumn::TopDown);
    side(_bar_down, BACKGAMMON_WAIT_ROW_WHITE, BackgammonColumn::BottomUp);
    side(_out_column_white, BACKGAMMON_OUT_ROW_WHITE, BackgammonColumn::TopDown);
    side(_out_column_black, BACKGAMMON_OUT_ROW_BLACK, BackgammonColumn::BottomUp);

    // The flying checkers' layer: full size, on top of everything, never taking input.
    _animation_layer = new QQuickItem(this);
    _animation_layer->setObjectName(QStringLiteral("AnimationLayer"));
    _animation_layer->setZ(1000);
    // The size is copied now and then followed through the two connections. The layer is their
    // context object, so they end with it.
    _animation_layer->setSize(size());
    connect(this, &QQuickItem::widthChanged, _animation_layer, [this] { _animation_layer->setWidth(width()); });
    connect(this, &QQuickItem::heightChanged, _animation_layer, [this] { _animation_layer->setHeight(height()); });

    if (_development_view)
        render(MockBackgammonScenes::StartingPosition(), false);
}

void BackgammonBoard::build_columns()
{
    QQmlEngine *engine = qmlEngine(this);
    QQmlComponent *component = nullptr;
    if (engine) {
        // PreferSynchronous has the component ready for the creation loop right below where the
        // engine can load it at once.
        component = new QQmlComponent(engine, QUrl(COLUMN_SCENE), QQmlComponent::PreferSynchronous, this);
        if (component->isError())
            Log::warn(QStringLiteral("BackgammonBoard: column scene: {error}"), {{QStringLiteral("error"), component->errorString()}});
    }
    for (const RowSpec &row_def : ROWS) {
        QQuickItem *row = required_path(QString::fromLatin1(row_def.path));
        if (!row)
            continue;
        _rows.append(row);
        for (int k = 0; k < 6; ++k) {
            const int code = row_def.first + row_def.step * k;
            BackgammonColumn *col = nullptr;
            if (component && !component->isError()) {
                // Creation is split in two so that the column already has its row as parent when
                // completeCreate() finishes its setup.
                QObject *obj = component->beginCreate(qmlContext(this));
                col = qobject_cast<BackgammonColumn *>(obj);
                if (col) {
                    col->setParentItem(row);
                    // The visual parent places the column; the QObject parent owns it, so it is
                    // deleted with its row.
                    col->setParent(row);
                    component->completeCreate();
                } else {
                    delete obj;
                }
            }
            if (!col)
                continue;
            // The board keeps C++ pointers to the column, so the QML garbage collector must not
            // delete it.
            QQmlEngine::setObjectOwnership(col, QQmlEngine::CppOwnership);
            col->configure(code, row_def.direction, development_aids());
            connect(col, &BackgammonColumn::column_clicked, this, &BackgammonBoard::point_clicked);
            // Configured again with its own code and direction, so only the development aids
            // change. The column is the context object, which ends the connection when it is
            // deleted.
            connect(this, &BackgammonBoard::development_view_changed, col,
                    [this, col] { col->configure(col->point_index(), col->stack_direction(), development_aids()); });
            _columns[code] = col;
        }
        connect(row, &QQuickItem::widthChanged, this, [this, row] { size_row(row); });
        connect(row, &QQuickItem::heightChanged, this, [this, row] { size_row(row); });
        size_row(row);
        // Sized once more when control returns to the event loop, for a layout that settles after
        // this call. The row may be gone by then, hence the QPointer.
        QTimer::singleShot(0, this, [this, row = QPointer<QQuickItem>(row)] {
            if (row)
                size_row(row);
        });
    }
    if (component)
        component->deleteLater();
}

void BackgammonBoard::size_row(QQuickItem *row)
{
    // A row without height has not been laid out yet; the height signal brings it back here later.
    if (row->height() <= 0)
        return;
    const QList<QQuickItem *> kids = row->childItems();
    // The children share the width equally: 600 across six columns gives 100 each. An empty row
    // avoids the division.
    const double w = kids.isEmpty() ? 0.0 : row->width() / kids.size();
    for (QQuickItem *c : kids) {
        c->setHeight(row->height());
        c->setWidth(w);
    }
}

// Maps a code to its column. White's bar is the lower one and Black's the upper, each under both a
// BAR_ROW and a WAIT_ROW code. An unknown code gives null, as does a column that was not created,
// so callers check the result.
BackgammonColumn *BackgammonBoard::column_for(int code) const
{
    switch (code) {
    case BAR_ROW_WHITE:
    case BACKGAMMON_WAIT_ROW_WHITE: return _bar_down;
    case BAR_ROW_BLACK:
    case BACKGAMMON_WAIT_ROW_BLACK: return _bar_up;
    case BACKGAMMON_OUT_ROW_WHITE: return _out_column_white;
    case BACKGAMMON_OUT_ROW_BLACK: return _out_column_black;
    default: break;
    }
    if (is_point(code))
        return _columns.at(code);
    return nullptr;
}

void BackgammonBoard::render(const QJsonObject &state, bool animate)
{
    const QJsonObject bs = board_state(state);
    // Dice and bar text follow the new state at once, even while checkers are still flying; only
    // the columns wait.
    if (_dice)
        _dice->set_faces(Backgammon::dice(bs), animate);
    const QString bar = BAR_TEXT.arg(seat(bs, PieceColor::White).pieces_on_bar).arg(seat(bs, PieceColor::Black).pieces_on_bar);
    if (bar != _bar_text) {
        _bar_text = bar;
        emit bar_text_changed();
    }
    if (_animating) {
        // Just the latest state is kept. If B and C arrive while A is being animated, C replaces B
        // and B is never shown on the columns.
        _pending_state = state;
        _has_pending = true;
        return;
    }
    // The first state has nothing to be compared with, so it is set directly even when animation
    // is asked for.
    if (animate && _has_previous) {
        const BoardAnimation a = BoardAnimation::explain(_previous_state, state);
        _last_animation = a;
        if (a.kind != BoardAnimation::Snap) {
            // Set before play() starts: when no checker can be lifted, play() runs through to
            // finish_animation() inside this very call, which clears the flag again.
            _animating = true;
            emit animating_changed();
            emit animation_started(int(a.kind));
            // Not awaited. play() ends in finish_animation(), which records the state as the
            // previous one, so render() must not do it here.
            play(a, state);
            return;
        }
    } else {
        _last_animation = BoardAnimation{};
    }
    apply_counts(state);
    _previous_state = state;
    _has_previous = true;
}

// Sets absolute counts for points, bars and trays rather than differences, so it also makes good
// the checkers that flights took out of their columns.
void BackgammonBoard::apply_counts(const QJsonObject &state)
{
    const QJsonObject bs = board_state(state);
    for (int i = 0; i < POINT_COUNT; ++i) {
        const Point p = point(bs, i);
        if (BackgammonColumn *c = _columns.at(i))
            c->set_beads(p.count, p.color, false);
    }
    const Seat white = seat(bs, PieceColor::White);
    const Seat black = seat(bs, PieceColor::Black);
    if (_bar_down)
        _bar_down->set_beads(white.pieces_on_bar, PieceColor::White, false);
    if (_bar_up)
        _bar_up->set_beads(black.pieces_on_bar, PieceColor::Black, false);
    if (_out_column_white)
        _out_column_white->set_beads(white.pieces_off_board, PieceColor::White, false);
    if (_out_column_black)
        _out_column_black->set_beads(black.pieces_off_board, PieceColor::Black, false);
}

void BackgammonBoard::finish_animation(const QJsonObject &animated)
{
    // A state that arrived during the flight wins over the animated one and is shown without an
    // animation of its own.
    const QJsonObject final_state = _has_pending ? _pending_state : animated;
    _pending_state = {};
    _has_pending = false;
    apply_counts(final_state);
    _previous_state = final_state;
    _has_previous = true;
    // Cleared before the signals, so a listener that calls render() from one of them is served at
    // once instead of being put in the waiting slot.
    _animating = false;
    emit animating_changed();
    emit animation_finished();
}

// Takes the top checker out of its column and onto the animation layer, leaving the column one
// shorter during the flight. Null when the code has no column, the layer doesn't exist yet or no
// checker could be detached.
BackgammonBead *BackgammonBoard::take_flier(int from_code)
{
    BackgammonColumn *from = column_for(from_code);
    if (!from || !_animation_layer)
        return nullptr;
    BackgammonBead *bead = from->detach_top_bead(_animation_layer);
    // A checker lifted from a tray is a slice; in flight it shows its upright image.
    if (bead)
        bead->set_tray(false);
    return bead;
}

// Moves one lifted checker to a column, without adding it to that column. Returns false when there
// was nothing to fly, no such column, or the board was destroyed on the way; true says nothing
// about whether the checker itself survived.
QCoro::Task<bool> BackgammonBoard::fly(BackgammonBead *flier_raw, int to_code, bool land_on_top, double seconds,
                                       int transition, int easing, QString sound, bool free_after)
{
    // Board and checker can both be deleted while the coroutine is suspended, so both are held by
    // pointers that turn null.
    QPointer<BackgammonBoard> self = this;
    QPointer<BackgammonBead> flier = flier_raw;
    BackgammonColumn *to = column_for(to_code);
    if (!flier || !to)
        co_return false;
    const auto next = to->get_next_bead_global_position();
    const double side = next.second.width();
    // Takes the size of the checkers at the destination before moving, using the width for both
    // sides.
    if (side > 0)
        flier->setSize(QSizeF(side, side));
    QPointF target_scene = next.first;
    // A hit lands on the checker already there instead of on the next free place. If the column
    // has no top checker, the free place remains the target.
    if (land_on_top) {
        if (auto top = to->get_top_bead_global_position())
            target_scene = *top;
    }
    // Columns report scene positions, while the checker moves in the layer's own coordinates.
    const QPointF target = _animation_layer->mapFromScene(target_scene);
    co_await flier->move_to_async(target, seconds, PieceBase::Transition(transition), PieceBase::Easing(easing), sound);
    // No member may be touched after the wait until the board is known to exist.
    if (!self)
        co_return false;
    if (flier && free_after) {
        // Detaching it takes it off the screen at once; the deletion itself waits for the event
        // loop.
        flier->setParentItem(nullptr);
        flier->deleteLater();
    }
    co_return true;
}

// Runs the flights for one explained change, one after another, and then hands over to
// finish_animation(). Arguments are taken by value because the coroutine outlives the call that
// started it. After each wait it returns at once if the board is gone, and then finish_animation()
// must not run either.
QCoro::Task<> BackgammonBoard::play(BoardAnimation a, QJsonObject state)
{
    QPointer<BackgammonBoard> self = this;
    const int cubic = PieceBase::Cubic, sine = PieceBase::Sine, out = PieceBase::Out, inout = PieceBase::InOut;
    auto bar_of = [](PieceColor c) { return c == PieceColor::White ? BAR_ROW_WHITE : BAR_ROW_BLACK; };

    if (a.kind == BoardAnimation::Single) {
        if (BackgammonBead *mover = take_flier(a.origin)) {
            const bool ok = co_await fly(mover, a.target, a.hit, MOVE_SECONDS, cubic, out, MOVE_SOUND, true);
            if (!self)
                co_return;
            if (ok && a.hit) {
                // The mover was never added to the target column, so the top checker there is
                // still the one that was hit.
                if (BackgammonBead *victim = take_flier(a.target)) {
                    co_await fly(victim, bar_of(a.victim), false, CAPTURE_SECONDS, cubic, out, CAPTURE_SOUND, true);
                    if (!self)
                        co_return;
                }
            }
        }
    } else if (a.kind == BoardAnimation::Compound) {
        const QJsonArray legs = Backgammon::legs(a.move);
        const double hop = legs.size() > 2 ? HOP_SECONDS_MANY : HOP_SECONDS;
        // An undone move is walked from its end. With legs 12 to 9 and 9 to 5, the forward flight
        // starts at 12 and visits 9, then 5; the backward one starts at 5 and visits 9, then 12.
        const int start = a.backward ? to_position(legs.last().toObject(), -1) : from_position(legs.first().toObject());
        QPointer<BackgammonBead> flier = column_for(start) ? take_flier(start) : nullptr;
        for (int k = 0; flier && k < legs.size(); ++k) {
            const QJsonObject leg = legs.at(a.backward ? legs.size() - 1 - k : k).toObject();
            const int to = a.backward ? from_position(leg) : to_position(leg, -1);
            if (!column_for(to))
                break;
            // Captures are played only going forward. When a compound move is undone, captured
            // checkers return with the final counts.
            const bool hits = !a.backward && was_captured(leg);
            // The last argument keeps the checker alive after landing, because the same one flies
            // the next leg.
            const bool ok = co_await fly(flier, to, hits, hop, sine, inout, MOVE_SOUND, false);
            if (!self)
                co_return;
            // The flight can succeed and the checker still be gone, so both are checked before the
            // next leg.
            if (!ok || !flier)
                break;
            if (hits) {
                BackgammonColumn *dest = column_for(to);
                // Read before take_flier() removes the checker from the column, since its colour
                // decides which bar it goes to.
                const PieceColor victim_color =
                    dest && !dest->beads().isEmpty() && dest->beads().last() ? dest->beads().last()->color() : PieceColor::None;
                if (BackgammonBead *victim = take_flier(to)) {
                    co_await fly(victim, bar_of(victim_color), false, CAPTURE_SECONDS, cubic, out, CAPTURE_SOUND, true);
                    if (!self)
                        co_return;
                }
            }
        }
        // The legs left the checker alive, so it is removed here, also when the loop stopped
        // early.
        if (flier) {
            flier->setParentItem(nullptr);
            flier->deleteLater();
        }
    } else if (a.kind == BoardAnimation::HitUndo) {
        // Undoing a hit: the captured checker flies back from its bar first and lands on the
        // attacker, which then returns to its origin. The first flier is freed on landing without
        // joining the column, so the attacker is still on top when it is lifted. Neither flight is
        // given a sound.
        const int victim_bar = bar_of(a.victim);
        if (BackgammonBead *victim = take_flier(victim_bar)) {
            co_await fly(victim, a.hit_point, true, CAPTURE_SECONDS, cubic, out, QString(), true);
            if (!self)
                co_return;
        }
        if (BackgammonBead *attacker = take_flier(a.hit_point)) {
            co_await fly(attacker, a.attacker_origin, false, MOVE_SECONDS, cubic, out, QString(), true);
            if (!self)
                co_return;
        }
    }
    // Reached also when nothing could be lifted, so the columns end up with the final counts and
    // _animating is cleared in that case too.
    finish_animation(state);
}

void BackgammonBoard::clear_highlights()
{
    auto normal = [](BackgammonColumn *c) {
        if (!c)
            return;
        c->set_state(BackgammonColumn::Normal);
        c->set_top_selected(false);
    };
    // as_const keeps the loop from detaching, and so copying, the shared Qt list.
    for (const auto &c : std::as_const(_columns))
        normal(c);
    normal(_bar_down);
    normal(_bar_up);
    normal(_out_column_white);
    normal(_out_column_black);
}

void BackgammonBoard::highlight_selection(int selected_point, const QList<int> &destinations)
{
    // Earlier marks go first, so a call with an invalid point and no destinations simply clears
    // the board.
    clear_highlights();
    // A selection can be a point or a waiting checker on a bar; a tray code selects nothing.
    if (is_point(selected_point) || selected_point == BACKGAMMON_WAIT_ROW_WHITE || selected_point == BACKGAMMON_WAIT_ROW_BLACK) {
        if (BackgammonColumn *c = column_for(selected_point)) {
            c->set_state(BackgammonColumn::Selected);
            c->set_top_selected(true);
        }
    }
    for (int d : destinations) {
        // Destinations can be points or trays; other codes are passed over.
        if (!is_point(d) && d != BACKGAMMON_OUT_ROW_WHITE && d != BACKGAMMON_OUT_ROW_BLACK)
            continue;
        if (BackgammonColumn *c = column_for(d))
            c->set_state(BackgammonColumn::Destination);
    }
}

void BackgammonBoard::highlight_available(const QList<int> &origins)
{
    clear_highlights();
    for (int o : origins)
        if (is_point(o))
            if (BackgammonColumn *c = column_for(o))
                c->set_state(BackgammonColumn::Available);
}

// The area of the upper points in scene coordinates: both upper rows joined, then cut to the
// POINT_LENGTH share of their height, measured from the top where those points begin. It is null
// when neither row is found.
QRectF BackgammonBoard::top_row_rect() const
{
    QRectF r;
    for (const char *path : {"LeftSide/Up", "RightSide/Up"}) {
        QQuickItem *row = UiParts::find_path(const_cast<BackgammonBoard *>(this), QString::fromLatin1(path));
        if (!row)
            continue;
        const QRectF g(row->mapToScene(QPointF(0, 0)), row->size());
        // The first row found starts the area and the second extends it across the gap between
        // them: rows 300 wide at x 0 and x 340 give a width of 640.
        r = r.isNull() ? g : r.united(g);
    }
    if (r.isNull())
        return r;
    r.setHeight(r.height() * POINT_LENGTH);
    return r;
}
