/*
 * Drives a living board on behalf of a match controller. prepare() comes first: it stores the
 * board and sets it up, and several later calls do nothing without one. sent() and when_shown()
 * each start a countdown that frame() runs down, asking for further ticks while either is pending.
 * all_shown() and conclude() wait separately, as coroutines that look at the board every frame.
 * The board is held weakly, so its presence is tested before use.
 */
#include "living/living_shell.h"

#include "core/clock.h"
#include "core/frame_ticker.h"
#include "core/services/match_league.h"
#include "living/banter_director.h"
#include "living/living_board.h"
#include "match/dice_throw/dice_throw.h"
#include "shared/catalog/cosmetic_catalog.h"
#include "shared/catalog/power_pickup_catalog.h"
#include "shared/ui/tween.h"
#include "shared/ui/ui_motion.h"
#include "singletons/audio/audio_manager.h"

#include <QQuickItem>

#include <cmath>

const QMap<QString, QString> &LivingShell::SOUNDS()
{
    static const QMap<QString, QString> t{{LivingBoard::CUE_STEP, QStringLiteral("piece_move")},
                                          {LivingBoard::CUE_LAND, QStringLiteral("piece_move")},
                                          {LivingBoard::CUE_HOME, QStringLiteral("piece_move")},
                                          {LivingBoard::CUE_HIT, QStringLiteral("piece_capture")},
                                          {LivingBoard::CUE_SNAKE, QStringLiteral("snake_bite")},
                                          {LivingBoard::CUE_SLIDE, QStringLiteral("snake_slide")},
                                          {LivingBoard::CUE_LADDER, QStringLiteral("ladder_climb")},
                                          {LivingBoard::CUE_REFUSE, QStringLiteral("illegal_move")}};
    return t;
}

LivingShell::LivingShell(QObject *parent) : QObject(parent)
{
    _tick_id = FrameTicker::Instance()->add(this, [this](double dt) { frame(dt); });
}

LivingShell::~LivingShell()
{
    FrameTicker::Instance()->remove(_tick_id);
}

void LivingShell::prepare(LivingBoard *board, const QString &game_id)
{
    _board = board;
    _game = game_id;
    _sounds = SOUNDS();
    if (_game != u"snakeLadder")
        _sounds.remove(LivingBoard::CUE_REFUSE);
    if (!board)
        return;
    board->set_calm(UIMotion::reduced_motion());
    board->set_external_dice(true);
    for (const QString &colour : COLORS)
        _skins.insert(colour, _game == u"backgammon" ? QString() : CosmeticCatalog::match_bead_skin(colour));
    board->set_arena(MatchLeague::own_arena(_game));
    refresh_pickup_icon();
    // Preparing the same board twice must not play each cue twice.
    connect(board, &LivingBoard::cue, this, &LivingShell::on_cue, Qt::UniqueConnection);
    if (board->is_ready())
        set_manners();
    else
        connect(board, &UiControl::ready, this, &LivingShell::set_manners, Qt::SingleShotConnection);
}

void LivingShell::set_manners()
{
    if (_board && _board->banter_director())
        _board->banter_director()->set_rude(BanterDirector::rude_allowed());
}

void LivingShell::dress(const QString &seat, const QString &avatar)
{
    if (!_board)
        return;
    if (_board->look_of(seat) != Looks::resolve(avatar))
        _board->set_look(seat, avatar);
    const QString skin = _skins.value(seat);
    if (_board->skin_of(seat) != skin)
        _board->set_skin(seat, skin);
}

void LivingShell::refresh_pickup_icon()
{
    if (!_board)
        return;
    const QString key = PowerPickupCatalog::selected_key();
    _board->set_pickup_icon(key == PowerPickupCatalog::DEFAULT_KEY ? QString() : PowerPickupCatalog::path_for(key));
}

void LivingShell::flare(bool big)
{
    if (_board)
        _board->roll(big);
}

void LivingShell::size_dice(DiceThrowBase *dice, int n)
{
    if (dice && _board)
        dice->set_die_px(_board->dice_px(n));
}

ThrowPlan LivingShell::throw_dice(DiceThrowBase *dice, const QList<int> &values, const QRectF &land, const QVariant &side,
                                  const QString &theme, bool at_rest)
{
    _tries = 0;
    if (!dice || values.isEmpty())
        return {};
    const bool rattling = dice->is_anticipating();
    // Dice already rattling in the right number keep their size; otherwise they are sized for the
    // new count before planning.
    if (!(rattling && dice->dice_rects().size() == values.size()))
        size_dice(dice, int(values.size()));
    // Without a usable side the throw starts below the landing area: for a rectangle at (100, 200)
    // of 80 by 40 the origin is (140, 260), which makes the direction straight up on screen. An
    // item or point replaces it, as do the dice's own bounds if they are rattling and no side was
    // given.
    QPointF origin = land.center() + QPointF(0, land.height());
    if (auto *control = side.value<QQuickItem *>())
        origin = control->mapRectToScene(QRectF(0, 0, control->width(), control->height())).center();
    else if (side.typeId() == QMetaType::QPointF)
        origin = side.toPointF();
    else if (!side.isValid() && rattling)
        origin = dice->get_dice_bounds().center();
    // The landing area is in scene coordinates while the plan needs the dice item's own. The
    // direction is a vector, so the translation is stripped from the matrix before mapping it.
    const QTransform inv = dice->itemTransform(nullptr, nullptr).inverted();
    const QTransform turn(inv.m11(), inv.m12(), inv.m21(), inv.m22(), 0, 0);
    QPointF dir = turn.map(land.center() - origin);
    const double len = std::hypot(dir.x(), dir.y());
    dir = len > 0 ? dir / len : QPointF(0, -1);
    const QRectF local = inv.mapRect(land);
    LocalThrowPlan best;
    bool have = false;
    // The plan with the smallest fit_err wins, and the search stops as soon as one reaches zero:
    // errors of 5, 2 and 0 use three of the 24 tries.
    for (int i = 0; i < THROW_TRIES; ++i) {
        const LocalThrowPlan plan = dice->plan_throw_local(values, local, dir, dice->rattle_mirror());
        ++_tries;
        if (!have || plan.fit_err < best.fit_err) {
            best = plan;
            have = true;
        }
        if (best.fit_err <= 0)
            break;
    }
    if (!have || best.is_empty())
        return {};
    return dice->throw_planned(values, best, theme, at_rest);
}

void LivingShell::sent()
{
    if (!_board)
        return;
    _board->lock();
    _answer = ANSWER_SEC;
    FrameTicker::Instance()->wake();
}

void LivingShell::refused()
{
    _answer = 0;
    if (_board)
        _board->ask_again();
    emit reopened();
}

void LivingShell::when_shown(std::function<void()> then)
{
    // An empty request just cancels the one waiting. With a settled board, or none, the callback
    // runs before this function returns.
    _then = nullptr;
    if (!then)
        return;
    if (!_board || _board->is_settled()) {
        then();
        return;
    }
    _then = std::move(then);
    _then_left = SHOWN_SEC;
    FrameTicker::Instance()->wake();
}

bool LivingShell::in_tree() const
{
    return _board && _board->window();
}

QCoro::Task<bool> LivingShell::all_shown(double max_sec)
{
    // The shell can be destroyed while the coroutine is suspended, so self is tested before any
    // member is touched after each frame.
    QPointer<LivingShell> self(this);
    const double deadline = Clock::monotonic_sec() + max_sec;
    while (self && in_tree() && !_board->is_settled()) {
        if (Clock::monotonic_sec() >= deadline - 1e-9)
            co_return false;
        co_await next_frame();
    }
    co_return self && in_tree();
}

QCoro::Task<bool> LivingShell::conclude(bool local_won, double spent)
{
    _answer = 0;
    _then = nullptr;
    if (!_board)
        co_return false;
    _board->conclude(local_won);
    // Time already spent comes off the six seconds: 2 leaves 4, while 7 leaves 0, which still
    // succeeds if the board is settled already.
    co_return co_await all_shown(std::max(RESULT_SEC - spent, 0.0));
}

QString LivingShell::sound_of(const QString &what, const QString &seat) const
{
    // Steps and refusals of other seats are silent, while their other cues are looked up as usual.
    // A cue without a seat is not filtered.
    if ((what == LivingBoard::CUE_STEP || what == LivingBoard::CUE_REFUSE) && !seat.isEmpty() && _board &&
        seat != _board->_own_seat())
        return {};
    return _sounds.value(what);
}

void LivingShell::on_cue(const QString &what)
{
    if (!_board)
        return;
    const QString event = sound_of(what, _board->cue_seat_name());
    if (event.isEmpty())
        return;
    if (AudioManager *audio = AudioManager::Instance())
        audio->play_event(event);
}

void LivingShell::frame(double dt)
{
    if (!_board)
        return;
    if (_answer > 0) {
        // The board was unlocked some other way, so the wait ends without reopened().
        if (!_board->is_locked()) {
            _answer = 0;
        } else {
            _answer -= dt;
            if (_answer <= 0) {
                // Reset before the signal, so that a handler calling sent() can start a new
                // countdown.
                _answer = 0;
                _board->ask_again();
                emit reopened();
            }
        }
    }
    if (_then) {
        _then_left -= dt;
        if (_board->is_settled() || _then_left <= 0) {
            // The callback is moved out and cleared before it runs, because it may call
            // when_shown() itself; clearing afterwards would lose that new request.
            std::function<void()> run = std::move(_then);
            _then = nullptr;
            run();
        }
    }
    if (_answer > 0 || _then)
        FrameTicker::Instance()->wake();
}
