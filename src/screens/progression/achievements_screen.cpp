/*
 * Loads the achievement definitions, sorts them into category tabs and keeps the list model in
 * step with the claims still pending. _ready links the claim service and the header, then starts
 * load, a coroutine that fetches the definitions, waits for the pending claims and ends in render.
 * A tab change renders again from the cached _defs and _json, so it needs no new fetch. Claim
 * answers arrive by signal and update the PlayerState, which the header follows by itself. After a
 * wait, the coroutines check that the screen still exists and is in the tree before they touch it
 * again.
 */
#include "screens/progression/achievements_screen.h"

#include "core/backend/backend_profile.h"
#include "core/dev_flags.h"
#include "core/network/wire.h"
#include "core/services/achievement_net_service.h"
#include "core/services/player_state.h"
#include "screens/progression/achievement_roadmap.h"
#include "screens/progression/progression_samples.h"
#include "screens/progression/progression_texts.h"
#include "screens/progression/rewards_screen.h"
#include "shared/ui/fx/screen_fx.h"
#include "shared/ui/navigation/routes.h"
#include "shared/ui/navigation/scene_router.h"
#include "shared/ui/tween.h"
#include "singletons/audio/audio_manager.h"
#include "singletons/game_manager.h"

#include <QJsonArray>
#include <QtDebug>
#include <algorithm>
#include <qcoro/qcorosignal.h>

AchievementsScreen::AchievementsScreen(QQuickItem *parent) : ScreenBase(parent)
{
    mark_scene_root();
}

AchievementNetService *AchievementsScreen::service() const
{
    GameManager *gm = GameManager::Instance();
    return gm ? gm->AchievementService : nullptr;
}

::PlayerState *AchievementsScreen::player() const
{
    GameManager *gm = GameManager::Instance();
    return gm ? gm->PlayerState : nullptr;
}

// The table is built on the first call and kept. A category missing from it still gets a usable
// tab, labelled with its raw key.
QString AchievementsScreen::category_label(const QString &key)
{
    using namespace progression_texts;
    static const QHash<QString, QString> labels{{ALL, TAB_ALL},
                                                {QStringLiteral("general"), TAB_GENERAL},
                                                {QStringLiteral("backgammon"), TAB_BACKGAMMON},
                                                {QStringLiteral("ludo"), TAB_LUDO},
                                                {QStringLiteral("snakeLadder"), TAB_SNAKE_LADDER}};
    return labels.value(key, key);
}

// Categories "general", "ludo", "general" give the tabs "all", "general", "ludo". With no
// definitions only "all" remains.
QStringList AchievementsScreen::tab_keys(const QList<_AchDef> &defs)
{
    QStringList keys{ALL};
    for (const _AchDef &d : defs)
        if (!keys.contains(d.Category))
            keys.append(d.Category);
    return keys;
}

QList<_AchDef> AchievementsScreen::listed(const QList<_AchDef> &defs, const QString &key)
{
    QList<_AchDef> out;
    for (const _AchDef &d : defs)
        if (key == ALL || d.Category == key)
            out.append(d);
    // Both comparisons are plain string order, so categories sort by key and not by their Persian
    // label, and an Id ending in "10" comes before one ending in "2".
    std::stable_sort(out.begin(), out.end(), [](const _AchDef &a, const _AchDef &b) {
        return a.Category != b.Category ? a.Category < b.Category : a.Id < b.Id;
    });
    return out;
}

QString AchievementsScreen::empty_text() const
{
    return progression_texts::EMPTY;
}

int AchievementsScreen::pending_count() const
{
    AchievementNetService *s = service();
    return s ? s->pending_count() : 0;
}

QString AchievementsScreen::pending_text() const
{
    return progression_texts::PENDING_PILL.arg(pending_count());
}

void AchievementsScreen::_ready()
{
    RewardsScreen::attach_press_scale(required_item(QStringLiteral("CloseButton")), 0.92);
    // Seeding comes first so that the header opens on the current values; only changes after that
    // are animated.
    _header.seed();
    _header.follow();
    _service = service();
    if (_service) {
        // The rows stay in place and only their pending levels are renewed, so the selected tab is
        // kept. A service that is gone counts as level 0, nothing pending.
        _links << connect(_service, &AchievementNetService::pending_claims_changed, this, [this] {
            AchievementNetService *s = _service;
            _model.update_pending([s](const QString &id) { return s ? s->lowest_pending_level(id) : 0; });
            emit pending_changed();
        });
        _links << connect(_service, &AchievementNetService::claim_response_received, this,
                          [this](const QJsonObject &r) { on_claim_answer(r); });
    }
    load();
}

void AchievementsScreen::itemChange(ItemChange change, const ItemChangeData &value)
{
    ScreenBase::itemChange(change, value);
    // A null window means the item has left its scene. The links are cut here rather than in the
    // destructor, so a screen that is out of the scene but not yet freed no longer reacts to
    // claims or balance changes.
    if (change == ItemSceneChange && !value.window) {
        for (const auto &c : std::as_const(_links))
            disconnect(c);
        _links.clear();
        _header.stop();
    }
}

void AchievementsScreen::refresh()
{
    load();
}

QCoro::Task<> AchievementsScreen::load()
{
    // The screen can be freed while the coroutine is suspended, so members may be read after a
    // co_await only once this pointer has been checked.
    QPointer<AchievementsScreen> self(this);
    GameManager *gm = GameManager::Instance();
    show_loading();
    QJsonArray answer;
    // Samples need both a debug build and nobody signed in. Otherwise the profile is asked, and
    // without a profile the answer stays empty and the list comes out empty.
    const bool sample = DevFlags::debug_build() && (!gm || !gm->IsLoggedIn);
    if (sample)
        answer = progression_samples::achievements();
    else if (gm && gm->Profile)
        answer = co_await gm->Profile->fetch_achievements();
    if (!self || !in_tree())
        co_return;
    _defs = _AchDef::list_from_json(answer);
    _json.clear();
    // The raw JSON is kept by id because the roadmap is opened with it. When an id occurs twice,
    // the first object wins.
    for (const QJsonValue &v : answer)
        if (v.isObject() && !_json.contains(v.toObject().value(QLatin1String("id")).toString()))
            _json.insert(v.toObject().value(QLatin1String("id")).toString(), v.toObject());

    // Sample data skips this step. Otherwise the pending claims must be in before render, which
    // reads the lowest pending level of each row.
    if (QPointer<AchievementNetService> s = sample ? nullptr : service()) {
        // The refresh can complete inside the call (offline): listen before asking.
        bool done = false;
        auto once = connect(s, &AchievementNetService::pending_claims_refreshed, this, [&done] { done = true; });
        s->refresh_pending_claims();
        // Awaiting a signal that has already fired would wait for the next one, so the wait is
        // skipped when the flag was set inside the call.
        if (!done && s)
            co_await qCoro(s.data(), &AchievementNetService::pending_claims_refreshed);
        if (!self)
            co_return;
        // The lambda holds a reference to the local done, so the link must go before that variable
        // leaves scope. If the screen was freed, its connections went with it and the early return
        // needs no disconnect.
        disconnect(once);
        if (!in_tree())
            co_return;
    }

    _tabs.clear();
    for (const QString &key : tab_keys(_defs))
        _tabs.append(QVariantMap{{QStringLiteral("key"), key}, {QStringLiteral("label"), category_label(key)}});
    // Each load returns to the "all" tab, since the selected category may not occur in the new
    // definitions.
    _selected = ALL;
    _loaded = true;
    emit tabs_changed();
    render();
    show_ready();
    emit pending_changed();
    emit loaded_changed();
}

void AchievementsScreen::select_tab(const QString &key)
{
    // Choosing the current tab again does nothing once loaded.
    if (key == _selected && _loaded)
        return;
    _selected = key;
    render();
}

// Rebuilds the whole model for the selected tab. The rows take the pending level from the service
// at this moment; later changes come through update_pending.
void AchievementsScreen::render()
{
    AchievementNetService *s = service();
    QList<AchievementListModel::Row> rows;
    for (const _AchDef &d : listed(_defs, _selected)) {
        AchievementListModel::Row r;
        r.def = d;
        r.json = _json.value(d.Id);
        r.stat_value = d.Progress;
        r.current_level = d.current_level();
        r.pending_level = s ? s->lowest_pending_level(d.Id) : 0;
        rows.append(r);
    }
    _model.reset(rows);
    emit selection_changed();
}

void AchievementsScreen::press_pill()
{
    AchievementNetService *s = service();
    if (!s || s->pending_count() == 0)
        return;
    // The model holds just the rows of the selected tab, so a claim from another category is not
    // found and the list does not scroll.
    const int i = _model.index_of(s->pending_claims().first().AchievementId);
    if (i >= 0)
        emit reveal_row(i);
}

void AchievementsScreen::open_roadmap(const QString &achievement_id)
{
    const int i = _model.index_of(achievement_id);
    if (i < 0)
        return;
    const auto &row = _model.at(i);
    emit roadmap_requested(row.json.toVariantMap(), double(row.def.Progress));
    AchievementRoadmapPanel::open_for(this, row.json.toVariantMap(), double(row.def.Progress));
}

// The response is taken by value because the coroutine can outlive the signal's argument. Answers
// without an id or without success are dropped before the flash.
QCoro::Task<> AchievementsScreen::on_claim_answer(QJsonObject response)
{
    const QString id = Wire::as_str(response, QStringLiteral("AchievementId"));
    if (id.isEmpty() || !Wire::as_bool(response, QStringLiteral("Success"), false))
        co_return;
    if (ScreenFx *fx = ScreenFx::Instance())
        fx->flash(QColor::fromRgbF(1.0, 0.85, 0.3), 0.25, 0.4);
    QPointer<AchievementsScreen> self(this);
    GameManager *gm = GameManager::Instance();
    ::PlayerState *ps = player();
    if (!ps)
        co_return;
    // A signed-in player's balance and XP are fetched again, one after the other. Without a
    // sign-in the awarded amounts are added locally from the response.
    if (gm && gm->IsLoggedIn) {
        co_await ps->refresh_balance();
        if (!self || !in_tree())
            co_return;
        co_await ps->refresh_experience();
    } else {
        ps->apply_claim_delta(Wire::as_int(response, QStringLiteral("CoinsAwarded")),
                              Wire::as_int(response, QStringLiteral("GemsAwarded")),
                              Wire::as_int(response, QStringLiteral("XpAwarded")));
    }
}

bool AchievementsScreen::handle_back()
{
    close();
    return true;
}

void AchievementsScreen::close()
{
    // The flag is never reset, so a second press or a back key during the fade neither clicks
    // again nor starts another navigation.
    if (_closing)
        return;
    _closing = true;
    if (AudioManager *a = AudioManager::Instance())
        a->play_ui_click();
    QPointer<AchievementsScreen> self(this);
    // Something else may have removed the screen during the fade, so the router is called only if
    // it is still in the tree.
    Tween::create(this)->track(this, "opacity", 0.0, CLOSE_FADE_SEC)->on_finished([self] {
        if (self && self->in_tree())
            SceneRouter::go(self.data(), routes::HOME);
    });
}
