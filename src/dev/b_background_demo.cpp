/*
 * Drives a cave background from button handlers and turns its signals into one status line.
 * _ready() finds the cave and connects it; until then, or without one, the handlers leave the cave
 * alone and the labels show defaults. The tilt sweep runs on the shared FrameTicker:
 * toggle_sweep() wakes it, and frame() then asks for its own next wake-up for as long as the sweep
 * is on.
 */
#include "dev/b_background_demo.h"

#include "core/frame_ticker.h"
#include "living/cave/b_background.h"
#include "dev/b_background_texts.h"

#include <array>

namespace {

// Tilts in the order they are shown: the four corners, then level. At 1.5 per step a round takes 5
// * 1.5 = 7.5.
constexpr std::array<QPointF, 5> SWEEP{{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}, {0, 0}}};

} // namespace

BBackgroundDemo::BBackgroundDemo(QQuickItem *parent) : UiControl(parent)
{
    mark_scene_root();
    // The callback captures this, so the id is kept for the destructor to unregister it; otherwise
    // the ticker would hold a callback into a dead object.
    _tick_id = FrameTicker::Instance()->add(this, [this](double dt) { frame(dt); });
}

BBackgroundDemo::~BBackgroundDemo()
{
    FrameTicker::Instance()->remove(_tick_id);
}

void BBackgroundDemo::_ready()
{
    // The cast gives null for a missing part and for one of another type; both end the setup here.
    _cave = qobject_cast<BBackground *>(required_part(QStringLiteral("CaveBackground")));
    if (!_cave)
        return;
    connect(_cave, &BBackground::dive_finished, this, [this] { set_status(BBackgroundTexts::DIVE_FINISHED); });
    connect(_cave, &BBackground::emerge_finished, this, [this] { set_status(BBackgroundTexts::EMERGE_FINISHED); });
    // A tap at (12.4, 80.6) on water reads "pool tap 12,81", as qRound takes the nearest whole
    // number.
    connect(_cave, &BBackground::tapped, this, [this](QPointF p, bool water) {
        set_status((water ? BBackgroundTexts::POOL : BBackgroundTexts::GROUND)
                   + BBackgroundTexts::TAP.arg(qRound(p.x())).arg(qRound(p.y())));
    });
    connect(_cave, &BBackground::settings_changed, this, &BBackgroundDemo::labels_changed);
    // Bindings may have read the labels while _cave was still null, so they are told to read them
    // again.
    emit labels_changed();
}

void BBackgroundDemo::set_status(const QString &s)
{
    // An unchanged text emits nothing: two dives finishing in a row give one status_changed.
    if (s == _status)
        return;
    _status = s;
    emit status_changed();
}

QString BBackgroundDemo::mode_text() const
{
    const bool login = _cave && _cave->mode() == QLatin1String("login");
    return BBackgroundTexts::MODE + (login ? BBackgroundTexts::MODE_LOGIN : BBackgroundTexts::MODE_HOME);
}

QString BBackgroundDemo::motion_text() const
{
    // Without a cave the motion reads as on.
    return BBackgroundTexts::MOTION + (!_cave || _cave->motion_enabled() ? BBackgroundTexts::ON : BBackgroundTexts::OFF);
}

QString BBackgroundDemo::dive_text() const { return BBackgroundTexts::DIVE; }
QString BBackgroundDemo::emerge_text() const { return BBackgroundTexts::EMERGE; }
QString BBackgroundDemo::roll_text() const { return BBackgroundTexts::ROLL; }
QString BBackgroundDemo::big_roll_text() const { return BBackgroundTexts::BIG_ROLL; }
QString BBackgroundDemo::sweep_text() const { return BBackgroundTexts::SWEEP; }

void BBackgroundDemo::dive()
{
    if (_cave)
        _cave->dive();
}

void BBackgroundDemo::emerge()
{
    if (_cave)
        _cave->emerge();
}

void BBackgroundDemo::roll()
{
    if (_cave)
        _cave->roll(false);
}

void BBackgroundDemo::big_roll()
{
    if (_cave)
        _cave->roll(true);
}

void BBackgroundDemo::toggle_sweep()
{
    _sweeping = !_sweeping;
    if (_sweeping) {
        _sweep_step = 0;
        // No time left means the first corner is due at the very next frame instead of one step
        // later.
        _sweep_left = 0;
        FrameTicker::Instance()->wake();
    } else if (_cave) {
        _cave->clear_tilt();
    }
    emit labels_changed();
}

void BBackgroundDemo::toggle_mode()
{
    // Any mode other than "login" switches to "login".
    if (_cave)
        _cave->set_mode(_cave->mode() == QLatin1String("login") ? QStringLiteral("home") : QStringLiteral("login"));
}

void BBackgroundDemo::toggle_motion()
{
    if (_cave)
        _cave->set_motion_enabled(!_cave->motion_enabled());
}

void BBackgroundDemo::frame(double dt)
{
    // Leaving before wake_in() is what ends the sweep: no further frame is requested.
    if (!_sweeping || !_cave)
        return;
    _sweep_left -= dt;
    if (_sweep_left <= 0) {
        _cave->set_tilt(SWEEP[size_t(_sweep_step) % SWEEP.size()]);
        _sweep_step = (_sweep_step + 1) % int(SWEEP.size());
        // Set afresh rather than added to, so a late frame lengthens the round but skips no
        // corner. From 0 left and dt 0.02, the remainder is -0.02: corner 0 is shown, the step
        // becomes 1 and 1.5 is left.
        _sweep_left = SWEEP_STEP;
    }
    FrameTicker::Instance()->wake_in(std::max(0.0, _sweep_left));
}
