#pragma once

#include <QJsonObject>
#include <QString>

class BackendCatalog;
class BackendProfile;
class BackendUser;
class LeagueService;
class NetworkClient;

// What the shared catalogs read of the signed-in player: the game manager installs one
// at start-up, so the catalogs stay below it in the tree and never include it.
class CatalogHost
{
public:
    virtual ~CatalogHost() = default;

    virtual bool is_logged_in() const = 0;
    virtual QString my_account_id() const = 0;
    virtual BackendCatalog *catalog() const = 0;
    virtual BackendUser *user() const = 0;
    virtual BackendProfile *profile() const = 0;
    virtual NetworkClient *network() const = 0;
    virtual LeagueService *league() const = 0;
    // The player state's statistics record of one game ({} when there is none);
    // has_player_state() false while no player state exists.
    virtual bool has_player_state() const = 0;
    virtual QJsonObject game_stats(const QString &game_id) const = 0;
    // The economy configuration ({} before the first successful fetch).
    virtual QJsonObject economy() const = 0;

    static CatalogHost *current();
    static void install(CatalogHost *host);
    // Only the installed host takes itself away.
    static void uninstall(CatalogHost *host);
};
