#pragma once

#include "support/backend_peer.h"

class GameServerPeer;

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>

// The player-data routes of the fake backend: "/app/bootstrap", the "/me/" family the
// data modules read and write, and "/auth/upgrade". Each account gets its own record
// with realistic defaults; tests change a record before the client asks.
class BackendRoutes
{
public:
    struct Player
    {
        QJsonObject wallet{{"coin", 1200}, {"gem", 35}, {"toman", 0}, {"usd", 250}};
        QJsonObject progression{{"currentXp", 340}, {"totalXp", 5340}, {"level", 7}, {"requiredXp", 1000}};
        QJsonArray inventory;
        QJsonObject stats{{"backgammon_wins", 12}, {"backgammon_losses", 9}, {"ludo_wins", 3}};
        QJsonArray achievements;
        QJsonObject daily_reward{{"day", 2}, {"coins", 150}};
        QString avatar_url;
        // The stored settings blob, kept as the JSON text the backend stores.
        QByteArray settings_text;
        // E-mail verification.
        QString pending_code;
        QString pending_email;
        int attempts_left = 0;
        // Purchases: nonce -> the first answer, so a resent purchase is charged once.
        QHash<QString, BackendPeer::Answer> purchases;
        int charges = 0;
    };

    explicit BackendRoutes(BackendPeer &peer);

    // GET /app/bootstrap (no bearer).
    QJsonObject app_settings;
    // GET /me/leagues and /me/economy, shared by every account.
    QJsonObject leagues;
    QJsonObject economy;
    // GET /catalog (no bearer): the backend's flat item rows; "?store=" picks one store.
    QJsonArray catalog_rows;
    // POST /me/purchase answers a short wallet with 200 {"status": "Insufficient"}
    // (as some backends do) in place of 402 {"error": "insufficient"}.
    bool insufficient_as_status = false;

    Player &player(const QString &account_id);
    // The game server then accepts only bearers this backend issued and still honours.
    static void check_tokens_of(GameServerPeer &server, const BackendPeer &backend);
    static QJsonObject default_economy();
    // The backend form of one game's league, with the coin amounts scaled (tenths).
    static QJsonObject league_form(int coin_tenths);
    static QJsonObject default_inventory_row(const QString &item_id, int quantity);
    static QJsonArray default_catalog_rows();
    static QJsonObject catalog_row(const QString &item_id, const QString &store, const QString &currency, int amount);

private:
    void install();
    BackendPeer::Account *account_of(const BackendPeer::Request &r);

    BackendPeer &_peer;
    QHash<QString, Player> _players;
    int _code_serial = 0;
};
