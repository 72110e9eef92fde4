/*
 * Feeds match states to the living board and turns the board's picks and the button presses into
 * actions. Snapshots are cleaned by whole() before the base class sees them, and _draw_state()
 * then has the board follow the current state. Until the board has settled on that state _shown is
 * false, which holds back the dice display on the player's turn. Button presses are dropped while
 * the board is locked, and the shell is told with sent() before an action goes out.
 */
#include "living/backgammon/backgammon_game_living_controller.h"

#include "core/log.h"
#include "core/services/match_session.h"
#include "core/services/match_toast.h"
#include "living/backgammon/bg_living.h"
#include "living/living_shell.h"
#include "shared/ui/persian_digits.h"

#include <QQuickWindow>

using namespace Backgammon;

BackgammonGameLivingController::BackgammonGameLivingController(QQuickItem *parent) : BackgammonGameController(parent) {}

BackgammonGameLivingController::~BackgammonGameLivingController() = default;

void BackgammonGameLivingController::componentComplete()
{
    // The shell sets the board up for the match before the board readies itself.
    _make_shell();
    BackgammonGameController::componentComplete();
}

void BackgammonGameLivingController::_make_shell()
{
    // Both componentComplete() and _bind_board() call this, and whichever comes first builds the
    // shell.
    if (_shell)
        return;
    _shell = new LivingShell(this);
    _shell->setObjectName(QStringLiteral("LivingShell"));
    _living = qobject_cast<BgLiving *>(UiParts::find_item(this, QStringLiteral("Board")));
    if (!_living)
        Log::warn(QStringLiteral("backgammon living: the scene has no living Board"));
    _shell->prepare(_living, QStringLiteral("backgammon"));
}

// ---- states

bool BackgammonGameLivingController::has_board(const QJsonObject &state)
{
    return state.value(QLatin1String("BoardState")).isObject();
}

QJsonObject BackgammonGameLivingController::whole(const QJsonObject &state)
{
    QJsonObject out = BgLiving::tidy(state);
    const QJsonObject by = out.value(QLatin1String("AvailableMovesByColumn")).toObject();
    QJsonObject kept;
    // Columns whose list comes back empty from _real() are dropped, so a key left in the map means
    // that the column has at least one usable move.
    for (auto it = by.constBegin(); it != by.constEnd(); ++it) {
        const QJsonArray usable = BgLiving::_real(it.value());
        if (!usable.isEmpty())
            kept.insert(it.key(), usable);
    }
    out.insert(QStringLiteral("AvailableMovesByColumn"), kept);
    QJsonObject b = out.value(QLatin1String("BoardState")).toObject();
    for (const char *n : {"1", "2"}) {
        const QString key = QStringLiteral("Player%1State").arg(QLatin1String(n));
        QJsonObject p = b.value(key).toObject();
        const QJsonValue record = state.value(QStringLiteral("Player") + QLatin1String(n));
        // Only an empty id is filled, and from the untidied state: Player1's PlayerId goes into
        // BoardState's Player1State. An id that is already there wins.
        if (p.value(QLatin1String("PlayerId")).toString().isEmpty() && record.isObject()) {
            p.insert(QStringLiteral("PlayerId"), record.toObject().value(QLatin1String("PlayerId")));
            b.insert(key, p);
        }
    }
    out.insert(QStringLiteral("BoardState"), b);
    return out;
}

QString BackgammonGameLivingController::no_move_text(const QList<int> &dice)
{
    QStringList shown;
    // More than two dice are a double, so the face is named once: 6, 6, 6, 6 shows a single 6,
    // while 3, 5 shows both.
    if (dice.size() > 2)
        shown << QString::number(dice.first());
    else
        for (int d : dice)
            shown << QString::number(d);
    return NO_MOVE.arg(PersianDigits::from_ascii(shown.join(QStringLiteral("، "))));
}

void BackgammonGameLivingController::present(const BackgammonSnapshot &snapshot)
{
    // A snapshot without a board is ignored as a whole, so the last good state stays in place.
    if (!has_board(snapshot.State))
        return;
    BackgammonSnapshot clean = snapshot;
    clean.State = whole(snapshot.State);
    BackgammonGameController::present(clean);
}

// ---- the board

void BackgammonGameLivingController::_bind_board()
{
    _make_shell();
    _dice = qobject_cast<BackgammonDice *>(UiParts::find_item(this, QStringLiteral("Dice")));
    if (!_dice)
        Log::warn(QStringLiteral("backgammon living: the scene has no Dice display"));
    if (!_living)
        return;
    _living->set_throws_over_jumps(true);
    connect(_living, &LivingBoard::wants, this, &BackgammonGameLivingController::_on_board_wants);
    if (QQuickWindow *w = window()) {
        // The roll button's place depends on the window's size, so it is worked out again on each
        // change, but only while the button can be seen. Passing this as the connection's context
        // ends the calls when the controller is destroyed.
        auto replace = [this] {
            if (_dice && _dice->shown() && _dice->roll_visible())
                _place_roll_button();
        };
        connect(w, &QQuickWindow::widthChanged, this, replace);
        connect(w, &QQuickWindow::heightChanged, this, replace);
    }
}

bool BackgammonGameLivingController::_locked() const
{
    return _living && _living->is_locked();
}

void BackgammonGameLivingController::_draw_state()
{
    if (!_living)
        return;
    const QString from = session ? session->last_apply : QString();
    // A jump needs something on the board to jump from, so the first state is never one. Later a
    // start, a restore or a change of the near seat makes the board jump. The seat is set before
    // follow(), so that the state is laid out for the right side.
    const bool showing = !_living->shown_state().isEmpty();
    bool jump = showing && (from == u"start" || from == u"restore");
    const QString seat = _local_color() == PieceColor::White ? BgLiving::LIGHT : BgLiving::DARK;
    if (seat != _living->near_seat()) {
        _living->set_near(seat);
        jump = showing;
    }
    // Without a colour of their own the viewer can watch but not pick.
    _living->set_input_enabled(_local_color() != PieceColor::None);
    _living->follow(_state, jump);
    _shown = _living->is_settled();
    if (!_shown && _shell) {
        // The callback may run after this controller is gone, hence the guarded pointer. It
        // updates the dice mode again because _update_dice_mode() held the roll button back while
        // _shown was false.
        QPointer<BackgammonGameLivingController> self(this);
        _shell->when_shown([self] {
            if (!self)
                return;
            self->_shown = true;
            if (self->window() && self->_state_loaded)
                self->_update_dice_mode();
        });
    }
    // Clearing the marker once the turn passes, the dice are gone or a move can be undone lets the
    // next stuck roll be announced.
    const QJsonObject bs = board_state(_state);
    if (!_is_my_turn() || dice(bs).isEmpty() || can_undo(_state))
        _told_no_move = -1;
    else
        _tell_no_move();
}

void BackgammonGameLivingController::_tell_no_move()
{
    const QJsonObject bs = board_state(_state);
    const int used = _my_gem_rethrows_used(bs);
    const QList<int> faces = dice(bs);
    // The number of gem rethrows used marks the roll already announced, so redraws stay quiet.
    // With none used, the first call shows the notice and stores 0, and the following calls stop
    // here; after a rethrow the count is 1 and a second stuck roll is told too.
    if (_told_no_move == used || _concluded || _dice_flying() || !_is_my_turn() || faces.isEmpty() || can_undo(_state)
        || !BgLiving::_moves_of(_state).isEmpty())
        return;
    _told_no_move = used;
    MatchToast::match_toast(no_move_text(faces), MatchToast::INFO);
}

void BackgammonGameLivingController::_refresh_highlights()
{
    _clear_selection();
}

void BackgammonGameLivingController::set_dice_flying(bool on)
{
    BackgammonGameController::set_dice_flying(on);
    // _tell_no_move() keeps silent while the dice fly, so a notice held back then gets its chance
    // here.
    if (!on && _state_loaded)
        _tell_no_move();
}

void BackgammonGameLivingController::_update_dice_mode()
{
    if (!_dice)
        return;
    // Before the throw, the display stays hidden until the board has shown the state; the
    // when_shown() callback in _draw_state() then comes back here. A concluded game skips this and
    // goes to the base class.
    if (!_concluded && !_shown && _is_my_turn() && dice(board_state(_state)).isEmpty()) {
        _dice->set_hidden();
        return;
    }
    BackgammonGameController::_update_dice_mode();
    if (!_shown)
        _dice->set_gem_rethrow_shown(false);
}

bool BackgammonGameLivingController::auto_pilot_step()
{
    const bool acted = BackgammonGameController::auto_pilot_step();
    // The lock is read after the step, so a step that leaves the board locked does not call sent()
    // here.
    if (acted && !_locked() && _shell)
        _shell->sent();
    return acted;
}

bool BackgammonGameLivingController::_board_ready() const
{
    return _living && _living->is_settled() && !_living->is_locked();
}

QRectF BackgammonGameLivingController::board_top_row() const
{
    return _living ? _living->top_row_rect() : QRectF();
}

QRectF BackgammonGameLivingController::_roll_half() const
{
    if (!_living)
        return {};
    const QList<double> span = _living->half_span(QStringLiteral("right"));
    const QRectF b = _living->board_rect();
    // The span is in board units and spot() turns it into screen positions. Taking the smaller and
    // larger x keeps the rectangle's width positive whichever way round the ends fall.
    const double x0 = _living->spot(span[0], FIELD_MID).x(), x1 = _living->spot(span[1], FIELD_MID).x();
    return QRectF(QPointF(std::min(x0, x1), b.top()), QPointF(std::max(x0, x1), b.bottom()));
}

QPair<double, double> BackgammonGameLivingController::_free_band(double x0, double x1, const QRectF &half) const
{
    double top = half.top(), bottom = half.bottom();
    if (!_living)
        return {top, bottom};
    const QList<int> pos = BgLiving::_read(_state);
    // Only piles that overlap x0 to x1 count; one that just touches the edge does not. Counts are
    // signed by side, so their size is taken with abs().
    for (int slot = 0; slot <= 25; ++slot) {
        const QRectF r = _living->pile_rect(slot, std::abs(pos.value(slot)));
        if (r.isEmpty() || r.right() <= x0 || r.left() >= x1)
            continue;
        // A third strip value of 1 marks a pile that hangs from the top edge, so its bottom pushes
        // the band down; other piles push it up. In a half from 100 to 700, a top pile ending at
        // 260 and a low one starting at 520 leave 260 to 520.
        if (_living->strip(slot).value(2) == 1.0)
            top = std::max(top, r.bottom());
        else
            bottom = std::min(bottom, r.top());
    }
    return {top, bottom};
}

// ---- intents

void BackgammonGameLivingController::_on_board_wants(const QString &what, const QJsonObject &move)
{
    if (what != LivingBoard::WANT_MOVE || _concluded)
        return;
    Log::info(QStringLiteral("Backgammon intent: %1 -> %2 (dice %3)")
                  .arg(move.value(QLatin1String("FromPosition")).toVariant().toString(),
                       move.value(QLatin1String("ToPosition")).toVariant().toString(),
                       move.value(QLatin1String("DiceValue")).toVariant().toString()));
    // The shell is told first because directly connected slots run inside the emit and could
    // answer before it returns.
    if (_shell)
        _shell->sent();
    emit intent_submitted(BackgammonIntent(move));
}

void BackgammonGameLivingController::refused()
{
    if (_shell)
        _shell->refused();
}

void BackgammonGameLivingController::_on_throw_dice_pressed()
{
    // A press on a locked board is dropped before sent() is called, so it changes nothing in the
    // shell. Undo and the gem rethrow follow the same order.
    if (_locked())
        return;
    if (_shell)
        _shell->sent();
    BackgammonGameController::_on_throw_dice_pressed();
}

void BackgammonGameLivingController::_on_undo_pressed()
{
    if (_locked())
        return;
    if (_shell)
        _shell->sent();
    BackgammonGameController::_on_undo_pressed();
}

void BackgammonGameLivingController::_on_gem_rethrow_pressed()
{
    if (_locked())
        return;
    if (_shell)
        _shell->sent();
    BackgammonGameController::_on_gem_rethrow_pressed();
}
