// The game manager's side of the shared catalogs: the host they read the player through,
// the push after every authentication and the reset at logout.
#include "singletons/game_manager.h"

#include "core/backend/backend_catalog.h"
#include "core/backend/backend_profile.h"
#include "core/backend/backend_user.h"
#include "core/backend/league_service.h"
#include "core/network/network_client.h"
#include "core/services/game_context.h"
#include "core/services/player_state.h"
#include "shared/catalog/catalog_host.h"
#include "shared/catalog/cosmetic_catalog.h"

class GameManagerCatalogHost final : public CatalogHost
{
public:
    // The manager is borrowed, not owned: it creates this host and must outlive it, since each
    // getter reads the manager's members at the time of the call. After a logout or a new login
    // the catalogs therefore see the current values without a new host.
    explicit GameManagerCatalogHost(GameManager *gm) : _gm(gm) {}

    bool is_logged_in() const override { return _gm->IsLoggedIn; }
    QString my_account_id() const override { return _gm->MyAccountId; }
    BackendCatalog *catalog() const override { return _gm->Catalog; }
    BackendUser *user() const override { return _gm->User; }
    BackendProfile *profile() const override { return _gm->Profile; }
    NetworkClient *network() const override { return _gm->Network; }
    LeagueService *league() const override { return _gm->League; }
    bool has_player_state() const override { return _gm->PlayerState != nullptr; }
    // An empty object stands both for no player state and for no statistics on that game; callers
    // that must tell them apart ask has_player_state() first.
    QJsonObject game_stats(const QString &game_id) const override
    {
        if (!_gm->PlayerState)
            return {};
        const GameStats *stats = _gm->PlayerState->stats_get(game_id);
        return stats ? QJsonObject::fromVariantMap(stats->to_variant()) : QJsonObject();
    }
    QJsonObject economy() const override { return _gm->Economy; }

private:
    GameManager *_gm;
};

void GameManager::_install_catalog_host()
{
    _catalog_host = new GameManagerCatalogHost(this);
    CatalogHost::install(_catalog_host);
    // The socket services sit below the catalogs: they reach them through these hooks.
    MatchCosmetics::set_match_bead_skin = [](const QString &colour, const QString &skin) {
        CosmeticCatalog::set_match_bead_skin(colour, skin);
    };
    // Answers with the key itself when the catalog has an entry for it and with an empty string
    // otherwise, so one call both checks and passes on the key.
    MatchCosmetics::known_arena = [](const QString &key) {
        return CosmeticCatalog::arena(key).isEmpty() ? QString() : key;
    };
    // A missing "key" field comes out as an empty string.
    MatchCosmetics::equipped_arena = [](const QString &game) {
        return CosmeticCatalog::equipped_arena(game).value(QLatin1String("key")).toString();
    };
}

void GameManager::_uninstall_catalog_host()
{
    // Only while this host is still the current one: if another host has been installed since, the
    // MatchCosmetics hooks are left alone. The host is uninstalled before it is deleted, and the
    // pointer is cleared last because both calls need it.
    if (CatalogHost::current() == _catalog_host)
        MatchCosmetics::reset();
    CatalogHost::uninstall(_catalog_host);
    delete _catalog_host;
    _catalog_host = nullptr;
}

void GameManager::_reset_catalogs_at_logout()
{
    CosmeticCatalog::reset_for_logout();
}

void GameManager::_push_cosmetics_to_server()
{
    CosmeticCatalog::push_bead_skin_to_server();
}
