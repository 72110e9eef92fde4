/*
 * Runs the profile screen: identity, statistics per game, league, avatar, and the prompts that
 * change the account. Setup draws what GameManager and PlayerState already hold, then asks for
 * fresh data and draws again; later PlayerState changes are gathered into one redraw. Account
 * changes run as coroutines that write to GameManager only after the server agrees. The screen can
 * go away during a wait, so code after a co_await tests a QPointer or in_tree() before touching
 * the view, and fetches GameManager again before writing to it.
 */
#include "screens/profile/profile_controller.h"

#include "core/asset_resolver.h"
#include "core/backend/backend_profile.h"
#include "core/backend/backend_session.h"
#include "core/backend/game_type_display.h"
#include "core/json_read.h"
#include "core/services/player_state.h"
#include "match/overlays/league_frame.h"
#include "match/overlays/social_league.h"
#include "screens/account/auth_ui.h"
#include "screens/profile/password_prompt.h"
#include "screens/profile/profile_texts.h"
#include "shared/catalog/avatar_display.h"
#include "shared/ui/async_safe.h"
#include "shared/ui/callable.h"
#include "shared/ui/dialogs/dialog_manager.h"
#include "shared/ui/navigation/routes.h"
#include "shared/ui/navigation/scene_router.h"
#include "shared/ui/scene_registry.h"
#include "shared/ui/tabbed_list_panel.h"
#include "shared/ui/ui_tree.h"
#include "singletons/game_manager.h"

#include <QTimer>

namespace {

GameManager *gm() { return GameManager::Instance(); }

// Reads the error's name from both shapes an answer can have: {"error": "email_taken"} and
// {"error": {"error": "email_taken", ...}} both give "email_taken". Without an error the name is
// empty.
QString error_name(const QJsonObject &result)
{
    const QJsonValue e = result.value(QLatin1String("error"));
    return e.isObject() ? e.toObject().value(QLatin1String("error")).toString() : e.toString();
}

// Brings both shapes to the object form, so further fields such as retryAfterSeconds can be read
// from the result without asking which shape came.
QJsonObject error_record(const QJsonObject &result)
{
    const QJsonValue e = result.value(QLatin1String("error"));
    return e.isObject() ? e.toObject() : QJsonObject{{"error", e.toString()}};
}

// An input prompt whose confirm hands the text on while the screen is still there.
void ask(ProfileController *screen, const QString &title, const QString &message, const QString &placeholder,
         const QString &initial, const QString &confirm_text, std::function<void(ProfileController *, QString)> then)
{
    DialogManager *dm = DialogManager::Instance();
    if (!dm)
        return;
    // The dialog can outlive the screen, so the callback holds a guarded pointer and does nothing
    // once the screen is gone. A callback without arguments hands on an empty string.
    QPointer<ProfileController> self(screen);
    const QVariant on_confirm = Callable::of_args([self, then = std::move(then)](const QVariantList &args) {
        if (self)
            then(self, args.value(0).toString());
        return QVariant();
    }, screen);
    dm->show_input(title, message, placeholder, initial, confirm_text, QStringLiteral("green"), false, on_confirm);
}

// A flow of the screen through AsyncSafe.
void run_flow(QObject *ctx, std::function<QCoro::Task<>()> flow)
{
    // The flow returns nothing, while the callable must produce a QVariant; this wrapper awaits
    // the one and returns an empty other.
    AsyncSafe::run(Callable::of_async([flow = std::move(flow)](QVariantList) -> QCoro::Task<QVariant> {
        co_await flow();
        co_return QVariant();
    }, ctx));
}

} // namespace

// The order here is the order of the tiles, and fill_tiles() relies on it by index. The first text
// of a row is the ending of the statistic's name that stat_value() looks up.
const QList<ProfileController::StatRow> &ProfileController::STAT_ROWS()
{
    static const QList<StatRow> rows = {
        {QStringLiteral("cups"), QStringLiteral("اعتبار جام"), QStringLiteral("assets/ui/b/icons/icon_cup.png")},
        {QStringLiteral("games_played"), QStringLiteral("تعداد بازی"), QStringLiteral("assets/ui/b/icons/icon_stat_played.png")},
        {QStringLiteral("highest_cups"), QStringLiteral("بالاترین جام تا به حال"), QStringLiteral("assets/ui/b/icons/icon_stat_highest.png")},
        {QStringLiteral("best_streak"), QStringLiteral("بردن پشت سر هم"), QStringLiteral("assets/ui/b/icons/icon_stat_best_streak.png")},
        {QStringLiteral("current_streak"), QStringLiteral("تعداد برد پشت سر هم کنونی"), QStringLiteral("assets/ui/b/icons/icon_stat_streak.png")},
        {QStringLiteral("games_won"), QStringLiteral("تعداد برد"), QStringLiteral("assets/ui/b/icons/icon_stat_won.png")},
        {QStringLiteral("games_lost"), QStringLiteral("تعداد باخت"), QStringLiteral("assets/ui/b/icons/icon_stat_lost.png")},
    };
    return rows;
}

// Built on first use rather than at program start, so the GameTypeDisplay constants it copies are
// not needed during static initialisation. The first entry is the game selected when the screen
// opens; the list must not be empty, since _ready() calls first() on it.
const QList<ProfileController::GameTab> &ProfileController::GAME_TABS()
{
    static const QList<GameTab> tabs = {
        {GameTypeDisplay::GAME_IDS_BACKGAMMON, GameTypeDisplay::ICON_BACKGAMMON},
        {GameTypeDisplay::GAME_IDS_LUDO, GameTypeDisplay::ICON_LUDO},
        {GameTypeDisplay::GAME_IDS_SNAKE_LADDER, GameTypeDisplay::ICON_SNAKE_LADDER},
    };
    return tabs;
}

ProfileController::ProfileController(QQuickItem *parent)
    : ScreenBase(parent),
      _tiles(new RecordListModel({QStringLiteral("tile_title"), QStringLiteral("tile_value"), QStringLiteral("tile_icon")}, this)),
      _selected_game(GameTypeDisplay::GAME_IDS_BACKGAMMON)
{
    // Signal to signal: a changed identity in GameManager makes this screen's identity properties
    // be read again without any slot between.
    if (GameManager *g = gm())
        connect(g, &GameManager::identity_changed, this, &ProfileController::identity_changed);
}

ProfileController::~ProfileController()
{
    disconnect(_player_state_link);
}

QVariant ProfileController::texts() const { return ProfileTexts::all(); }

void ProfileController::set_game_tabs(GameTabStrip *t)
{
    if (assign_part(_tabs, t))
        emit parts_changed();
}
void ProfileController::set_league_frame(LeagueFrame *f)
{
    if (assign_part(_frame, f))
        emit parts_changed();
}
void ProfileController::set_avatar_display(AvatarDisplay *a)
{
    if (assign_part(_avatar, a))
        emit parts_changed();
}

QString ProfileController::account_tag(const QString &account_id)
{
    // No account shows a fixed tag of the same length as a real one. An id of "AB12CD34EF" gives
    // "#ab12cd34": the first eight characters in lower case. A shorter id is shown whole.
    if (account_id.isEmpty())
        return QStringLiteral("#------");
    return u'#' + account_id.left(8).toLower();
}

// The display name wins, then the user name, and a player with neither is shown as a guest.
QString ProfileController::shown_name(const QString &display_name, const QString &username)
{
    if (!display_name.isEmpty())
        return display_name;
    return username.isEmpty() ? ProfileTexts::GUEST : username;
}

// The name searched for is game and base joined by an underscore, so base "cups" of a game "x" is
// "x_cups". The first entry with that name decides. A missing entry or a value that isn't a number
// counts as 0, so a tile always has something to show.
qint64 ProfileController::stat_value(const QJsonArray &stats, const QString &game, const QString &base)
{
    const QString name = QStringLiteral("%1_%2").arg(game, base);
    for (const QJsonValue &entry : stats) {
        if (!entry.isObject())
            continue;
        const QJsonObject e = entry.toObject();
        if (e.value(QLatin1String("StatName")).toString() != name)
            continue;
        const QJsonValue v = e.value(QLatin1String("Value"));
        return v.isDouble() ? qint64(v.toDouble()) : 0;
    }
    return 0;
}

QString ProfileController::display_name_text() const
{
    GameManager *g = gm();
    return g ? shown_name(g->MyDisplayName, g->MyUsername) : ProfileTexts::GUEST;
}
// The reverse preference of the display name: the user name first, then whatever
// display_name_text() falls back to.
QString ProfileController::username_text() const
{
    GameManager *g = gm();
    return g && !g->MyUsername.isEmpty() ? g->MyUsername : display_name_text();
}
QString ProfileController::tag_text() const { return account_tag(gm() ? gm()->MyAccountId : QString()); }
QString ProfileController::email_text() const
{
    GameManager *g = gm();
    return g && !g->MyEmail.isEmpty() ? g->MyEmail : ProfileTexts::NO_EMAIL;
}
// The badge and the verify button exclude each other through MyEmailVerified, and both are hidden
// when logged out or without an address.
bool ProfileController::verified_badge_visible() const
{
    GameManager *g = gm();
    return g && g->IsLoggedIn && !g->MyEmail.isEmpty() && g->MyEmailVerified;
}
bool ProfileController::verify_button_visible() const
{
    GameManager *g = gm();
    return g && g->IsLoggedIn && !g->MyEmail.isEmpty() && !g->MyEmailVerified;
}
bool ProfileController::complete_registration_visible() const
{
    GameManager *g = gm();
    return g && g->IsLoggedIn && g->IsGuest();
}

// Order matters: the tabs and tiles must exist before load() fills them. The first tab is selected
// before its signal is connected, so that selection doesn't come back as a change of game.
void ProfileController::_ready()
{
    if (_tabs) {
        // A tab whose icon file is missing gets an empty URL and still shows its name.
        for (const GameTab &tab : GAME_TABS())
            _tabs->add_tab(GameTypeDisplay::get_display_name(tab.key), tab.key,
                           AssetResolver::exists(tab.icon) ? AssetResolver::resolve_url(tab.icon) : QUrl());
        _tabs->select_tab(GAME_TABS().first().key);
        connect(_tabs, &GameTabStrip::tab_changed, this, &ProfileController::select_game);
    } else {
        qWarning("ProfileController: the scene has no GameTabs");
    }
    _selected_game = GAME_TABS().first().key;
    build_tiles();
    // The connection is kept so that it can be cut when the item leaves its window, which happens
    // before destruction.
    if (GameManager *g = gm(); g && g->PlayerState)
        _player_state_link = connect(g->PlayerState, &PlayerState::changed, this, &ProfileController::on_player_state_changed);
    // The picture saved with the session is put up at once; load() can replace it with the one in
    // PlayerState.
    if (GameManager *g = gm(); g && g->Session && !g->Session->saved_avatar_url.isEmpty() && _avatar)
        _avatar->set_avatar(g->Session->saved_avatar_url, false);
    load();
}

void ProfileController::itemChange(ItemChange change, const ItemChangeData &value)
{
    // A null window means the item has left the scene. Updates from PlayerState stop here, since
    // the object may live on for a while after that.
    if (change == ItemSceneChange && !value.window && is_ready())
        disconnect(_player_state_link);
    ScreenBase::itemChange(change, value);
}

// Draws twice: first from what is already in memory, so the screen isn't blank during the wait,
// then from the statistics that ensure_statistics() brings.
QCoro::Task<> ProfileController::load()
{
    QPointer<ProfileController> self(this);
    render_identity();
    // Not awaited, so the identity request and the statistics run side by side and neither holds
    // up the other.
    refresh_identity();
    GameManager *g = gm();
    QPointer<PlayerState> ps(g ? g->PlayerState : nullptr);
    if (ps && ps->statistics_loaded)
        take_stats();
    show_league();
    apply_avatar();
    if (ps)
        co_await ps->ensure_statistics();
    // The pointer test must come first, as in_tree() may only be called on a living object. A
    // screen that has left the tree ends here without flow_finished.
    if (!self || !in_tree())
        co_return;
    take_stats();
    show_league();
    apply_avatar();
    emit flow_finished(QStringLiteral("load"));
}

QCoro::Task<> ProfileController::refresh_identity()
{
    QPointer<ProfileController> self(this);
    GameManager *g = gm();
    if (!g || !g->Profile || !g->IsLoggedIn)
        co_return;
    // Remembered to tell whether the answer still belongs to the current player: after a logout or
    // a change of account during the wait it is thrown away.
    const QString account = g->MyAccountId;
    const QJsonObject answer = co_await g->Profile->get_player_profile();
    g = gm();
    if (!g || !answer.value(QLatin1String("ok")).toBool() || !g->IsLoggedIn || g->MyAccountId != account)
        co_return;
    const QJsonObject profile = answer.value(QLatin1String("Profile")).toObject();
    // Fields missing from the answer keep their present values, so a partial profile can't wipe
    // the address or the verified flag.
    const QString email = JsonRead::text(profile, QStringLiteral("Email"), g->MyEmail);
    const QJsonValue flag = profile.value(QLatin1String("EmailVerified"));
    const bool verified = flag.isBool() ? flag.toBool() : g->MyEmailVerified;
    // Written only on a real difference, which spares listeners a needless change. This happens
    // even if the screen has gone, because the data belongs to GameManager.
    if (email != g->MyEmail || verified != g->MyEmailVerified)
        g->set_email(email, verified);
    if (self && in_tree())
        render_identity();
}

// Copies the list so that switching games can refill the tiles without another request. Nothing
// happens until PlayerState has its statistics loaded.
void ProfileController::take_stats()
{
    GameManager *g = gm();
    if (!g || !g->PlayerState || !g->PlayerState->statistics_loaded)
        return;
    _latest_stats = g->PlayerState->statistics_list;
    _stats_known = true;
    fill_tiles();
}

// Lays the tiles out with zeros and then fills them if statistics are known; until then the zeros
// stay.
void ProfileController::build_tiles()
{
    QList<QVariantMap> rows;
    for (const StatRow &row : STAT_ROWS())
        rows << QVariantMap{{QStringLiteral("tile_title"), row.title}, {QStringLiteral("tile_value"), 0}, {QStringLiteral("tile_icon"), row.icon}};
    _tiles->reset(rows);
    if (_stats_known)
        fill_tiles();
    emit tiles_changed();
}

void ProfileController::fill_tiles()
{
    const QList<StatRow> &rows = STAT_ROWS();
    // Tile i belongs to row i of STAT_ROWS(). The second bound covers a call made before
    // build_tiles(), when the model has no rows.
    for (int i = 0; i < rows.size() && i < _tiles->count(); ++i)
        _tiles->set_value(i, QStringLiteral("tile_value"), stat_value(_latest_stats, _selected_game, rows.at(i).base));
    emit tiles_changed();
}

void ProfileController::select_game(const QString &key)
{
    // Choosing the current game again would only rebuild equal tiles.
    if (key.isEmpty() || key == _selected_game)
        return;
    _selected_game = key;
    build_tiles();
}

// The frame is always updated, but medal, label and cups appear only for a tier above 0. At tier 0
// their old values stay in the members, so _league_visible has to be read first.
void ProfileController::show_league()
{
    const QJsonObject info = SocialLeague::best(SocialLeague::own_cups());
    SocialLeague::apply(_frame, info);
    const QJsonObject line = SocialLeague::line_league(info);
    const int tier = JsonRead::whole(line, QStringLiteral("tier"));
    const int sub = JsonRead::whole(line, QStringLiteral("sub"));
    _league_visible = tier > 0;
    if (_league_visible) {
        _league_medal = AssetResolver::resolve_url(SocialLeague::medal_for(tier));
        QString label = SocialLeague::tier_label(tier, sub);
        const QString game = JsonRead::text(info, QStringLiteral("game"));
        // The game's name is added only when the best league names one, giving "label · game".
        if (!game.isEmpty())
            label = QStringLiteral("%1 · %2").arg(label, SocialLeague::game_name(game));
        _league_label = label;
        _league_cups = QString::number(JsonRead::whole64(info.value(QLatin1String("cups")), 0));
    }
    emit league_changed();
}

// PlayerState's picture goes before the session's saved one. If both are empty the avatar on
// screen is left as it is.
void ProfileController::apply_avatar()
{
    GameManager *g = gm();
    if (!g || !_avatar)
        return;
    QString look = g->PlayerState ? g->PlayerState->avatar_url : QString();
    if (look.isEmpty() && g->Session)
        look = g->Session->saved_avatar_url;
    if (!look.isEmpty())
        _avatar->set_avatar(look, false);
}

// Several changes in one turn of the event loop lead to one redraw: the first queues a zero timer,
// and the others return because the flag is set.
void ProfileController::on_player_state_changed()
{
    if (!in_tree() || _refresh_queued)
        return;
    _refresh_queued = true;
    QPointer<ProfileController> self(this);
    QTimer::singleShot(0, this, [self] {
        if (!self)
            return;
        // Cleared before the tree test, so leaving early can't block later updates.
        self->_refresh_queued = false;
        if (!self->in_tree())
            return;
        GameManager *g = gm();
        if (g && g->PlayerState && g->PlayerState->statistics_loaded) {
            self->take_stats();
            self->show_league();
        }
        self->apply_avatar();
    });
}

// --- ways out ---------------------------------------------------------------------------

void ProfileController::close_pressed()
{
    SceneRouter::go(this, routes::HOME);
}

// True is returned in both cases, so the key is used up here even while the code dialog is open.
bool ProfileController::handle_back()
{
    // The code dialog takes the back key itself; the screen stays under it.
    if (!_code_dialog || UiTree::is_removing(_code_dialog))
        close_pressed();
    return true;
}

void ProfileController::complete_registration_pressed()
{
    SceneRouter::change_scene(this, routes::REGISTER);
}

void ProfileController::avatar_pressed()
{
    // Until the avatar editor is in the app its change fails, and the router says so.
    if (!SceneRegistry::exists(routes::AVATAR_BUILD) || !SceneRouter::change_scene(this, routes::AVATAR_BUILD))
        toast(ProfileTexts::EDITOR_MISSING, DialogManager::ERROR);
}

// --- display name -----------------------------------------------------------------------

void ProfileController::display_name_pressed()
{
    ask(this, ProfileTexts::NAME_TITLE, ProfileTexts::NAME_MESSAGE, ProfileTexts::NAME_PLACEHOLDER,
        gm() ? gm()->MyDisplayName : QString(), ProfileTexts::NAME_CONFIRM, [](ProfileController *p, QString name) {
            QPointer<ProfileController> self(p);
            run_flow(p, [self, name]() -> QCoro::Task<> {
                if (self)
                    co_await self->change_display_name(name);
            });
        });
}

// The name is taken by value because the coroutine still needs it after the wait, when a
// referenced string could be gone.
QCoro::Task<> ProfileController::change_display_name(QString name)
{
    QPointer<ProfileController> self(this);
    GameManager *g = gm();
    // Starts as a failure, so a missing GameManager or Profile takes the same path as a refusal by
    // the server.
    QJsonObject r{{"ok", false}};
    if (g && g->Profile)
        r = co_await g->Profile->update_display_name(name);
    if (r.value(QLatin1String("ok")).toBool()) {
        // The name is stored locally only after the server accepted it.
        if (GameManager *now = gm())
            now->set_display_name(name);
        toast(ProfileTexts::NAME_CHANGED.arg(name), DialogManager::SUCCESS);
    } else {
        toast(ProfileTexts::NAME_FAILED, DialogManager::ERROR);
    }
    if (self) {
        render_identity();
        emit flow_finished(QStringLiteral("display_name"));
    }
}

// --- e-mail -----------------------------------------------------------------------------

void ProfileController::set_email_busy(bool on)
{
    // Emits only on a real change of state.
    if (_email_busy == on)
        return;
    _email_busy = on;
    emit email_busy_changed();
}

void ProfileController::email_edit_pressed()
{
    GameManager *g = gm();
    if (_email_busy || !g || !g->IsLoggedIn)
        return;
    open_email_prompt(g->MyEmail);
}

void ProfileController::open_email_prompt(const QString &initial)
{
    ask(this, ProfileTexts::EMAIL_TITLE, ProfileTexts::EMAIL_MESSAGE, ProfileTexts::EMAIL_PLACEHOLDER, initial,
        ProfileTexts::EMAIL_CONFIRM, [](ProfileController *p, QString text) { p->email_entered(text); });
}

void ProfileController::email_entered(const QString &text)
{
    // The cleaned text is what gets checked, sent and, if invalid, put back into the prompt, so
    // the player corrects the entry instead of typing it again.
    const QString email = AuthUi::normalize_digits(text).trimmed();
    if (!AuthUi::valid_email(email)) {
        toast(ProfileTexts::EMAIL_INVALID, DialogManager::WARNING);
        // Reopened once the dialog that answered has gone.
        QPointer<ProfileController> self(this);
        QTimer::singleShot(0, this, [self, email] {
            if (self && self->in_tree())
                self->open_email_prompt(email);
        });
        return;
    }
    GameManager *g = gm();
    if (g && g->MyEmailVerified && email.compare(g->MyEmail, Qt::CaseInsensitive) == 0) {
        toast(ProfileTexts::EMAIL_ALREADY_VERIFIED, DialogManager::INFO);
        return;
    }
    if (_email_busy)
        return;
    QPointer<ProfileController> self(this);
    run_flow(this, [self, email]() -> QCoro::Task<> {
        if (self)
            co_await self->request_code(email);
    });
}

void ProfileController::email_verify_pressed()
{
    if (_email_busy)
        return;
    QPointer<ProfileController> self(this);
    run_flow(this, [self]() -> QCoro::Task<> {
        // The empty address means no new one was entered; target_email() then falls back on the
        // account's own if the answer names none.
        if (self)
            co_await self->request_code(QString());
    });
}

// The server's address comes first, then the requested one, then the stored one, so the code
// dialog names the address the server reported whenever it gave one.
QString ProfileController::target_email(const QJsonObject &answer, const QString &requested) const
{
    QString target = answer.value(QLatin1String("email")).toString();
    if (target.isEmpty())
        target = requested;
    if (target.isEmpty() && gm())
        target = gm()->MyEmail;
    return target;
}

QCoro::Task<> ProfileController::request_code(QString email)
{
    QPointer<ProfileController> self(this);
    GameManager *g = gm();
    // The buttons test the busy flag too, but a second flow can be started before the first sets
    // it, so it is tested again right before it is set.
    if (!g || !g->Profile || _email_busy)
        co_return;
    set_email_busy(true);
    const QJsonObject r = co_await g->Profile->request_email_code(email);
    // Nothing below may touch a member if the screen was destroyed during the request.
    if (!self)
        co_return;
    if (in_tree())
        set_email_busy(false);
    if (!r.value(QLatin1String("ok")).toBool()) {
        const QString text = AuthUi::error_to_persian(error_record(r));
        // A guest can't do this before registering, so this is shown as information and leads to
        // the registration screen. Other errors are only reported.
        if (error_name(r) == u"guest_must_upgrade") {
            toast(text, DialogManager::INFO);
            if (in_tree())
                SceneRouter::change_scene(this, routes::REGISTER);
        } else {
            toast(text, DialogManager::ERROR);
        }
        emit flow_finished(QStringLiteral("request_code"));
        co_return;
    }
    const QString target = target_email(r, email);
    // Success without a code: the address is already confirmed, so it is stored as verified and no
    // dialog opens.
    if (r.value(QLatin1String("alreadyVerified")).toBool()) {
        if (GameManager *now = gm())
            now->set_email(target, true);
        if (in_tree())
            render_identity();
        toast(ProfileTexts::EMAIL_IS_VERIFIED, DialogManager::SUCCESS);
        emit flow_finished(QStringLiteral("request_code"));
        co_return;
    }
    if (!in_tree())
        co_return;
    DialogManager *dm = DialogManager::Instance();
    if (dm) {
        // The dialog's callbacks answer with a map: "ok" for success, "close" when the dialog has
        // no further use, "message" for the text to show. With the screen gone they answer with
        // "close".
        const QVariant verify = Callable::of_async([self](QVariantList args) -> QCoro::Task<QVariant> {
            if (!self)
                co_return QVariantMap{{"ok", false}, {"close", true}};
            co_return co_await self->on_verify(args.value(0).toString());
        }, this);
        const QVariant resend = Callable::of_async([self, email](QVariantList) -> QCoro::Task<QVariant> {
            if (!self)
                co_return QVariantMap{{"ok", false}, {"close", true}};
            co_return co_await self->on_resend(email);
        }, this);
        // The wait before another code may be requested comes from the answer, or is 60 seconds if
        // it gives none.
        const int after = int(JsonRead::whole64(r.value(QLatin1String("resendAfterSeconds")), 60));
        // Remembered for handle_back(), which leaves the screen alone while this dialog is up.
        _code_dialog = dm->show_code_entry(ProfileTexts::CODE_TITLE, target, verify, resend, after);
    }
    emit flow_finished(QStringLiteral("request_code"));
}

QCoro::Task<QVariant> ProfileController::on_verify(QString code)
{
    QPointer<ProfileController> self(this);
    GameManager *g = gm();
    QJsonObject r{{"ok", false}};
    if (g && g->Profile)
        r = co_await g->Profile->verify_email_code(code);
    if (r.value(QLatin1String("ok")).toBool()) {
        // The address is taken from the answer, not from the prompt, and stored together with its
        // verified flag.
        if (GameManager *now = gm())
            now->set_email(r.value(QLatin1String("email")).toString(), true);
        if (self && in_tree())
            render_identity();
        toast(ProfileTexts::EMAIL_VERIFIED_NOW, DialogManager::SUCCESS);
        co_return QVariantMap{{"ok", true}};
    }
    const QString text = AuthUi::error_to_persian(error_record(r));
    const QString name = error_name(r);
    // Another code can't cure these two errors, so the dialog is asked to close and a toast tells
    // the reason. Any other error returns only the message, which leaves room for another try.
    if (name == u"email_taken" || name == u"guest_must_upgrade") {
        toast(text, DialogManager::ERROR);
        co_return QVariantMap{{"ok", false}, {"close", true}, {"message", text}};
    }
    co_return QVariantMap{{"ok", false}, {"message", text}};
}

// Requests a code for the same address as the first time; an empty one stands for the account's
// own again.
QCoro::Task<QVariant> ProfileController::on_resend(QString email)
{
    QPointer<ProfileController> self(this);
    GameManager *g = gm();
    QJsonObject r{{"ok", false}};
    if (g && g->Profile)
        r = co_await g->Profile->request_email_code(email);
    if (r.value(QLatin1String("ok")).toBool()) {
        // The address was confirmed in the meantime. "ok" is false because no new code was sent,
        // and "close" ends the dialog; the toast carries the good news.
        if (r.value(QLatin1String("alreadyVerified")).toBool()) {
            const QString target = self ? target_email(r, email) : email;
            if (GameManager *now = gm())
                now->set_email(target, true);
            if (self && in_tree())
                render_identity();
            toast(ProfileTexts::EMAIL_IS_VERIFIED, DialogManager::SUCCESS);
            co_return QVariantMap{{"ok", false}, {"close", true}};
        }
        co_return QVariantMap{{"ok", true}, {"resend_after", JsonRead::whole64(r.value(QLatin1String("resendAfterSeconds")), 60)}};
    }
    const QJsonObject error = error_record(r);
    const QString text = AuthUi::error_to_persian(error);
    const QString name = error_name(r);
    // Here invalid_email is final as well, since each resend carries the same address and would
    // meet the same answer.
    if (name == u"email_taken" || name == u"guest_must_upgrade" || name == u"invalid_email") {
        toast(text, DialogManager::ERROR);
        co_return QVariantMap{{"ok", false}, {"close", true}, {"message", text}};
    }
    // The message goes with the seconds to wait before the next try, 0 when the error names none.
    co_return QVariantMap{{"ok", false}, {"message", text},
                          {"retry_after", JsonRead::whole64(error.value(QLatin1String("retryAfterSeconds")), 0)}};
}

// --- user name and password -------------------------------------------------------------

void ProfileController::username_pressed()
{
    // First of three prompts: user name, password, e-mail. Each opens the next from its confirm
    // callback, and cancelling one ends the chain with nothing sent.
    ask(this, ProfileTexts::REGISTER_TITLE, ProfileTexts::USERNAME_MESSAGE, ProfileTexts::USERNAME_PLACEHOLDER, QString(),
        ProfileTexts::REGISTER_CONFIRM, [](ProfileController *p, QString username) { p->open_password_prompt(username); });
}

void ProfileController::open_password_prompt(const QString &username)
{
    QPointer<ProfileController> self(this);
    // The user name travels in the callback's capture. The pointer is guarded because the screen
    // may be gone by the time the password is confirmed.
    PasswordPrompt::open(this, ProfileTexts::REGISTER_TITLE, ProfileTexts::PASSWORD_MESSAGE,
                         [self, username](const QString &password) {
                             if (self)
                                 self->open_register_email_prompt(username, password);
                         });
}

void ProfileController::open_register_email_prompt(const QString &username, const QString &password)
{
    ask(this, ProfileTexts::REGISTER_TITLE, ProfileTexts::REG_EMAIL_MESSAGE, ProfileTexts::EMAIL_PLACEHOLDER, QString(),
        ProfileTexts::REGISTER_CONFIRM, [username, password](ProfileController *p, QString email) {
            QPointer<ProfileController> self(p);
            // Last step of the chain: all three values are copied into the flow, as the prompts
            // that held them have been answered by now.
            run_flow(p, [self, username, password, email]() -> QCoro::Task<> {
                if (self)
                    co_await self->register_account(username, password, email);
            });
        });
}

QCoro::Task<> ProfileController::register_account(QString username, QString password, QString email)
{
    QPointer<ProfileController> self(this);
    GameManager *g = gm();
    // The address is cleaned and the user name trimmed, but the password is sent exactly as typed,
    // because a trimmed space would make it a different password.
    const QString address = AuthUi::normalize_digits(email).trimmed();
    QJsonObject r{{"ok", false}};
    if (g && g->Profile)
        r = co_await g->Profile->add_username_password(username.trimmed(), address, password);
    if (r.value(QLatin1String("ok")).toBool()) {
        if (GameManager *now = gm()) {
            now->set_username(username.trimmed());
            // A newly registered address counts as unverified, which makes the verify button
            // appear for it.
            now->set_email(address, false);
        }
        toast(ProfileTexts::USERNAME_CHANGED.arg(username.trimmed()), DialogManager::SUCCESS);
    } else {
        toast(ProfileTexts::REGISTER_FAILED, DialogManager::ERROR);
    }
    // The account data above is stored even without the screen; only the redraw and the finish
    // signal need it.
    if (self) {
        render_identity();
        emit flow_finished(QStringLiteral("register"));
    }
}
