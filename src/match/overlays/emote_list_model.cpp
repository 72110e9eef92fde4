/*
 * Fills a list model with the catalog's enabled emotes, each paired with whether the balance
 * covers it. Rows are snapshots: data() only reads them, so a later balance change shows only
 * after rebuild() runs again.
 */
#include "match/overlays/emote_list_model.h"

#include "core/json_read.h"
#include "core/services/player_state.h"
#include "shared/catalog/emote_catalog.h"
#include "singletons/game_manager.h"

bool EmoteListModel::affordable(const QJsonObject &emote, qint64 coins, qint64 gems)
{
    // A missing price reads as 0 and so costs nothing in that currency. With 100 coins and 0 gems,
    // a price of 50 coins passes, but adding a gem price of 1 fails.
    return coins >= emote.value(QLatin1String("coin_price")).toDouble() &&
           gems >= emote.value(QLatin1String("gem_price")).toDouble();
}

void EmoteListModel::rebuild()
{
    qint64 coins = 0, gems = 0;
    GameManager *gm = GameManager::Instance();
    if (gm && gm->PlayerState) {
        const QJsonObject b = gm->PlayerState->balance;
        coins = JsonRead::whole64(b, QStringLiteral("Coins"));
        gems = JsonRead::whole64(b, QStringLiteral("Gems"));
    }
    // The reset pair must enclose every change to the rows, or attached views keep stale indexes.
    beginResetModel();
    _rows.clear();
    for (const EmoteCatalog::Emote &e : EmoteCatalog::enabled_emotes()) {
        const QJsonObject j = e.to_json();
        _rows.append({j.toVariantMap(), affordable(j, coins, gems)});
    }
    endResetModel();
}

int EmoteListModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat, so a valid parent, meaning a row, has no children.
    return parent.isValid() ? 0 : int(_rows.size());
}

QVariant EmoteListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= _rows.size())
        return {};
    const Row &r = _rows.at(index.row());
    return role == EmoteRole ? QVariant(r.emote) : role == AffordableRole ? QVariant(r.affordable) : QVariant();
}

QHash<int, QByteArray> EmoteListModel::roleNames() const
{
    return {{EmoteRole, "emote"}, {AffordableRole, "affordable"}};
}
