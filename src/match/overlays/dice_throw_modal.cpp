/*
 * Drives the dice prompt through its states: show_turn_prompt opens PROMPT, a press moves to
 * ROLLING, resolve_throw brings the values and starts REVEAL, and finish returns to IDLE. play
 * shows a roll that had no open prompt. Nearly every animation step is a tween or a timer from
 * after, which stop_all_tweens can cut, while serial numbers make leftover callbacks harmless.
 * With external dice the modal only asks for the throw and then fades away. Two watchdogs close a
 * roll or a reveal that never ends.
 */
#include "match/overlays/dice_throw_modal.h"

#include "core/asset_resolver.h"
#include "core/log.h"
#include "core/services/match_toast.h"
#include "match/powers/power_help_popup.h"
#include "match/powers/power_icon.h"
#include "match/powers/power_slot.h"
#include "shared/catalog/dice_theme_settings.h"
#include "shared/ui/callable.h"
#include "shared/ui/dialogs/dialog_manager.h"
#include "shared/ui/fx/fx_emitters.h"
#include "shared/ui/fx/screen_fx.h"
#include "shared/ui/tween.h"
#include "shared/ui/ui_parts.h"
#include "shared/ui/ui_tree.h"
#include "singletons/audio/audio_manager.h"

#include <QMouseEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QRandomGenerator>
#include <cmath>
#include <limits>

namespace {

// Degrees in one radian, about 57.3; an angle of 0.1 radian becomes about 5.73 for the row's
// rotation.
constexpr double RAD = 180.0 / M_PI;

// Forces a value into a die's range: 0 becomes 1 and 9 becomes 6.
int clamp_die(int v)
{
    return std::clamp(v, 1, 6);
}

void play_sound(const QString &event)
{
    if (AudioManager *audio = AudioManager::Instance())
        audio->play_event(event);
}

// Gives an empty function when there is nothing to call, so callers can test it before use. The
// callable is held weakly and checked again when the action runs.
std::function<void()> action_of(const QVariant &v, QObject *owner)
{
    if (!v.isValid() || v.isNull())
        return {};
    QPointer<Callable> cb = Callable::from_variant(v, owner, qmlEngine(owner));
    if (!cb)
        return {};
    return [cb] {
        if (cb && cb->valid())
            cb->call();
    };
}

} // namespace

PowerRowEntry PowerRowEntry::from_variant(const QVariant &v)
{
    PowerRowEntry e;
    const QVariantMap m = v.toMap();
    e.icon = m.value(QStringLiteral("icon"));
    const QVariant tint = m.value(QStringLiteral("tint"));
    // White stands in both for a missing tint and for one that does not convert to a valid colour.
    e.tint = tint.isValid() && tint.value<QColor>().isValid() ? tint.value<QColor>() : QColor(Qt::white);
    e.passive = m.value(QStringLiteral("passive")).toBool();
    e.usable = m.value(QStringLiteral("usable")).toBool();
    e.power = m.value(QStringLiteral("power")).toInt();
    return e;
}

// Uses the same keys as from_variant, so an entry survives the trip both ways; a key changed here
// must change there too.
QVariantMap PowerRowEntry::to_variant() const
{
    return {{QStringLiteral("icon"), icon}, {QStringLiteral("tint"), tint}, {QStringLiteral("passive"), passive},
            {QStringLiteral("usable"), usable}, {QStringLiteral("power"), power}};
}

DiceThrowModal::DiceThrowModal(QQuickItem *parent) : UiControl(parent)
{
    mark_scene_root();
    // A Quick item accepts no mouse buttons by default, and mousePressEvent would not be called
    // without this.
    setAcceptedMouseButtons(Qt::LeftButton);
}

void DiceThrowModal::_ready()
{
    setVisible(false);
    required_item(QStringLiteral("Scrim"));
    required_item(QStringLiteral("Content"));
    required_item(QStringLiteral("DiceRow"));
    required_item(QStringLiteral("Die0"));
    required_item(QStringLiteral("Die1"));
    required_item(QStringLiteral("Prompt"));
    required_item(QStringLiteral("PowerRow"));
    if (QQuickItem *btn = required_item(QStringLiteral("ThrowButton")))
        UiParts::on_click(btn, this, [this] { on_throw_pressed(); });
    const QList<QQuickItem *> s = slots_();
    for (int i = 0; i < s.size(); ++i) {
        if (auto *slot = qobject_cast<PowerSlot *>(s[i])) {
            // The slot's position is the index reported on a click, and render_power_row fills the
            // slots by the same position, so it also points into the list of powers.
            slot->set_SlotIndex(i);
            connect(slot, &PowerSlot::clicked, this, &DiceThrowModal::on_slot_clicked);
        }
    }
}

QList<QQuickItem *> DiceThrowModal::slots_() const
{
    QQuickItem *row = part_item(QStringLiteral("PowerRow"));
    QQuickItem *holder = row ? UiParts::find_path(row, QStringLiteral("Slots")) : nullptr;
    QList<QQuickItem *> out;
    if (!holder)
        return out;
    for (QQuickItem *c : holder->childItems()) {
        // A Repeater is itself a child item beside the slots it makes; counting it would shift the
        // slot indexes.
        if (c->metaObject()->className() != QByteArray("QQuickRepeater"))
            out.append(c);
    }
    return out;
}

// Settings and looks.

void DiceThrowModal::set_state(State s)
{
    if (_state == s)
        return;
    _state = s;
    emit state_changed();
}

void DiceThrowModal::set_external_dice(bool on)
{
    if (_external_dice == on)
        return;
    _external_dice = on;
    emit external_dice_changed();
}

// qFuzzyCompare is unreliable against 0, and these values often are 0, so both sides are raised by
// 1. An unchanged value emits nothing.
#define TORVA_SETTER(name, field)          \
    void DiceThrowModal::name(double v)    \
    {                                      \
        if (qFuzzyCompare(field + 1, v + 1)) \
            return;                        \
        field = v;                         \
        emit look_changed();               \
    }
TORVA_SETTER(set_scrim_alpha, _scrim_alpha)
TORVA_SETTER(set_card_alpha, _card_alpha)
TORVA_SETTER(set_content_alpha, _content_alpha)
TORVA_SETTER(set_row_rotation, _row_rotation)
TORVA_SETTER(set_row_scale, _row_scale)
TORVA_SETTER(set_button_scale, _button_scale)
#undef TORVA_SETTER

void DiceThrowModal::set_look(bool prompt, bool row, bool die0, bool die1)
{
    _prompt_shown = prompt;
    _dice_row_shown = row;
    _die0_shown = die0;
    _die1_shown = die1;
    // Emitted even if no flag changed, because callers write the alpha fields directly just before
    // and rely on this one signal to publish them.
    emit look_changed();
}

void DiceThrowModal::set_face(int die, int face)
{
    // The theme is read for each face, so a change of theme shows from the next face on.
    const int kind = DiceThemeSettings::get_current();
    const QString path = DiceThemeSettings::get_face_path(kind, face);
    // A missing face picture leaves the die's previous one.
    const bool have = AssetResolver::exists(path);
    if (die == 0) {
        _die0_face = face;
        if (have)
            _die0_source = AssetResolver::resolve_url(path);
    } else {
        _die1_face = face;
        if (have)
            _die1_source = AssetResolver::resolve_url(path);
    }
    emit faces_changed();
}

// Timers on frame time, so tests step them.

Tween *DiceThrowModal::after(double seconds, std::function<void()> fn)
{
    Tween *t = Tween::create(this)->pause(seconds)->on_finished(std::move(fn));
    // Registered so that stop_all_tweens can cancel the step before it runs.
    _timers.append(t);
    return t;
}

// Cuts the timers and the three named tweens. The watchdogs, the pop in land and the puff's
// removal are not in these lists and run on.
void DiceThrowModal::stop_all_tweens()
{
    for (const QPointer<Tween> &t : std::as_const(_timers)) {
        if (t)
            t->kill();
    }
    _timers.clear();
    for (Tween *t : {_main_tween.data(), _jitter_tween.data(), _pulse_tween.data()}) {
        if (t)
            t->kill();
    }
    _jitter = false;
    // Outdates a face_cycle step that is still pending, as it compares this number with the one it
    // was scheduled under.
    ++_cycle_serial;
    set_button_scale(1.0);
}

// Opening.

void DiceThrowModal::show_turn_prompt(const QVariant &on_throw, const QVariant &powers, const QVariant &on_power)
{
    QList<PowerRowEntry> entries;
    for (const QVariant &p : powers.toList())
        entries.append(PowerRowEntry::from_variant(p));
    std::function<void(int)> power_fn;
    if (on_power.isValid() && !on_power.isNull()) {
        QPointer<Callable> cb = Callable::from_variant(on_power, this, qmlEngine(this));
        if (cb) {
            power_fn = [cb](int i) {
                if (cb && cb->valid())
                    cb->call({i});
            };
        }
    }
    // The QML values are now plain C++ ones, so both ways of opening share the same path.
    show_turn_prompt_fn(action_of(on_throw, this), entries, power_fn);
}

void DiceThrowModal::show_turn_prompt_fn(std::function<void()> on_throw, const QList<PowerRowEntry> &powers,
                                         std::function<void(int)> on_power)
{
    _on_throw = std::move(on_throw);
    _on_power = std::move(on_power);
    // The callbacks and powers are renewed in any state, but only an idle modal opens. A second
    // call during PROMPT thus refreshes the row without restarting the animation.
    render_power_row(powers);
    if (_state != IDLE)
        return;
    // A dismissed prompt is already IDLE while its fade still runs; without this stop the old fade
    // would go on lowering the new prompt's opacity.
    stop_all_tweens();
    set_state(PROMPT);
    setVisible(true);
    setOpacity(1.0);
    _scrim_alpha = 0.0;
    _card_alpha = 0.0;
    _content_alpha = 0.0;
    set_look(true, false, true, false);
    if (ScreenFx *fx = ScreenFx::Instance())
        fx->edge_pulse(TURN_TINT);
    play_sound(QStringLiteral("ui_tone"));
    _main_tween = Tween::create(this)
                      ->track(this, "scrim_alpha", SCRIM_ALPHA, 0.14, QEasingCurve::OutSine)
                      ->track(this, "card_alpha", 1.0, 0.14, QEasingCurve::OutSine)
                      ->track(this, "content_alpha", 1.0, 0.14, QEasingCurve::OutSine)
                      ->on_finished([this] {
                          // The button starts to pulse only if the prompt is still waiting once it
                          // has faded in.
                          if (_state != PROMPT)
                              return;
                          _pulse_tween = Tween::create(this)
                                             ->track(this, "button_scale", 1.08, 0.5, QEasingCurve::InOutSine)
                                             ->then()
                                             ->track(this, "button_scale", 1.0, 0.5, QEasingCurve::InOutSine)
                                             ->set_loops(0);
                      });
}

void DiceThrowModal::render_power_row(const QList<PowerRowEntry> &powers)
{
    const QList<QQuickItem *> s = slots_();
    bool any = false;
    for (int i = 0; i < s.size(); ++i) {
        // Slots past the end of the list get a default entry, which clears what an earlier prompt
        // left there. Powers beyond the number of slots are not shown.
        const PowerRowEntry e = i < powers.size() ? powers[i] : PowerRowEntry();
        const QImage icon = PowerHelpPopup::b_power_icon(power_image_of(e.icon));
        const bool has_icon = !icon.isNull();
        if (auto *slot = qobject_cast<PowerSlot *>(s[i])) {
            slot->set_icon_from(QVariant::fromValue(icon), PowerHelpPopup::b_power_tint(icon, e.tint));
            slot->set_passive(e.passive);
            slot->set_usable(e.usable);
        }
        // A slot without an icon is hidden but keeps its index, so the clicks on the others still
        // match the list.
        s[i]->setVisible(has_icon);
        any = any || has_icon;
    }
    if (_power_row_shown != any) {
        _power_row_shown = any;
        emit power_row_changed();
    }
}

void DiceThrowModal::on_slot_clicked(int slot_index)
{
    // The state stays PROMPT, so using a power does not take the place of the throw.
    if (_state == PROMPT && _on_power)
        _on_power(slot_index);
}

// The throw.

void DiceThrowModal::on_throw_pressed()
{
    if (_state == PROMPT)
        do_throw();
}

// The meaning depends on the state: in PROMPT it throws, in REVEAL it skips to the result, and in
// ROLLING it does nothing, as the values are not known yet.
void DiceThrowModal::press()
{
    if (_state == PROMPT) {
        do_throw();
    } else if (_state == REVEAL) {
        stop_all_tweens();
        set_row_rotation(0);
        set_row_scale(1.0);
        // The stop may have cancelled the landing, so the final faces are set here before the
        // short fade.
        set_face(0, _a);
        if (_two)
            set_face(1, _b);
        fade_out(0.1, [this] { finish(); });
    }
}

void DiceThrowModal::mousePressEvent(QMouseEvent *event)
{
    // An idle modal can still be visible while it fades out; ignoring the press lets it reach the
    // items below. In other states the press is swallowed, even when it has no effect.
    if (_state == IDLE) {
        event->ignore();
        return;
    }
    event->accept();
    press();
}

void DiceThrowModal::do_throw()
{
    // Set before any callback runs, because on_throw may call resolve_throw at once and that has
    // to find ROLLING. It also turns a second press into a no-op.
    set_state(ROLLING);
    arm_rolling_watchdog();
    if (_pulse_tween)
        _pulse_tween->kill();
    set_button_scale(1.0);
    play_sound(QStringLiteral("dice_roll"));
    if (_external_dice) {
        _main_tween = Tween::create(this)->track(this, "opacity", 0.0, 0.12)->on_finished([this] {
            // If the result came before the fade ended, the state has moved on and the modal's
            // visibility is no longer this fade's to change.
            if (_state == ROLLING)
                setVisible(false);
        });
        emit throw_tapped();
        if (_on_throw)
            _on_throw();
        return;
    }
    // One die rolls at first, since the number of dice is known only with the result;
    // resolve_throw shows the second if there is one.
    set_look(false, true, true, false);
    after(0.0, [this] {
        set_row_rotation(0);
        set_row_scale(1.0);
    });
    start_jitter();
    face_cycle(0);
    // Called last, so that a result delivered inside it finds the rolling animation set up and can
    // end it.
    if (_on_throw)
        _on_throw();
}

void DiceThrowModal::face_cycle(int i)
{
    if (_state != ROLLING)
        return;
    // Steps through the faces in order: i = 0 gives 1, i = 5 gives 6 and i = 6 gives 1 again.
    set_face(0, (i % 6) + 1);
    const int serial = _cycle_serial;
    after(FACE_STEP_SEC, [this, i, serial] {
        if (serial == _cycle_serial)
            face_cycle(i + 1);
    });
}

void DiceThrowModal::start_jitter()
{
    _jitter = true;
    jitter_step();
}

// Each swing starts the next when it ends, until _jitter is cleared.
void DiceThrowModal::jitter_step()
{
    if (!_jitter)
        return;
    // Maps a random number from 0 to 1 onto -1 to 1, so 0.75 gives half the largest angle to the
    // positive side.
    const double angle = (QRandomGenerator::global()->generateDouble() * 2.0 - 1.0) * JITTER_RAD * RAD;
    _jitter_tween = Tween::create(this)->track(this, "row_rotation", angle, JITTER_SEC)->on_finished([this] {
        jitter_step();
    });
}

void DiceThrowModal::arm_rolling_watchdog()
{
    // An older watchdog is not killed but outdated: if a second throw raises the number from 1 to
    // 2, the first one's timer finds 1 and returns.
    const int serial = ++_roll_serial;
    // Not among the tweens that a stop kills: only a new arming or a state change ends it.
    Tween::create(this)->pause(ROLLING_TIMEOUT_SEC)->on_finished([this, serial] {
        if (serial != _roll_serial || _state != ROLLING)
            return;
        Log::info(QStringLiteral("[Dice] no roll result after %1s — releasing the throw prompt")
                      .arg(QString::number(ROLLING_TIMEOUT_SEC, 'f', 0)));
        // Runs before the signal, so a listener finds the modal IDLE and can open the prompt again
        // straight away.
        dismiss_prompt();
        emit rolling_timed_out();
        if (DialogManager::Instance())
            MatchToast::match_toast(ROLL_FAILED, MatchToast::INFO);
    });
}

// Ends a reveal whose own animation never reached finish. The serial keeps the timer of an earlier
// reveal from closing a later one.
void DiceThrowModal::arm_reveal_watchdog()
{
    const int serial = ++_reveal_serial;
    Tween::create(this)->pause(REVEAL_TIMEOUT_SEC)->on_finished([this, serial] {
        if (serial == _reveal_serial && _state == REVEAL)
            finish();
    });
}

// Results.

bool DiceThrowModal::read_values(const QList<int> &list)
{
    if (list.isEmpty())
        return false;
    _a = clamp_die(list.at(0));
    _two = list.size() >= 2;
    // A single die leaves _b at 0, which is never a real face, so the test for a six in land
    // cannot match it. {3, 9} is read as 3 and 6, and values after the second are ignored.
    _b = _two ? clamp_die(list.at(1)) : 0;
    return true;
}

void DiceThrowModal::finish()
{
    stop_all_tweens();
    set_state(IDLE);
    setVisible(false);
    // Restored only after hiding, so the faded modal does not flash up and the next opening does
    // not start transparent.
    setOpacity(1.0);
}

// Kept in _main_tween so that stop_all_tweens can cancel the fade, and with it whatever was to
// follow.
void DiceThrowModal::fade_out(double seconds, std::function<void()> then)
{
    _main_tween = Tween::create(this)->track(this, "opacity", 0.0, seconds)->on_finished(std::move(then));
}

// An empty list means no roll and closes the modal. External dice need only the close as well.
// Otherwise a visible prompt or roll turns into the reveal in place, and in any other case play
// runs the whole animation.
void DiceThrowModal::resolve_throw(const QList<int> &values)
{
    if (values.isEmpty()) {
        finish();
        return;
    }
    if (_external_dice) {
        if (_state != IDLE)
            finish();
        return;
    }
    read_values(values);
    if (isVisible() && (_state == ROLLING || _state == PROMPT)) {
        set_state(REVEAL);
        arm_reveal_watchdog();
        if (_pulse_tween)
            _pulse_tween->kill();
        set_button_scale(1.0);
        // Ends the face cycle but not the shaking, which goes on until land stops it.
        ++_cycle_serial;
        set_look(false, true, true, _two);
        after(0.0, [this] {
            land();
            // The result stays for 0.6 seconds and then fades for 0.3.
            after(0.6, [this] { fade_out(0.3, [this] { finish(); }); });
        });
        return;
    }
    play(values);
}

void DiceThrowModal::play(const QList<int> &values)
{
    if (!read_values(values))
        return;
    stop_all_tweens();
    set_state(REVEAL);
    arm_reveal_watchdog();
    setVisible(true);
    setOpacity(1.0);
    // Written without a signal of their own; set_look below publishes them.
    _scrim_alpha = 0.0;
    _card_alpha = 0.0;
    set_look(false, true, true, _two);
    // The opening faces never equal the result: for a first die of 4 this shows 1, and for a
    // second die of 4 the line below shows 2.
    set_face(0, ((_a + 2) % 6) + 1);
    if (_two)
        set_face(1, ((_b + 3) % 6) + 1);
    after(0.0, [this] {
        set_row_rotation(0);
        set_row_scale(0.6);
        set_content_alpha(0.0);
        play_sound(QStringLiteral("dice_roll"));
        _main_tween = Tween::create(this)
                          ->track(this, "scrim_alpha", SCRIM_ALPHA, 0.12, QEasingCurve::OutSine)
                          ->track(this, "card_alpha", 1.0, 0.12, QEasingCurve::OutSine)
                          ->track(this, "content_alpha", 1.0, 0.12, QEasingCurve::OutSine)
                          ->track(this, "row_scale", 1.15, 0.12, QEasingCurve::OutBack)
                          ->then()
                          ->track(this, "row_scale", 1.0, 0.06)
                          ->on_finished([this] {
                              start_jitter();
                              // All seven changes are scheduled at once, one step apart, and the
                              // landing follows one step after the last. With _a = 3 the first die
                              // shows 4, 6, 2, 4, 6, 2, 4 and then lands on 3. The second die also
                              // ends on a face other than its result, so the landing is always a
                              // visible change.
                              for (int i = 0; i < 7; ++i) {
                                  after(FACE_STEP_SEC * i, [this, i] {
                                      set_face(0, ((_a + 2 * i) % 6) + 1);
                                      if (_two)
                                          set_face(1, ((_b + 2 * i + 1) % 6) + 1);
                                  });
                              }
                              after(FACE_STEP_SEC * 7, [this] {
                                  land();
                                  after(0.6, [this] { fade_out(0.3, [this] { finish(); }); });
                              });
                          });
    });
}

void DiceThrowModal::land()
{
    // Cleared before the kill so that no further swing can start; the rotation is levelled after
    // it, when nothing turns the row any more.
    _jitter = false;
    if (_jitter_tween)
        _jitter_tween->kill();
    set_row_rotation(0);
    set_face(0, _a);
    if (_two)
        set_face(1, _b);
    set_row_scale(1.2);
    Tween::create(this)->track(this, "row_scale", 1.0, 0.18, QEasingCurve::OutBack);
    // Two dice always get the lucky puff, a single die only on a 6: {1, 2} and {6} do, {3} does
    // not.
    spawn_puff(_two || _a == 6 || _b == 6);
    emit landed();
}

void DiceThrowModal::spawn_puff(bool lucky)
{
    // Recorded before the checks, so the chosen variant is known even when no puff can be made.
    _last_puff = lucky ? 1 : 0;
    QQmlEngine *engine = qmlEngine(this);
    QQuickItem *row = part_item(QStringLiteral("DiceRow"));
    if (!engine || !row)
        return;
    // Loaded synchronously because the object is created on the next line, and create fails on a
    // component that is not ready.
    QQmlComponent c(engine, QUrl(PUFF_URL), QQmlComponent::PreferSynchronous);
    QObject *made = c.create(qmlContext(this));
    auto *puff = qobject_cast<FxEmitter *>(made);
    if (!puff) {
        delete made;
        return;
    }
    // Keeps the QML engine from collecting the puff; its parent and the timer below decide how
    // long it lives.
    QQmlEngine::setObjectOwnership(puff, QQmlEngine::CppOwnership);
    puff->setParent(this);
    puff->setParentItem(this);
    // A throwaway puff this modal made: its variant is chosen as it is made.
    puff->set_variant(_last_puff);
    // The centre of the dice row in this modal's coordinates. As the puff is a child of the modal
    // and not of the row, it does not turn or scale with the dice.
    puff->setPosition(mapFromItem(row, QPointF(row->width() / 2, row->height() / 2)));
    puff->restart_emission();
    QPointer<QQuickItem> p(puff);
    Tween::create(this)->pause(0.8)->on_finished([p] {
        if (p)
            UiTree::remove_item(p);
    });
}

void DiceThrowModal::dismiss_prompt()
{
    if (_state == IDLE)
        return;
    stop_all_tweens();
    // The state is IDLE before the fade starts, so a new prompt may open during it. The check in
    // the callback then finds PROMPT and leaves the new prompt alone.
    set_state(IDLE);
    fade_out(0.15, [this] {
        if (_state == IDLE)
            finish();
    });
}

// Gives scene coordinates, and an empty rectangle unless the prompt is open. Content stands in
// when there is no Frame.
QRectF DiceThrowModal::prompt_card_rect() const
{
    if (_state != PROMPT || !isVisible())
        return {};
    QQuickItem *card = part_item(QStringLiteral("Frame"));
    if (!card)
        card = part_item(QStringLiteral("Content"));
    if (!card)
        return {};
    return card->mapRectToScene(QRectF(0, 0, card->width(), card->height()));
}

QPointF DiceThrowModal::throw_button_center() const
{
    // Infinity means there is no button to press; (0, 0) would be a real point in the scene.
    const double inf = std::numeric_limits<double>::infinity();
    QQuickItem *btn = part_item(QStringLiteral("ThrowButton"));
    if (_state != PROMPT || !isVisible() || !btn || !btn->isVisible())
        return QPointF(inf, inf);
    return btn->mapToScene(QPointF(btn->width() / 2, btn->height() / 2));
}
