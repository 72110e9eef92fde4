/*
 * Shows one of three panels at a time and animates the arrival, the switches and the exit. _active
 * names the current panel, while _switching and _leaving make switch_to() refuse requests during a
 * change or an exit. _ready() starts and hides the panels before it decides whether login appears.
 * transition_out() records where the items stood, so that restore_transition() can put them back
 * if the exit is undone.
 */
#include "screens/account/auth_shell.h"

#include "core/backend/backend_session.h"
#include "core/clock.h"
#include "screens/account/auth_panel.h"
#include "screens/account/auth_shell_texts.h"
#include "shared/ui/callable.h"
#include "shared/ui/dialogs/dialog_manager.h"
#include "shared/ui/tween.h"
#include "shared/ui/ui_motion.h"
#include "singletons/game_manager.h"

namespace {

const QString LOGIN = QStringLiteral("login");
const QString REGISTER = QStringLiteral("register");
const QString FORGOT = QStringLiteral("forgot");

// A panel's subtree takes focus and pointer input, or none of it.
void set_input(QQuickItem *panel, bool on)
{
    if (panel)
        panel->setEnabled(on);
}

} // namespace

AuthShell::AuthShell(QQuickItem *parent) : ScreenBase(parent) {}

void AuthShell::set_login_panel(AuthPanel *p)
{
    if (!assign_part(_login, p))
        return;
    emit parts_changed();
    adopt(p);
}

void AuthShell::set_register_panel(AuthPanel *p)
{
    if (!assign_part(_register, p))
        return;
    emit parts_changed();
    adopt(p);
}

void AuthShell::set_forgot_panel(AuthPanel *p)
{
    if (!assign_part(_forgot, p))
        return;
    emit parts_changed();
    adopt(p);
}

void AuthShell::adopt(AuthPanel *panel)
{
    // Before the shell's start the start itself takes them in.
    if (!panel || !_shell_started)
        return;
    // Adopting the same panel again adds no second connection, so one request still calls
    // switch_to() once.
    connect(panel, &AuthPanel::navigate_requested, this, &AuthShell::switch_to, Qt::UniqueConnection);
    panel->start();
    // A panel that arrives after the shell's start stays hidden unless it is the current one.
    if (panel != active_panel())
        panel->setVisible(false);
}

void AuthShell::want_all_panels()
{
    if (_all_panels_wanted)
        return;
    _all_panels_wanted = true;
    emit all_panels_wanted_changed();
}

bool AuthShell::reduced_motion() const
{
    return UIMotion::reduced_motion();
}

QVariant AuthShell::texts() const
{
    return AuthShellTexts::all();
}

// Null means either an unknown key or a panel that has not been set yet; switch_to() drops the
// request in both cases.
AuthPanel *AuthShell::panel(const QString &key) const
{
    if (key == LOGIN)
        return _login;
    if (key == REGISTER)
        return _register;
    if (key == FORGOT)
        return _forgot;
    return nullptr;
}

void AuthShell::_ready()
{
    // The panels start first: the login panel's silent resume is under way by now.
    _shell_started = true;
    if (!_login)
        qWarning("AuthShell: the scene has no LoginPanel");
    // adopt() acts here only because _shell_started is already set. Login is hidden along with the
    // others, so the session test below decides whether it is shown.
    for (AuthPanel *p : {_login.data(), _register.data(), _forgot.data()}) {
        adopt(p);
        if (p)
            p->setVisible(false);
    }

    _active = LOGIN;
    emit state_changed();
    GameManager *gm = GameManager::Instance();
    // With a resumable session the login panel stays hidden here, though the intro still plays.
    const bool resuming = gm && gm->Session && gm->Session->can_resume();
    if (_login && !resuming) {
        _login->setOpacity(1.0);
        _login->setVisible(true);
        UIMotion::pop_in(_login);
    }
    play_intro();
    // The other panels once the login panel has popped in, out of the first frames' way.
    if (QQuickWindow *w = window())
        connect(w, &QQuickWindow::frameSwapped, this, [this] {
            // Runs once, after the next frame swap. The queued connection brings the call to the
            // shell's own thread, because frameSwapped can be emitted from the render thread.
            Clock::call_later(UIMotion::BASE + 0.1, this, [this] { want_all_panels(); });
        }, Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
}

void AuthShell::play_intro()
{
    // When the flag is set, only the plate fades in and the logo and footer stay as they are;
    // otherwise all three fade. The flag is cleared at once, so the early return for reduced
    // motion uses it up too.
    const bool first = _first_since_launch;
    _first_since_launch = false;
    QList<QQuickItem *> items;
    if (_plate)
        items << _plate;
    if (!first) {
        if (_logo)
            items << _logo;
        if (_footer)
            items << _footer;
    }
    for (QQuickItem *i : items)
        i->setOpacity(0.0);
    if (UIMotion::reduced_motion()) {
        for (QQuickItem *i : items)
            i->setOpacity(1.0);
        return;
    }
    Tween *t = Tween::create(this);
    if (!first) {
        if (_logo)
            t->track(_logo, "opacity", 1.0, 0.7, QEasingCurve::OutSine, 0.15);
        if (_footer)
            t->track(_footer, "opacity", 1.0, 0.6, QEasingCurve::OutSine, 0.55);
    }
    if (_plate)
        t->track(_plate, "opacity", 1.0, 0.5, QEasingCurve::OutSine, 0.35);
    // A tween with nothing to animate is dropped, so _intro is only set to one that has work to
    // do.
    if (t->track_count() == 0)
        t->kill();
    else
        _intro = t;
}

void AuthShell::switch_to(const QString &target)
{
    // Asked for before the lookup because the target may not have been created yet. If it is still
    // absent on the next line, the switch is dropped and has to be requested again.
    want_all_panels();
    AuthPanel *next = panel(target);
    // Requests are dropped, not queued: a second one made during a switch has no effect later.
    if (!next || target == _active || _switching || _leaving)
        return;
    _switching = true;
    // Read before _active changes, or the outgoing panel could no longer be found through it.
    QPointer<AuthPanel> previous = active_panel();
    _active = target;
    emit state_changed();

    next->on_shown();
    next->setVisible(true);
    UIMotion::pop_in(next);
    if (previous && previous->isVisible()) {
        // The outgoing panel takes no input while it fades, and it stays disabled until a later
        // switch brings it back.
        set_input(previous, false);
        UIMotion::pop_out(previous, [previous] {
            if (previous)
                previous->setVisible(false);
        });
    }

    QPointer<AuthPanel> shown(next);
    // Until this runs, a panel that was left earlier is still disabled and further switches are
    // refused. The QPointer covers a panel destroyed during the delay.
    Clock::call_later(UIMotion::BASE, this, [this, shown] {
        set_input(shown, true);
        _switching = false;
    });
}

// Each path returns true, so the back key is always consumed. During a switch it does nothing;
// otherwise a panel other than login may handle it first, and if that panel declines, the exit
// question appears.
bool AuthShell::handle_back()
{
    if (_switching)
        return true;
    AuthPanel *current = active_panel();
    if (current && current != _login && current->_on_back_pressed())
        return true;
    ask_exit();
    return true;
}

void AuthShell::ask_exit()
{
    DialogManager *dm = DialogManager::Instance();
    if (!dm)
        return;
    dm->show_confirm(AuthShellTexts::EXIT_TITLE, AuthShellTexts::EXIT_MESSAGE, AuthShellTexts::EXIT_CONFIRM,
                     AuthShellTexts::EXIT_CANCEL, Callable::of([] { AuthPanel::quit(); }), QStringLiteral("red"),
                     QStringLiteral("gray"));
}

void AuthShell::set_reduced_motion(bool on)
{
    UIMotion::set_reduced_motion(on);
    emit reduced_motion_changed();
    // The screen's backdrop (and any other direct child that can) calms itself at once.
    if (_cave)
        _cave->apply_motion_preference();
    for (QQuickItem *child : childItems())
        if (auto *screen = qobject_cast<ScreenBase *>(child))
            screen->apply_motion_preference();
}

double AuthShell::transition_out(bool brief)
{
    // Set first, so no panel switch can begin while the exit runs.
    _leaving = true;
    // The intro may still be fading the plate and footer, and two tweens would then drive the same
    // opacity.
    if (_intro)
        _intro->kill();
    _intro = nullptr;
    // The logo does not take part in the exit, so it is made fully opaque in case the stopped
    // intro left it half faded.
    if (_logo)
        _logo->setOpacity(1.0);

    const double fade = brief ? BRIEF_SEC : EXIT_SEC;
    QPointer<AuthPanel> current = active_panel();
    Tween *t = Tween::create(this);
    for (QQuickItem *item : {static_cast<QQuickItem *>(current.data()), _footer.data(), _plate.data()}) {
        if (!item)
            continue;
        // Stored before the tween moves the item. An item at y 300 rises to 300 - EXIT_RISE_PX in
        // a full exit, while a brief one only fades it.
        _exit_positions.append({QPointer<QQuickItem>(item), item->position()});
        t->track(item, "opacity", 0.0, fade, QEasingCurve::InCubic);
        if (!brief)
            t->track(item, "y", item->y() - EXIT_RISE_PX, EXIT_SEC, QEasingCurve::InCubic);
    }
    t->on_finished([current] {
        if (current)
            current->setVisible(false);
    });
    _exit = t;
    // The fade's length in seconds, for the caller to time the change by.
    return fade;
}

void AuthShell::restore_transition()
{
    _leaving = false;
    // The exit tween has to stop before the positions and opacities are written back, or it would
    // go on changing them.
    if (_exit)
        _exit->kill();
    _exit = nullptr;
    for (const auto &[item, position] : _exit_positions) {
        if (!item)
            continue;
        item->setPosition(position);
        item->setOpacity(1.0);
    }
    // Cleared so that a later exit does not restore positions from this one.
    _exit_positions.clear();
    // The exit's finish handler may already have hidden the panel, so its visibility is restored
    // as well as its opacity.
    if (AuthPanel *current = active_panel()) {
        current->setOpacity(1.0);
        current->setVisible(true);
    }
}
