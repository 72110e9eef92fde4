/*
 * Runs the friends screen: one row model shows either the friends list or search results, and
 * _mode says which. Lists come from the friends service, through load or its change signal, pass
 * through fill_rows into the model, and then get their presence from the presence service. Network
 * work runs in coroutines that check after each wait whether the screen still exists, and usually
 * whether it is still in the tree, before touching it. State is written first and announced with
 * shown_changed afterwards, so the QML reads finished values.
 */
#include "screens/social/friends_screen.h"

#include "core/asset_resolver.h"
#include "core/backend/league_service.h"
#include "core/dev_flags.h"
#include "core/services/backend_friends.h"
#include "core/services/presence_net_service.h"
#include "screens/clipboard.h"
#include "screens/outside_link.h"
#include "screens/screen_flow.h"
#include "screens/social/friend_item.h"
#include "screens/social/friends_texts.h"
#include "shared/ui/callable.h"
#include "shared/ui/dialogs/dialog_manager.h"
#include "shared/ui/navigation/routes.h"
#include "shared/ui/navigation/scene_router.h"
#include "singletons/game_manager.h"

#include <QDebug>
#include <QJsonArray>
#include <QUrl>

namespace {

GameManager *gm()
{
    return GameManager::Instance();
}

// Null when there is no game manager, so callers test this one pointer.
BackendFriends *friends_module()
{
    GameManager *g = gm();
    return g ? g->Friends : nullptr;
}

// An image that is not packaged gives an empty URL instead of one that fails to load.
QUrl icon(const char *path)
{
    const QString p = QString::fromLatin1(path);
    return AssetResolver::exists(p) ? AssetResolver::resolve_url(p) : QUrl();
}

// A row without data or without an id gives an empty string, which press_add takes as nothing to
// add.
QString id_of(const QVariantMap &row)
{
    return row.value(QStringLiteral("data")).toMap().value(QStringLiteral("MasterPlayerId")).toString();
}

} // namespace

FriendsScreen::FriendsScreen(QQuickItem *parent) : ScreenBase(parent), _rows(new PooledRecordModel(this))
{
    setObjectName(QStringLiteral("FriendsScreen"));
    setFlag(ItemIsFocusScope);
}

FriendsScreen::~FriendsScreen()
{
    // When itemChange has already detached, the connections are empty and this call does nothing.
    detach();
}

QVariant FriendsScreen::texts() const
{
    return FriendsTexts::all();
}

QUrl FriendsScreen::refresh_icon() const
{
    return icon("assets/ui/b/icons/g_refresh.png");
}

QUrl FriendsScreen::search_icon() const
{
    return icon("assets/ui/b/icons/g_search.png");
}

// --- entering and leaving ----------------------------------------------------------------

void FriendsScreen::_ready()
{
    forceActiveFocus();
    // Attaching comes before the load so that a friends_changed sent while it runs reaches this
    // screen.
    attach();
    set_view(LIST);
    ScreenFlow::start(this, [this]() -> QCoro::Task<> { co_await load(); });
}

void FriendsScreen::itemChange(ItemChange change, const ItemChangeData &value)
{
    ScreenBase::itemChange(change, value);
    // A null window means the item has left its scene. The is_ready test keeps this from acting
    // before _ready has run.
    if (change == ItemSceneChange && !value.window && is_ready())
        detach();
}

void FriendsScreen::attach()
{
    GameManager *g = gm();
    _presence = g ? g->Presence : nullptr;
    // The test on the stored connection keeps a repeated attach from connecting twice, which would
    // run the handler twice for each signal.
    if (_presence && !_presence_connection)
        _presence_connection = connect(_presence, &PresenceNetService::snapshot_changed, this, &FriendsScreen::update_presence);
    if (BackendFriends *f = friends_module(); f && !_friends_connection)
        _friends_connection = connect(f, &BackendFriends::friends_changed, this, &FriendsScreen::on_friends_changed);
}

void FriendsScreen::detach()
{
    // No snapshot outlives the screen.
    if (_presence_connection) {
        // Disconnecting comes before the clear, so a change signal sent by the clear no longer
        // reaches this screen. The stored connection is emptied so that a second detach skips the
        // block.
        disconnect(_presence_connection);
        _presence_connection = {};
        if (_presence)
            _presence->clear();
    }
    if (_friends_connection) {
        disconnect(_friends_connection);
        _friends_connection = {};
    }
}

// --- the list ------------------------------------------------------------------------------

QCoro::Task<> FriendsScreen::load()
{
    GameManager *g = gm();
    BackendFriends *f = friends_module();
    if (!g || !g->IsLoggedIn || !f) {
        if (DevFlags::debug_build())
            show_debug_list();
        co_return;
    }
    // The loading state appears only when the service holds no list to peek at. Otherwise the rows
    // on screen stay until the answer comes.
    if (!f->peek_friends().value(QLatin1String("has")).toBool()) {
        _list_header = FriendsTexts::LOADING;
        _loading = true;
        _rows->clear();
        set_view(LIST);
    }
    QPointer<FriendsScreen> self(this);
    const QJsonObject res = co_await f->get_friends(true);
    // self is tested first because the other two conditions read members of a screen that may be
    // gone. An answer that arrives after the player has moved on to search results is dropped, so
    // it does not replace them.
    if (!self || !in_tree() || _mode == SEARCH)
        co_return;
    _loading = false;
    if (!res.value(QLatin1String("ok")).toBool()) {
        show_message_state(icon("assets/ui/b/icons/icon_net_error.png"), FriendsTexts::LOAD_FAILED,
                           FriendsTexts::LOAD_FAILED_BODY, true);
        co_return;
    }
    render_friends(res.value(QLatin1String("data")).toArray());
    refresh_presence();
}

void FriendsScreen::on_friends_changed(const QJsonArray &friends)
{
    // The snapshot is dropped in either mode, even when the list is not redrawn because search
    // results are showing.
    if (_presence)
        _presence->clear();
    if (!in_tree() || _mode != FRIENDS)
        return;
    _loading = false;
    render_friends(friends);
    refresh_presence();
}

// Replaces the whole model with rows made from the records. Friends lists leave out blocked
// players, while search results keep them. Since row_of starts each row at presence "unknown", the
// presence is written again once the new rows are in.
void FriendsScreen::fill_rows(const QJsonArray &records, bool badge, bool drop_blocked)
{
    QVector<QVariantMap> rows;
    rows.reserve(records.size());
    for (const QJsonValue &v : records) {
        // A value that is not an object becomes an empty one here, so it has no id and is skipped
        // below.
        const QJsonObject r = v.toObject();
        if (drop_blocked && r.value(QLatin1String("IsBlocked")).toBool())
            continue;
        // A record nobody can be invited or added by is no row.
        if (r.value(QLatin1String("MasterPlayerId")).toString().isEmpty()) {
            qWarning("FriendsScreen: skipped a player record without an account id");
            continue;
        }
        rows.append(FriendItem::row_of(r, badge));
    }
    _rows->reset_records(rows);
    update_presence();
}

void FriendsScreen::render_friends(const QJsonArray &friends)
{
    _mode = FRIENDS;
    fill_rows(friends, false, true);
    GameManager *g = gm();
    // The card says "user name": the user name it shows.
    _my_name = g ? g->MyUsername : QString();
    // The count is taken from the model and not from the records, so a list holding nothing but
    // blocked players counts as no friends.
    const int n = _rows->count();
    // With 0 rows the view is NO_FRIENDS and ways is true, with 1 row it is LIST and ways is still
    // true, and from 2 rows on it is LIST with ways false.
    set_view(n == 0 ? NO_FRIENDS : LIST, n < 2);
}

void FriendsScreen::set_view(View view, bool ways)
{
    _view = view;
    _ways = ways;
    emit shown_changed();
}

void FriendsScreen::show_message_state(const QUrl &message_icon, const QString &title, const QString &body, bool retry)
{
    _loading = false;
    _message_icon = message_icon;
    _message_title = title;
    _message_body = body;
    _retry = retry;
    // set_view comes last because it emits the change signal, and the QML then reads the message
    // fields set above.
    set_view(MESSAGE);
}

void FriendsScreen::show_debug_list()
{
    GameManager *g = gm();
    // League data that is already loaded is kept; the dummy data is seeded only when there is
    // none.
    if (g && g->League && !g->League->is_loaded())
        g->League->seed_dummy_for_debug();
    _mode = FRIENDS;
    const auto made = [](const QString &id, const QString &name, const QString &user, const QJsonObject &cups) {
        return QJsonObject{{"MasterPlayerId", id}, {"TitlePlayerId", id}, {"DisplayName", name}, {"Username", user},
                           {"AvatarUrl", ""}, {"Tags", QJsonArray()}, {"IsBlocked", false}, {"IsFriend", true},
                           {"LeagueCups", cups}};
    };
    const QJsonArray records{made("debug-1", "سارا", "sara", {{"backgammon", 1450}}),
                             made("debug-2", "امید", "omid", {{"ludo", 620}, {"snakeLadder", 180}}),
                             made("debug-3", "نگار", "negar", {{"snakeLadder", 2100}}),
                             made("debug-4", "رضا", "reza", {})};
    fill_rows(records, false, false);
    set_view(LIST);
}

// --- presence ------------------------------------------------------------------------------

QString FriendsScreen::status_line(int rows, int online, int hidden, bool has_service, bool pending, bool held)
{
    // Pending wins over a held snapshot, and without a service or a snapshot the presence reads as
    // unknown. For example, 5 rows with 2 online and 1 hidden, a service, nothing pending and a
    // snapshot held give three parts: the friend count of 5, the online count of 2 and the
    // mutual-only note. With none hidden the note is left out.
    QStringList parts{FriendsTexts::FRIEND_COUNT.arg(rows)};
    if (has_service && pending) {
        parts << FriendsTexts::PRESENCE_PENDING;
    } else if (has_service && held) {
        parts << FriendsTexts::ONLINE_COUNT.arg(online);
        if (hidden > 0)
            parts << FriendsTexts::MUTUAL_ONLY;
    } else {
        parts << FriendsTexts::PRESENCE_UNKNOWN;
    }
    return parts.join(QStringLiteral(" · "));
}

void FriendsScreen::refresh_presence()
{
    // A request already under way is not started again. The update that follows puts the pending
    // text in the header without waiting for the answer.
    if (_presence && !_presence->pending)
        _presence->refresh();
    update_presence();
}

void FriendsScreen::update_presence()
{
    if (!in_tree())
        return;
    int counted = 0, online = 0, hidden = 0;
    for (int i = 0; i < _rows->count(); ++i) {
        // Without a presence service each row is set to "unknown", which shows no presence on the
        // row.
        const QString state = _presence ? _presence->status(id_of(_rows->record(i))) : QStringLiteral("unknown");
        _rows->set_field(i, QStringLiteral("presence"), state);
        ++counted;
        // The comparison adds 1 when it holds and 0 when it does not.
        online += state == u"online";
        hidden += state == u"hidden";
    }
    // With no rows the header keeps its text, so the loading line that load has just set is not
    // overwritten by a count of 0.
    if (counted == 0)
        return;
    _list_header = status_line(counted, online, hidden, _presence, _presence && _presence->pending,
                               _presence && _presence->has_snapshot);
    emit shown_changed();
}

// --- the controls ----------------------------------------------------------------------------

void FriendsScreen::press_close()
{
    SceneRouter::go(this, routes::HOME);
}

// Back leaves search results for the friends list first, and a further back goes home. The key
// counts as handled in both cases.
bool FriendsScreen::handle_back()
{
    // An open dialog has had the key already (the back navigation gives it first).
    if (_mode == SEARCH)
        back_to_friends();
    else
        press_close();
    return true;
}

void FriendsScreen::press_retry()
{
    ScreenFlow::start(this, [this]() -> QCoro::Task<> { co_await load(); });
}

void FriendsScreen::press_refresh(const QString &search_text)
{
    GameManager *g = gm();
    // In search mode a refresh repeats the search with the text now in the field, so an emptied
    // field leads back to the friends list.
    if (_mode == SEARCH) {
        press_search(search_text);
        return;
    }
    if (!g || !g->IsLoggedIn) {
        refresh_presence();
        return;
    }
    // One refresh runs at a time; further presses are ignored until the answer has cleared the
    // flag.
    if (_refreshing)
        return;
    ScreenFlow::start(this, [this]() -> QCoro::Task<> { co_await refresh_list(); });
}

QCoro::Task<> FriendsScreen::refresh_list()
{
    BackendFriends *f = friends_module();
    if (!f)
        co_return;
    _refreshing = true;
    QPointer<FriendsScreen> self(this);
    // The answer serves only to report a failure. Drawing a changed list is left to
    // on_friends_changed.
    const QJsonObject res = co_await f->refresh_friends();
    if (!self)
        co_return;
    // The flag is cleared before the tree is checked, so a screen that was out of the tree when
    // the answer came can still refresh later.
    _refreshing = false;
    if (!res.value(QLatin1String("ok")).toBool() && in_tree())
        toast(FriendsTexts::LOAD_FAILED, DialogManager::ERROR);
}

void FriendsScreen::press_search(const QString &text)
{
    const QString query = text.trimmed();
    if (query.isEmpty()) {
        back_to_friends();
        return;
    }
    // The length is that of the trimmed text, so surrounding spaces do not help a short query
    // reach MIN_QUERY.
    if (query.size() < MIN_QUERY) {
        toast(FriendsTexts::SEARCH_TOO_SHORT, DialogManager::WARNING);
        return;
    }
    ScreenFlow::start(this, [this, query]() -> QCoro::Task<> { co_await search(query); });
}

// The query is taken by value so that the coroutine keeps its own copy across the wait; a
// reference could outlive the caller's string.
QCoro::Task<> FriendsScreen::search(QString query)
{
    BackendFriends *f = friends_module();
    if (!f)
        co_return;
    emit search_started();
    // Only the newest search is shown: an older answer that comes late is dropped.
    const quint64 serial = ++_search_serial;
    // This is a counter and not a flag because searches can overlap: with two started and one
    // answered it stands at 1, and the screen still counts as searching.
    ++_searches_running;
    emit shown_changed();
    QPointer<FriendsScreen> self(this);
    const QJsonObject res = co_await f->search_players(query);
    if (!self)
        co_return;
    // The count goes down before the checks below, so an answer that is then dropped as outdated
    // still ends its own search.
    --_searches_running;
    if (!in_tree())
        co_return;
    emit shown_changed();
    if (serial != _search_serial)
        co_return;
    // A failed search returns before _mode changes, so the rows shown before it stay in place.
    if (!res.value(QLatin1String("ok")).toBool()) {
        toast(FriendsTexts::SEARCH_FAILED, DialogManager::ERROR);
        co_return;
    }
    const QJsonArray players = res.value(QLatin1String("players")).toArray();
    _mode = SEARCH;
    _results_count = players.isEmpty() ? FriendsTexts::NO_RESULTS : FriendsTexts::RESULTS_COUNT.arg(players.size());
    fill_rows(players, true, false);
    // The rows are counted after filling, so an answer whose records all lack an account id also
    // shows the not-found message.
    if (_rows->count() == 0)
        show_message_state(icon("assets/ui/b/icons/g_search.png"), FriendsTexts::NOT_FOUND_TITLE, FriendsTexts::NOT_FOUND_BODY,
                           false);
    else
        set_view(LIST);
}

void FriendsScreen::press_back_to_friends()
{
    back_to_friends();
}

void FriendsScreen::back_to_friends()
{
    emit search_cleared();
    // A search still waiting is not shown any more.
    ++_search_serial;
    // The mode must change before anything is loaded, since load drops its answer while _mode is
    // SEARCH.
    _mode = FRIENDS;
    emit shown_changed();
    BackendFriends *f = friends_module();
    const QJsonObject peek = f ? f->peek_friends() : QJsonObject();
    // A list the service already holds is drawn at once; only without one does the screen start a
    // load.
    if (peek.value(QLatin1String("has")).toBool()) {
        render_friends(peek.value(QLatin1String("data")).toArray());
        refresh_presence();
    } else {
        press_retry();
    }
}

void FriendsScreen::press_add(int row)
{
    const QString id = id_of(_rows->record(row));
    // The add button is disabled while its add runs.
    if (id.isEmpty() || _rows->record(row).value(QStringLiteral("adding")).toBool())
        return;
    _rows->set_field(row, QStringLiteral("adding"), true);
    // The coroutine gets the player's id and not the row number, because the rows may be replaced
    // while the request runs.
    ScreenFlow::start(this, [this, id]() -> QCoro::Task<> { co_await add(id); });
}

QCoro::Task<> FriendsScreen::add(QString id)
{
    BackendFriends *f = friends_module();
    if (!f)
        co_return;
    QPointer<FriendsScreen> self(this);
    const QJsonObject res = co_await f->add_friend_by_account_id(id);
    if (!self || !in_tree())
        co_return;
    // Finds where the player stands now, after the wait. It gives -1 when the player is no longer
    // among the rows, for instance after a new search.
    const auto row_of_id = [this, &id] {
        for (int i = 0; i < _rows->count(); ++i)
            if (id_of(_rows->record(i)) == id)
                return i;
        return -1;
    };
    if (!res.value(QLatin1String("ok")).toBool()) {
        // Clearing the flag enables the add button again so that the player can retry.
        _rows->set_field(row_of_id(), QStringLiteral("adding"), false);
        const QString why = res.value(QLatin1String("error")).toString();
        // The local service says "player_not_found" for what the backend calls "no_such_player".
        const bool no_such = why.contains(u"no_such_player") || why.contains(u"missing_target") || why.contains(u"player_not_found");
        toast(no_such ? FriendsTexts::ADD_NO_SUCH : FriendsTexts::ADD_FAILED, DialogManager::ERROR);
        co_return;
    }
    toast(FriendsTexts::ADDED, DialogManager::SUCCESS);
    if (const int at = row_of_id(); at >= 0) {
        // The row's own record becomes a friend's: the screen reads the same one.
        QVariantMap r = _rows->record(at);
        QVariantMap d = r.value(QStringLiteral("data")).toMap();
        // The row is changed by hand because on_friends_changed does not redraw the list in search
        // mode. With IsFriend true the row offers an invite instead of an add.
        d.insert(QStringLiteral("IsFriend"), true);
        r.insert(QStringLiteral("data"), d);
        r.insert(QStringLiteral("adding"), false);
        _rows->set_record(at, r);
    }
    // The service's list is refreshed last, so the success message and the changed row do not wait
    // for a second request.
    co_await f->refresh_friends();
}

void FriendsScreen::press_invite(int row)
{
    const QVariantMap r = _rows->record(row);
    if (r.isEmpty())
        return;
    GameManager *g = gm();
    if (!g)
        return;
    // The chosen friend is stored before the scene changes, so it is in place when the invite
    // scene starts.
    g->SelectedFriend = QJsonObject::fromVariantMap(r.value(QStringLiteral("data")).toMap());
    // Straight, without the router's veil.
    SceneRouter::change_scene(this, routes::INVITE_FRIENDS);
}

void FriendsScreen::press_copy_name()
{
    if (_my_name.isEmpty())
        return;
    Clipboard::set_text(_my_name);
    toast(FriendsTexts::NAME_COPIED, DialogManager::SUCCESS);
}

// --- the invite link -----------------------------------------------------------------------

QString FriendsScreen::invite_link(const QJsonObject &app_settings, const QString &account_id)
{
    // Builds the link from the configured template, or from the built-in one when the setting is
    // not text. Both placeholders receive the same encoded id: "a/b" goes in as "a%2Fb". A link
    // that fails the outside-link check or is not https comes back empty, and the callers then
    // leave the link out.
    const QJsonValue configured = app_settings.value(LINK_SETTING);
    const QString templ = configured.isString() ? configured.toString() : REGISTER_TEMPLATE;
    // The player's id goes into a path: encoded, so it cannot add a segment or a query.
    const QString id = QString::fromLatin1(QUrl::toPercentEncoding(account_id));
    QString link = templ;
    link.replace(QStringLiteral("{titleId}"), id).replace(QStringLiteral("{playfabId}"), id);
    // The built-in template's host is added to a copy of the settings, so it is allowed for this
    // check alone and the app's own settings stay unchanged.
    QJsonObject settings = app_settings;
    if (!configured.isString()) {
        QJsonArray hosts = settings.value(OutsideLink::HOSTS_KEY).toArray();
        hosts.append(REGISTER_HOST);
        settings.insert(OutsideLink::HOSTS_KEY, hosts);
    }
    const QUrl checked = OutsideLink::checked(link, settings);
    if (checked.isEmpty() || checked.scheme() != u"https") {
        qWarning("FriendsScreen: the invite link was refused");
        return {};
    }
    return checked.toString();
}

QString FriendsScreen::invite_message(const QString &link, const QString &username, const QString &email)
{
    // Each empty string in the list becomes a blank line in the joined text. A link alone gives
    // its heading, a blank line and the link; with account details as well, one more blank line
    // separates the two blocks. An email without a user name appears without the details heading.
    QStringList lines;
    if (!link.isEmpty())
        lines << FriendsTexts::INVITE_LINK_LINE << QString() << link;
    if (!username.isEmpty() || !email.isEmpty()) {
        if (!lines.isEmpty())
            lines << QString();
        if (!username.isEmpty())
            lines << FriendsTexts::INVITE_OR_DETAILS << FriendsTexts::INVITE_USERNAME.arg(username);
        if (!email.isEmpty())
            lines << FriendsTexts::INVITE_EMAIL.arg(email);
    }
    return lines.join(u'\n');
}

void FriendsScreen::press_invite_link()
{
    GameManager *g = gm();
    DialogManager *dialogs = DialogManager::Instance();
    if (!g || !dialogs)
        return;
    const QString link = invite_link(g->AppSettings, g->MyAccountId);
    const QString email = g->MyEmail;
    const QString message = invite_message(link, g->MyUsername, email);
    // Buttons and callbacks are matched by position, so each button added needs a callback added
    // with it. The close button comes first and has an empty one.
    QVariantList buttons{DialogManager::_button(FriendsTexts::CLOSE, QStringLiteral("gray"))};
    QVariantList callbacks{QVariant()};
    if (!email.isEmpty()) {
        buttons << DialogManager::_button(FriendsTexts::COPY_EMAIL, QStringLiteral("gray"));
        // The email is captured by value because the callback runs after this method has returned.
        callbacks << Callable::of([email] {
            Clipboard::set_text(email);
            toast(FriendsTexts::EMAIL_COPIED, DialogManager::SUCCESS);
        }, this);
    }
    // A refused link is empty, so the dialog offers no copy button for it and the message leaves
    // it out too.
    if (!link.isEmpty()) {
        buttons << DialogManager::_button(FriendsTexts::COPY_LINK, QStringLiteral("blue"));
        callbacks << Callable::of([link] {
            Clipboard::set_text(link);
            toast(FriendsTexts::LINK_COPIED, DialogManager::SUCCESS);
        }, this);
    }
    dialogs->show_dialog(FriendsTexts::INVITE_TITLE, message, buttons, callbacks);
}
