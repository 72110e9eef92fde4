/*
 * Shows the leaderboard of one game and one metric: three podium cards, a pooled list for the
 * places below and the player's own row. open_board() draws what the cache holds and then starts
 * fetch() or, if the cache is fresh and complete, prefetch() for the neighbouring boards. Since
 * the player can switch boards during a request, fetch() compares its key with current_stat()
 * before it draws. _shown_key names the board that is drawn, and _fill_id tells a running
 * fill_rows() that a newer one has replaced it.
 */
#include "screens/social/leaderboard_screen.h"

#include "core/asset_resolver.h"
#include "core/await_group.h"
#include "core/backend/backend_leaderboard.h"
#include "core/backend/league_service.h"
#include "core/dev_flags.h"
#include "screens/home/league_roadmap_panel.h"
#include "screens/screen_flow.h"
#include "screens/social/leaderboard_item.h"
#include "screens/social/leaderboard_texts.h"
#include "shared/ui/navigation/routes.h"
#include "shared/ui/navigation/scene_router.h"
#include "shared/ui/tabbed_list_panel.h"
#include "shared/ui/tween.h"
#include "singletons/game_manager.h"

#include <QDebug>

namespace {

GameManager *gm()
{
    return GameManager::Instance();
}

// Null without a game manager, so callers must test the result.
BackendLeaderboard *board_module()
{
    GameManager *g = gm();
    return g ? g->Leaderboard : nullptr;
}

// A missing asset gives an empty URL instead of an address that cannot load.
QUrl asset_url(const QString &path)
{
    return AssetResolver::exists(path) ? AssetResolver::resolve_url(path) : QUrl();
}

// An invalid QVariant, as a task returns when the module is gone, converts to an empty object and
// so counts as a failed request.
bool answered(const QVariant &v)
{
    return v.toJsonObject().value(QLatin1String("ok")).toBool();
}

} // namespace

LeaderboardScreen::LeaderboardScreen(QQuickItem *parent) : ScreenBase(parent), _rows(new PooledRecordModel(this))
{
    setObjectName(QStringLiteral("LeaderboardScreen"));
    setFlag(ItemIsFocusScope);
    // Gives the podium its three empty records before any board has arrived.
    set_podium({});
}

QVariant LeaderboardScreen::texts() const
{
    return LeaderboardTexts::all();
}

QString LeaderboardScreen::stat_name(const QString &game, const QString &metric)
{
    return QStringLiteral("%1_%2").arg(game, metric);
}

// Lists the boards one press away: this game under each metric, then this metric for each game.
// The current board turns up in both loops; prefetch() passes over it while its cache is not
// stale.
QStringList LeaderboardScreen::neighbours(const QString &game, const QString &metric)
{
    QStringList out;
    for (const QString &m : METRICS)
        out << stat_name(game, m);
    for (const QString &g : GAMES)
        out << stat_name(g, metric);
    return out;
}

QUrl LeaderboardScreen::refresh_icon() const
{
    return asset_url(QStringLiteral("assets/ui/b/icons/g_refresh.png"));
}

QUrl LeaderboardScreen::score_icon() const
{
    // ICONS is matched to METRICS by position, so both lists must keep the same order.
    return asset_url(ICONS.value(METRICS.indexOf(_metric)));
}

int LeaderboardScreen::shown_rows() const
{
    // The pool keeps hidden rows from longer boards, so its count() alone would be too high.
    int n = 0;
    for (int i = 0; i < _rows->count(); ++i)
        n += _rows->shown(i);
    return n;
}

void LeaderboardScreen::_ready()
{
    forceActiveFocus();
    if (auto *tabs = qobject_cast<GameTabStrip *>(required_item(QStringLiteral("GameTabs")))) {
        // Matched to GAMES by index, so the labels must follow its order and be no fewer.
        const QStringList labels{LeaderboardTexts::BACKGAMMON, LeaderboardTexts::LUDO, LeaderboardTexts::SNAKE_LADDER};
        for (int i = 0; i < GAMES.size(); ++i)
            tabs->add_tab(labels[i], GAMES[i]);
        // Selected before the signal is connected, so this first choice cannot open the board a
        // second time through press_game().
        tabs->select_tab(GAMES.first());
        connect(tabs, &GameTabStrip::tab_changed, this, &LeaderboardScreen::press_game);
    }
    GameManager *g = gm();
    if (DevFlags::debug_build() && (!g || !g->IsLoggedIn)) {
        show_debug_board();
        return;
    }
    open_board();
}

// --- boards ------------------------------------------------------------------------------

void LeaderboardScreen::open_board()
{
    // The key is fixed here and carried through the request, because current_stat() may name
    // another board by the time the answer arrives.
    const QString key = current_stat();
    emit scroll_to_top();
    BackendLeaderboard *lb = board_module();
    const QJsonObject cached = lb ? lb->peek_leaderboard(key) : QJsonObject();
    if (!cached.value(QLatin1String("has")).toBool()) {
        show_loading();
        ScreenFlow::start(this, [this, key]() -> QCoro::Task<> { co_await fetch(key); });
        return;
    }
    show_top(cached.value(QLatin1String("top")).toArray());
    // The top list can be cached while the player's own rank is not. The list is then shown at
    // once, with a loading note in place of the own row.
    const bool me_known = cached.value(QLatin1String("me_known")).toBool();
    if (me_known)
        show_me(cached.value(QLatin1String("me")));
    else
        show_note(LeaderboardTexts::LOADING);
    // A missing own rank needs a fetch even if the list is fresh. fetch() ends with prefetch()
    // itself, so the other branch starts that alone.
    if (cached.value(QLatin1String("is_stale")).toBool() || !me_known)
        ScreenFlow::start(this, [this, key]() -> QCoro::Task<> { co_await fetch(key); });
    else
        ScreenFlow::start(this, [this]() -> QCoro::Task<> { co_await prefetch(); });
}

QCoro::Task<> LeaderboardScreen::fetch(QString key)
{
    // The module may be destroyed while a request waits, so it is held by a QPointer and tested
    // again inside each task.
    QPointer<BackendLeaderboard> lb = board_module();
    if (!lb)
        co_return;
    // The order of these tasks sets the index of their results below: 0 is the top list, 1 the
    // player's own entry.
    std::vector<AwaitGroup::TaskFn> tasks;
    tasks.push_back([lb, key]() -> QCoro::Task<QVariant> {
        if (!lb)
            co_return QVariant();
        const QJsonObject r = co_await lb->get_leaderboard(key);
        co_return QVariant(r);
    });
    tasks.push_back([lb, key]() -> QCoro::Task<QVariant> {
        if (!lb)
            co_return QVariant();
        const QJsonObject r = co_await lb->get_around_player(key);
        co_return QVariant(r);
    });
    QPointer<LeaderboardScreen> self(this);
    const QVariantList results = co_await AwaitGroup::run(std::move(tasks));
    // The player may have switched boards meanwhile: the answers only fill the cache.
    if (!self || !in_tree() || current_stat() != key)
        co_return;
    // A failed request replaces the view with the error message just when this board is not drawn
    // yet; a board already on screen stays there.
    const QVariant top = results.value(0);
    if (answered(top))
        show_top(top.toJsonObject().value(QLatin1String("entries")).toArray());
    else if (_shown_key != key)
        show_message_state(FAILED);
    const QVariant me = results.value(1);
    if (answered(me)) {
        // A successful answer without entries means the player has no rank: the null value makes
        // show_me() write the unranked note. A failed request, in contrast, leaves a visible own
        // row alone.
        const QJsonArray own = me.toJsonObject().value(QLatin1String("entries")).toArray();
        show_me(own.isEmpty() ? QJsonValue() : own.first());
    } else if (!me_row_visible()) {
        show_note(LeaderboardTexts::ME_FAILED);
    }
    co_await prefetch();
}

QCoro::Task<> LeaderboardScreen::prefetch()
{
    QPointer<BackendLeaderboard> lb = board_module();
    QPointer<LeaderboardScreen> self(this);
    const QString from = current_stat();
    // self is tested first, since the other checks use members of a screen that may be gone.
    const auto current = [&] { return self && in_tree() && current_stat() == from; };
    // One request at a time: the answers only warm the module's cache.
    for (const QString &name : neighbours(_game, _metric)) {
        if (!lb || !lb->peek_leaderboard(name).value(QLatin1String("is_stale")).toBool())
            continue;
        const QJsonObject top = co_await lb->get_leaderboard(name);
        // A failed answer or a switch to another board ends the whole round, not just this name.
        if (!top.value(QLatin1String("ok")).toBool() || !current() || !lb)
            co_return;
        co_await lb->get_around_player(name);
        if (!current())
            co_return;
    }
}

void LeaderboardScreen::show_loading()
{
    // With no board marked as drawn, a request that fails after this shows the error message
    // instead of leaving the loading state.
    _shown_key.clear();
    // Makes a fill still running for the previous board stop after its next frame.
    ++_fill_id;
    _state = LOADING;
    set_podium_loading(true);
    show_note(LeaderboardTexts::LOADING);
    emit board_changed();
}

void LeaderboardScreen::show_top(const QJsonArray &all)
{
    // Set even for an empty board, so a later failed refresh keeps the empty message.
    _shown_key = current_stat();
    set_podium_loading(false);
    QJsonArray entries;
    // Values that are not objects are dropped and do not use up a place of MAX_ENTRIES.
    for (const QJsonValue &v : all) {
        if (entries.size() >= MAX_ENTRIES)
            break;
        if (v.isObject())
            entries.append(v);
    }
    if (entries.isEmpty()) {
        // No fill_rows() follows here to raise the number, so an older fill has to be stopped by
        // hand.
        ++_fill_id;
        _entries = 0;
        show_message_state(EMPTY);
        return;
    }
    _state = BOARD;
    _entries = int(entries.size());
    set_podium(entries);
    // Podium and state are announced first; the rows then arrive over several frames.
    emit board_changed();
    ScreenFlow::start(this, [this, entries]() -> QCoro::Task<> { co_await fill_rows(entries); });
}

void LeaderboardScreen::show_message_state(int state)
{
    // Any state other than EMPTY gets the failure texts.
    _state = state;
    if (state == EMPTY) {
        _message_icon = asset_url(QStringLiteral("assets/ui/b/icons/icon_leaderboard.png"));
        _message_title = LeaderboardTexts::EMPTY_TITLE;
        _message_body = LeaderboardTexts::EMPTY_BODY;
    } else {
        _message_icon = asset_url(QStringLiteral("assets/ui/b/icons/icon_net_error.png"));
        _message_title = LeaderboardTexts::FAILED_TITLE;
        _message_body = LeaderboardTexts::FAILED_BODY;
    }
    emit board_changed();
}

void LeaderboardScreen::show_me(const QJsonValue &entry)
{
    if (!entry.isObject()) {
        show_note(LeaderboardTexts::ME_UNRANKED);
        return;
    }
    // The last argument marks the row as the player's own, which gives it the b_row_me style.
    _me_row = LeaderboardItem::row_of(entry.toObject(), score_icon(), _game, true);
    _me_note.clear();
    emit me_changed();
}

void LeaderboardScreen::show_note(const QString &note)
{
    _me_note = note;
    emit me_changed();
}

// Leaves three records whatever comes in: with two entries, the third place gets an empty one. It
// emits nothing, so a caller that changes a visible podium must emit board_changed afterwards.
void LeaderboardScreen::set_podium(const QJsonArray &entries)
{
    _podium.clear();
    for (int i = 0; i < 3; ++i) {
        if (i < entries.size())
            _podium << LeaderboardItem::row_of(entries[i].toObject(), score_icon(), _game, false);
        else
            _podium << LeaderboardItem::row_of({}, {}, {}, false);
    }
}

void LeaderboardScreen::set_podium_opacity(double v)
{
    if (qFuzzyCompare(v, _podium_opacity))
        return;
    _podium_opacity = v;
    emit podium_opacity_changed();
}

void LeaderboardScreen::set_podium_loading(bool on)
{
    // The old pulse must end before the opacity is reset, or it would go on writing over the 1.0.
    if (_podium_pulse)
        _podium_pulse->kill();
    _podium_loading = on;
    set_podium_opacity(1.0);
    if (!on)
        return;
    set_podium({});
    // The pulse runs from 0.35 to 0.7 and back to 0.35, so it starts and ends at the same value
    // and repeats without a jump. It finds the property by its name in the string.
    set_podium_opacity(0.35);
    _podium_pulse = Tween::create(this)
                        ->track(this, "podium_opacity", 0.7, 0.8, QEasingCurve::InOutSine)
                        ->then()
                        ->track(this, "podium_opacity", 0.35, 0.8, QEasingCurve::InOutSine)
                        ->set_loops(0);
}

QCoro::Task<> LeaderboardScreen::fill_rows(QJsonArray entries)
{
    // Taking a new number makes this the current fill; an older one sees the difference when it
    // resumes and stops.
    const quint64 id = ++_fill_id;
    GameManager *g = gm();
    const QString me = g ? g->MyAccountId : QString();
    // The first three entries belong to the podium: 10 entries leave 7 rows, and 2 entries leave
    // 0, not -1.
    const int n = std::max(0, int(entries.size()) - 3);
    // Rows left over from a longer board are hidden, not removed, so they can be reused. With 12
    // in the pool and 7 needed, rows 7 to 11 go.
    for (int i = n; i < _rows->count(); ++i)
        _rows->set_shown(i, false);
    QPointer<LeaderboardScreen> self(this);
    // Icon and game are copied before the first wait, so all rows of this fill match even if the
    // player switches meanwhile.
    const QUrl icon = score_icon();
    const QString game = _game;
    for (int i = 0; i < n; ++i) {
        // Six rows with the podium, then three a frame: no frame builds the whole board.
        if (i >= ROWS_AT_ONCE && i % ROWS_PER_FRAME == 0) {
            co_await next_frame();
            // Checked after each wait, because the screen may have been destroyed, left the tree
            // or started another fill.
            if (!self || _fill_id != id || !in_tree())
                co_return;
        }
        // Row 0 of the list is the fourth place of the board.
        const QJsonObject entry = entries[i + 3].toObject();
        // Without the test for an empty id, a player who is not logged in would match an entry
        // that has no PlayerId.
        const QVariantMap row = LeaderboardItem::row_of(entry, icon, game,
                                                        !me.isEmpty() && entry.value(QLatin1String("PlayerId")).toString() == me);
        if (i >= _rows->count())
            _rows->append_record(row);
        else
            _rows->set_record(i, row);
        // Shown after its record is set, so a reused row does not appear with its old player.
        _rows->set_shown(i, true);
    }
}

void LeaderboardScreen::show_debug_board()
{
    GameManager *g = gm();
    if (g && g->League && !g->League->is_loaded())
        g->League->seed_dummy_for_debug();
    const QStringList names{"آرش", "مینا", "کاوه", "شیرین", "بهرام", "لیلا", "پویا", "نازنین", "سامان", "الهام"};
    QJsonArray entries;
    // Ten entries with falling values: scores go from 4200 down to 600 and cups from 2400 down to
    // 420, so the rows differ in league input too.
    for (int i = 0; i < names.size(); ++i)
        entries.append(QJsonObject{{"PlayerId", QStringLiteral("debug-%1").arg(i + 1)},
                                   {"DisplayName", names[i]},
                                   {"AvatarUrl", ""},
                                   {"Rank", i + 1},
                                   {"Score", 4200 - 400 * i},
                                   {"LeagueCups", QJsonObject{{"backgammon", 2400 - 220 * i}}}});
    show_top(entries);
    show_me(QJsonObject{{"PlayerId", "debug-me"}, {"DisplayName", "—"}, {"AvatarUrl", ""}, {"Rank", 42}, {"Score", 650},
                        {"LeagueCups", QJsonObject()}});
}

// --- the controls ----------------------------------------------------------------------------

void LeaderboardScreen::press_close()
{
    SceneRouter::go(this, routes::HOME);
}

bool LeaderboardScreen::handle_back()
{
    // The roadmap over this screen takes the key first.
    if (!LeagueRoadmapPanel::close_open_panel(this))
        press_close();
    // True in both cases, whether the panel or the screen was closed.
    return true;
}

void LeaderboardScreen::press_refresh()
{
    const QString key = current_stat();
    // Drops this board alone and does so before the fetch; the other cached boards stay.
    if (BackendLeaderboard *lb = board_module())
        lb->clear_cache(key);
    // A board already drawn stays visible until the new answer replaces it.
    if (_shown_key != key)
        show_loading();
    ScreenFlow::start(this, [this, key]() -> QCoro::Task<> { co_await fetch(key); });
}

void LeaderboardScreen::press_metric(const QString &metric)
{
    // An unknown metric is ignored too, which keeps the index lookup in score_icon() valid.
    if (metric == _metric || !METRICS.contains(metric))
        return;
    _metric = metric;
    emit board_changed();
    open_board();
}

void LeaderboardScreen::press_game(const QString &game)
{
    // Unlike press_metric(), this has no test for the current value: pressing the same game again
    // reopens its board and scrolls to the top.
    if (!GAMES.contains(game))
        return;
    _game = game;
    emit board_changed();
    open_board();
}

void LeaderboardScreen::press_roadmap()
{
    LeagueRoadmapPanel::open_for(this, _game);
}
