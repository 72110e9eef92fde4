/*
 * Creates accounts in two steps and lets a signed-in guest turn into a full account. Step 1 checks
 * the e-mail and password, step 2 takes the names, and register_flow() checks both again before
 * sending and going home. For a guest, _is_guest_upgrade switches the panel to separate saves,
 * each with its own running mark, and save_credentials() completes the upgrade. The scene follows
 * through state_changed, and _busy and social() keep two sign-ins from overlapping. Every flow
 * that awaits holds a QPointer to the panel and checks it before going on.
 */
#include "screens/account/register_controller.h"

#include "core/backend/backend_auth.h"
#include "core/backend/backend_profile.h"
#include "core/backend/backend_session.h"
#include "screens/account/auth_navigation.h"
#include "screens/account/auth_ui.h"
#include "screens/account/auth_ui_texts.h"
#include "screens/account/register_texts.h"
#include "shared/ui/dialogs/dialog_manager.h"
#include "shared/ui/fx/screen_fx.h"
#include "shared/ui/navigation/routes.h"
#include "shared/ui/navigation/scene_router.h"
#include "shared/ui/tween.h"
#include "shared/ui/ui_input.h"
#include "shared/ui/ui_motion.h"
#include "shared/ui/ui_tree.h"
#include "singletons/game_manager.h"

#include <QDebug>
#include <QPointer>

namespace {

GameManager *gm()
{
    return GameManager::Instance();
}

bool ok(const QJsonObject &result)
{
    return result.value(QLatin1String("ok")).toBool();
}

QJsonObject error_of(const QJsonObject &result)
{
    return result.value(QLatin1String("error")).toObject();
}

QString trimmed(const UIInput *field)
{
    // A field the scene did not hand over reads as empty, so callers need no null check of their
    // own.
    return field ? field->text().trimmed() : QString();
}

} // namespace

// Stems for names without a Latin letter or digit. The list must not be empty, because
// suggest_username() picks an index from its size.
const QStringList RegisterController::SUGGEST_WORDS = {
    QStringLiteral("player"), QStringLiteral("gamer"),  QStringLiteral("champ"),  QStringLiteral("ace"),
    QStringLiteral("ranger"), QStringLiteral("pilot"),  QStringLiteral("rocket"), QStringLiteral("tiger"),
    QStringLiteral("falcon"), QStringLiteral("comet"),  QStringLiteral("nova"),   QStringLiteral("shadow"),
    QStringLiteral("ninja"),  QStringLiteral("viper"),
};

QString RegisterController::suggest_username(const QString &display_name, QRandomGenerator &rng)
{
    QString stem;
    for (const QChar c : display_name) {
        const char16_t u = c.unicode();
        // Only ASCII letters and digits survive: "Nova_7" becomes "nova7", while a name in Persian
        // script leaves nothing and gets a word from the list.
        if ((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9'))
            stem.append(c.toLower());
    }
    if (stem.isEmpty())
        stem = SUGGEST_WORDS.at(int(rng.bounded(quint32(SUGGEST_WORDS.size()))));
    // Cut before the number is added, so the number is kept whole however long the name is.
    stem.truncate(SUGGEST_STEM_MAX);
    // The upper bound is exclusive, so the number runs from 10 to 9998; "nova7" with 42 gives
    // "nova742".
    return stem + QString::number(rng.bounded(10, 9999));
}

RegisterController::RegisterController(QQuickItem *parent) : AuthPanel(parent) {}

QString RegisterController::title() const
{
    return _is_guest_upgrade ? RegisterTexts::TITLE_UPGRADE : RegisterTexts::TITLE_SIGN_UP;
}

QString RegisterController::register_button_text() const
{
    return _busy ? RegisterTexts::CREATING : RegisterTexts::CREATE;
}

QVariant RegisterController::texts() const
{
    return RegisterTexts::all();
}

void RegisterController::_start()
{
    // With seed_source set, the suggestions can be repeated: the same seed and display name give
    // the same sequence.
    _rng.seed(seed_source ? seed_source() : QRandomGenerator::global()->generate());
    // True when the panel sits directly in the window's screen host as a screen of its own, not
    // inside another screen. handle_back() depends on it.
    _standalone = window() && parentItem() == UiTree::screen_host(window());

    for (UIInput *f : {_password.data(), _password_confirm.data()})
        AuthUi::use_eye_glyph(f);
    for (UIInput *f : {_password.data(), _password_confirm.data(), _email.data(), _username.data()})
        AuthUi::enable_select_all_on_double_click(f);
    if (_email && _email->edit())
        connect(_email->edit(), &QQuickItem::activeFocusChanged, this, [this](bool focused) {
            // Asked when the field loses focus, not at each keystroke, so half-typed addresses
            // cause no requests.
            if (!focused)
                check_email_available();
        });

    GameManager *g = gm();
    // Only a signed-in guest upgrades; with nobody signed in this is a plain sign-up.
    _is_guest_upgrade = g && g->IsLoggedIn && g->IsGuest();
    _step = 1;
    fill_suggestions();
    emit state_changed();
}

void RegisterController::fill_suggestions()
{
    GameManager *g = gm();
    // Only empty fields are filled, so text already entered is kept.
    if (_username && trimmed(_username).isEmpty())
        _username->set_text(suggest_username(g ? g->MyDisplayName : QString(), _rng));
    // The display name is carried over only for an upgrade; a new sign-up leaves it empty, and
    // register_flow() then uses the username.
    if (_is_guest_upgrade && _display_name && trimmed(_display_name).isEmpty() && g && !g->MyDisplayName.isEmpty())
        _display_name->set_text(g->MyDisplayName);
}

void RegisterController::on_shown()
{
    // A sign-up starts over at step 1 each time it is shown, with the fields left as they were. An
    // upgrade keeps its place.
    if (!_is_guest_upgrade)
        go_to_step(1);
}

bool RegisterController::_on_back_pressed()
{
    back_pressed();
    return true;
}

bool RegisterController::handle_back()
{
    // Inside another screen the back request is declined and left to the caller.
    if (!_standalone)
        return false;
    close_pressed();
    return true;
}

void RegisterController::go_to_step(int step)
{
    // Going to the current step does nothing, so there is no needless fade.
    if (_step == step)
        return;
    _step = step;
    emit state_changed();
    fade_body();
}

void RegisterController::fade_body()
{
    if (!_body)
        return;
    // Starts at 0.25 and not 0, so the body stays visible while its content changes.
    Tween::create(_body)->track_from(_body, "opacity", 0.25, 1.0, STEP_FADE_SEC, QEasingCurve::InOutSine);
}

void RegisterController::set_busy(bool busy)
{
    if (_busy == busy)
        return;
    _busy = busy;
    emit state_changed();
}

// --- buttons ------------------------------------------------------------------------

void RegisterController::next_pressed()
{
    if (_busy || social())
        return;
    // A bad e-mail or password holds the user at step 1, where those fields are.
    if (!AuthUi::validate_credentials(_email, _password))
        return;
    go_to_step(2);
    if (_username)
        _username->focus_edit();
}

void RegisterController::back_pressed()
{
    if (_busy || social())
        return;
    // Only a sign-up in step 2 has a step to go back to; from anywhere else back leads to the
    // login page.
    if (!_is_guest_upgrade && _step == 2) {
        go_to_step(1);
        return;
    }
    emit navigate_requested(QStringLiteral("login"));
}

void RegisterController::login_link_pressed()
{
    if (!_busy && !social())
        emit navigate_requested(QStringLiteral("login"));
}

void RegisterController::close_pressed()
{
    if (_busy || social())
        return;
    GameManager *g = gm();
    // A plain change: no veil and no version check on the way back home.
    if (_is_guest_upgrade || (g && g->IsLoggedIn))
        SceneRouter::change_scene(this, routes::HOME);
    else
        emit navigate_requested(QStringLiteral("login"));
}

void RegisterController::suggest_pressed()
{
    if (_busy || !_username)
        return;
    GameManager *g = gm();
    _username->set_text(suggest_username(g ? g->MyDisplayName : QString(), _rng));
    _username->focus_edit();
}

void RegisterController::register_pressed()
{
    if (_busy || social())
        return;
    // The second callback clears _busy as the recovery, so the buttons do not stay blocked.
    start_flow([this] { return register_flow(); }, [this] { set_busy(false); });
}

void RegisterController::google_pressed()
{
    social_pressed(QStringLiteral("google"));
}

void RegisterController::telegram_pressed()
{
    social_pressed(QStringLiteral("telegram"));
}

void RegisterController::social_pressed(const QString &provider)
{
    if (_busy || social())
        return;
    // The recovery only signals: the scene must read its button state again, as it depends on
    // social() too.
    start_flow([this, provider] { return social_flow(provider); }, [this] { emit state_changed(); });
}

// A save button's flow: ignored while it runs; the recovery clears its running mark.
void RegisterController::start_save(bool RegisterController::*running, QCoro::Task<> (RegisterController::*flow)())
{
    // The member pointer picks the mark, so saving the name does not block saving the credentials.
    // The flow raises the mark itself, after its checks, so invalid input does not set it.
    if (this->*running)
        return;
    start_flow([this, flow] { return (this->*flow)(); }, [this, running] {
        this->*running = false;
        emit state_changed();
    });
}

void RegisterController::save_display_name_pressed()
{
    start_save(&RegisterController::_saving_name, &RegisterController::save_display_name);
}

void RegisterController::save_email_pressed()
{
    // Called directly, without start_save(): nothing is awaited, so there is no running state to
    // track.
    save_email();
}

void RegisterController::save_credentials_pressed()
{
    start_save(&RegisterController::_saving_credentials, &RegisterController::save_credentials);
}

// --- flows --------------------------------------------------------------------------

QCoro::Task<> RegisterController::register_flow()
{
    if (_busy)
        co_return;
    const QString username = trimmed(_username);
    const QString email = trimmed(_email);
    QString display_name = trimmed(_display_name);
    // Checked on its trimmed text, sent exactly as typed.
    const QString password = _password ? _password->text() : QString();
    if (display_name.isEmpty())
        display_name = username;
    if (!AuthUi::validate_credentials(_email, _password)) {
        // The message is at a field of the first step: show it there.
        go_to_step(1);
        co_return;
    }
    // Checked after the first step's fields; its message belongs to step 2, so the step is not
    // changed.
    if (!AuthUi::validate_username(_username))
        co_return;
    set_form_error(QString());
    set_busy(true);
    QPointer<RegisterController> self(this);
    const QJsonObject result = co_await gm()->Auth->register_(email, password, display_name, username);
    if (!self || !in_tree())
        co_return;
    if (!ok(result)) {
        show_failure_motion();
        set_form_error(AuthUi::error_to_persian(error_of(result)));
        // Cleared before the username gets the focus, so the form is ready for a correction.
        set_busy(false);
        if (_username)
            _username->focus_edit();
        co_return;
    }
    const QJsonObject login = result.value(QLatin1String("login")).toObject();
    qInfo().noquote() << RegisterTexts::LOG_REGISTERED.arg(login.value(QLatin1String("accountId")).toString());
    gm()->on_logged_in(login, false);
    const bool arrived = co_await AuthNavigation::to_home(this);
    if (arrived || !self || !in_tree())
        co_return;
    // _busy was held through the move home so that no second registration could start; it is
    // released only because home was not reached.
    set_busy(false);
    if (_register_button)
        _register_button->forceActiveFocus();
}

QCoro::Task<> RegisterController::check_email_available()
{
    const QString email = trimmed(_email);
    // Skips empty and malformed addresses and the one asked about last, so leaving the field twice
    // without a change sends one request.
    if (email.isEmpty() || !AuthUi::valid_email(email) || email == _last_checked_email)
        co_return;
    // Remembered before asking: each address is asked about once, even when that fails.
    _last_checked_email = email;
    QPointer<RegisterController> self(this);
    const QJsonObject result = co_await gm()->Auth->email_available(email);
    if (!self || !in_tree())
        co_return;
    // A missing "available" counts as true, and a failed request says nothing: this is only an
    // early hint, and the backend decides at registration.
    if (ok(result) && !result.value(QLatin1String("available")).toBool(true))
        AuthUi::field_error(_email, RegisterTexts::EMAIL_TAKEN_USE_LOGIN, false);
}

QCoro::Task<> RegisterController::social_flow(QString provider)
{
    if (social())
        co_return;
    set_form_error(QString());
    QPointer<RegisterController> self(this);
    // A QCoro task starts at the call, not at co_await. Holding it in a variable leaves room to
    // signal between the start and the wait.
    QCoro::Task<QJsonObject> running = run_social(provider);
    emit state_changed(); // the browser sign-in runs: the navigation buttons wait
    const QJsonObject result = co_await std::move(running);
    if (!self)
        co_return;
    emit state_changed();
    if (result.isEmpty())
        co_return;
    if (ok(result)) {
        gm()->on_logged_in(result.value(QLatin1String("login")).toObject(), false);
        // Until now social() held the buttons; from here _busy does so while the panel goes home.
        set_busy(true);
        const bool arrived = co_await AuthNavigation::to_home(this);
        if (arrived || !self || !in_tree())
            co_return;
        set_busy(false);
        if (_register_button)
            _register_button->forceActiveFocus();
        co_return;
    }
    if (!result.value(QLatin1String("cancelled")).toBool())
        set_form_error(AuthUi::error_to_persian(error_of(result)));
}

QCoro::Task<> RegisterController::save_display_name()
{
    const QString name = trimmed(_display_name);
    if (name.isEmpty()) {
        AuthUi::field_error(_display_name, RegisterTexts::DISPLAY_NAME_EMPTY);
        co_return;
    }
    // Raised only after the check, so an empty name returns without a mark to clear.
    _saving_name = true;
    emit state_changed();
    QPointer<RegisterController> self(this);
    const QJsonObject result = co_await gm()->Profile->update_display_name(name);
    if (!self || !in_tree())
        co_return;
    _saving_name = false;
    emit state_changed();
    if (ok(result)) {
        // The local name changes only once the backend has accepted it; after a failure the old
        // one stays.
        gm()->set_display_name(name);
        toast(RegisterTexts::DISPLAY_NAME_SAVED, DialogManager::SUCCESS);
    } else {
        AuthUi::field_error(_display_name, RegisterTexts::DISPLAY_NAME_FAILED, false);
    }
}

void RegisterController::save_email()
{
    const QString email = trimmed(_email);
    if (email.isEmpty()) {
        AuthUi::field_error(_email, AuthUiTexts::EMAIL_EMPTY);
        return;
    }
    if (!AuthUi::valid_email(email)) {
        AuthUi::field_error(_email, AuthUiTexts::EMAIL_INVALID);
        return;
    }
    // Nothing is stored: the address goes with the completed registration.
    toast(RegisterTexts::EMAIL_SAVED_LATER, DialogManager::INFO);
}

QCoro::Task<> RegisterController::save_credentials()
{
    const QString username = trimmed(_username);
    const QString email = trimmed(_email);
    const QString password = _password ? _password->text() : QString();
    if (username.isEmpty()) {
        AuthUi::field_error(_username, RegisterTexts::USERNAME_EMPTY);
        co_return;
    }
    if (email.isEmpty()) {
        AuthUi::field_error(_email, AuthUiTexts::EMAIL_EMPTY);
        co_return;
    }
    // The same password rule as a sign-up, and typed twice alike.
    if (!AuthUi::validate_password(_password))
        co_return;
    // Compared exactly as typed, so "abc" and "abc " differ. A missing confirmation field counts
    // as a mismatch.
    if (!_password_confirm || _password_confirm->text() != password) {
        AuthUi::field_error(_password_confirm, RegisterTexts::PASSWORD_MISMATCH);
        co_return;
    }
    set_form_error(QString());
    _saving_credentials = true;
    emit state_changed();
    QPointer<RegisterController> self(this);
    const QJsonObject result = co_await gm()->Profile->add_username_password(username, email, password);
    if (!self || !in_tree())
        co_return;
    // Cleared before the result is looked at, so success and failure both free the button.
    _saving_credentials = false;
    emit state_changed();
    if (!ok(result)) {
        set_form_error(RegisterTexts::UPGRADE_FAILED);
        co_return;
    }
    GameManager *g = gm();
    // The account is no longer a guest. The game manager and the session each keep the name and
    // e-mail, so both are updated, and save() comes last so that it stores the new values.
    g->set_username(username);
    g->set_email(email, false);
    g->set_is_guest(false);
    g->Session->username = username;
    g->Session->email = email;
    g->Session->save();
    if (ScreenFx *fx = ScreenFx::find(this))
        fx->celebrate();
    toast(RegisterTexts::UPGRADE_DONE, DialogManager::SUCCESS);
    // The upgrade cannot be done twice, so the panel returns to its sign-up state. close_pressed()
    // still leads home through its IsLoggedIn test.
    _is_guest_upgrade = false;
    _step = 1;
    emit state_changed();
}
