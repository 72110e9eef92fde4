// The game manager's side of the shared catalogs: the host they read the player through,
// the push after every authentication and the reset at logout.
#include "singletons/game_manager.h"

#include "core/backend/backend_catalog.h"
#include "core/backend/backend_profile.h"
#include "core/backend/backend_user.h"
#include "core/backend/league_service.h"
#include "core/network/network_client.h"
#include "shared/catalog/catalog_host.h"
#include "shared/catalog/cosmetic_catalog.h"

class GameManagerCatalogHost final : public CatalogHost
{
public:
    explicit GameManagerCatalogHost(GameManager *gm) : _gm(gm) {}

    bool is_logged_in() const override { return _gm->IsLoggedIn; }
    QString my_account_id() const override { return _gm->MyAccountId; }
    BackendCatalog *catalog() const override { return _gm->Catalog; }
    BackendUser *user() const override { return _gm->User; }
    BackendProfile *profile() const override { return _gm->Profile; }
    NetworkClient *network() const override { return _gm->Network; }
    LeagueService *league() const override { return _gm->League; }
    // The player state joins with the socket services; until then every tier is 0.
    bool has_player_state() const override { return false; }
    QJsonObject game_stats(const QString &game_id) const override
    {
        Q_UNUSED(game_id);
        return {};
    }
    QJsonObject economy() const override { return _gm->Economy; }

private:
    GameManager *_gm;
};

void GameManager::_install_catalog_host()
{
    _catalog_host = new GameManagerCatalogHost(this);
    CatalogHost::install(_catalog_host);
}

void GameManager::_uninstall_catalog_host()
{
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
