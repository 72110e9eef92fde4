#pragma once

#include "support/backend_peer.h"

class GameServerPeer;

#include <QJsonArray>
#include <QJsonObject>

// The player-data routes of the local service on a BackendPeer: "/app/bootstrap", the
// "/me/" family the data modules read and write, "/catalog" and "/auth/upgrade". Every
// account starts with the peer's test records; tests change an account's records (in
// the service's store) or the shared tables below before the client asks.
class BackendRoutes
{
public:
    explicit BackendRoutes(BackendPeer &peer);

    // GET /app/bootstrap (no bearer), GET /me/leagues and /me/economy, GET /catalog: the
    // service's own tables, as the tests set them.
    QJsonObject &app_settings;
    QJsonObject &leagues;
    QJsonObject &economy;
    QJsonArray &catalog_rows;
    // POST /me/purchase answers a short wallet with 200 {"status": "Insufficient"}
    // (as some backends do) in place of 402 {"error": "insufficient"}.
    bool insufficient_as_status = false;

    // One account's records, in the store.
    QJsonObject wallet(const QString &account_id);           // {"coin", "gem", "toman", "usd"}
    void set_wallet(const QString &account_id, const QJsonObject &wallet);
    void set_wallet_value(const QString &account_id, const QString &currency, qint64 amount);
    void set_inventory(const QString &account_id, const QJsonArray &rows); // backend rows
    void set_stats(const QString &account_id, const QJsonObject &stats);
    QByteArray settings_text(const QString &account_id);   // the stored UserSettings, as text
    void set_settings_text(const QString &account_id, const QByteArray &text);
    // The code of the last verification mail to the account's e-mail address.
    QString pending_code(const QString &account_id);
    // Purchases that moved the wallet.
    int charges(const QString &account_id) const { return _charges.value(account_id); }

    // The game server then accepts only bearers this backend issued and still honours.
    static void check_tokens_of(GameServerPeer &server, BackendPeer &backend);
    static QJsonObject default_economy();
    // The backend form of one game's league, with the coin amounts scaled (tenths).
    static QJsonObject league_form(int coin_tenths);
    static QJsonObject default_inventory_row(const QString &item_id, int quantity);
    static QJsonArray default_catalog_rows();
    static QJsonObject catalog_row(const QString &item_id, const QString &store, const QString &currency, int amount);

private:
    BackendPeer &_peer;
    QHash<QString, int> _charges;
};
