#pragma once

#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

// The game's cosmetic items and the player's choices among them: dice themes (sold in
// packs), bead skins and arenas. Ownership comes from the cosmetics store of the catalog
// and the inventory; the bead skin and the arenas are told to the game server. All
// static: one process-wide state.
class CosmeticCatalog
{
public:
    static inline const QString STORE_FRIENDLY_ID = QStringLiteral("shop_cosmetics");
    static inline const QString ARENA_DEFAULT = QStringLiteral("classic");
    static const QStringList ARENA_GAMES;
    static constexpr int ARENA_LOCAL_TIER = -99;
    static inline const QString KIT_BEAD_DIR = QStringLiteral("scenes/game/ludo/kit/");
    // The pawn's icon region, as fractions of the image (x, y, width, height).
    static constexpr double ICON_REGION[4] = {0.13, 0.13, 0.74, 0.74};

    struct DicePack
    {
        QString key, friendly_id, display_name, icon;
        QJsonObject to_json() const;
    };
    struct DiceThemeRow
    {
        QString key;
        int kind;
        QString display_name, pack;
        QJsonObject to_json() const;
    };
    struct BeadSkin
    {
        QString key, friendly_id, display_name, folder;
        QJsonObject to_json() const;
    };
    struct Arena
    {
        QString key, friendly_id;
        int tier;
        QString display_name, english_name;
        QJsonObject to_json() const;
    };
    static const QList<DicePack> DICE_PACKS;
    static const QList<DiceThemeRow> DICE_THEMES;
    static const QList<BeadSkin> BEAD_SKINS;
    static const QList<Arena> ARENAS;

    // Ownership and the store.
    static QCoro::Task<> refresh_owned();
    static bool is_owned(const QString &friendly_id);
    static QJsonObject store_item_of(const QString &friendly_id);
    static QString price_text(const QString &friendly_id);
    static QList<DiceThemeRow> listed_dice_themes();
    static QString friendly_id_of(const QJsonObject &item);
    // Adds store items to the id map and the store index (items without a friendly id
    // are left out, so they can never count as owned).
    static void index_store_items(const QJsonArray &items);
    // The recompute that runs on every inventory answer.
    static void recompute_owned(const QJsonArray &inventory_items);

    // Dice.
    static int kind_for_theme_key(const QString &key);
    static QString theme_key_for_kind(int kind);
    static void set_dice_theme_key(const QString &key);
    static QString dice_theme_key();

    // Bead skins.
    static QString selected_bead_skin();
    static void set_bead_skin(const QString &key);
    static void set_match_bead_skin(const QString &colour_name, const QString &skin_key);
    static QString match_bead_skin(const QString &colour_name);
    static void clear_match_bead_skins();
    static QString bead_skin_texture_path(const QString &colour_name);
    static QString kit_bead_texture_path(const QString &colour_name);
    static QString kit_bead_texture_path_for(const QString &skin_key, const QString &colour_name);
    static QString bead_skin_icon_path(const QString &key);
    static QImage bead_skin_icon(const QString &key, const QString &colour_name = QStringLiteral("red"));

    // Arenas; `game` is any game name.
    // The row as a record ({"key", "friendly_id", "tier", "display_name", "english_name"}),
    // {} for a key not in the table.
    static QJsonObject arena(const QString &key);
    static bool is_premium_arena(const QString &key);
    static QString arena_game_id(const QString &game);
    static int local_arena_tier(const QString &game);
    static bool arena_earned(const QString &key, int tier = ARENA_LOCAL_TIER);
    static bool arena_owned(const QString &key);
    static bool arena_usable(const QString &key, const QString &game, int tier = ARENA_LOCAL_TIER);
    static QString best_earned_arena(const QString &game, int tier = ARENA_LOCAL_TIER);
    static QString arena_choice(const QString &game);
    static QHash<QString, QString> selected_arenas();
    // {"key", "reason"}: reason "default", "unknown", "chosen", "not_owned" or "relocked".
    static QJsonObject equipped_arena(const QString &game, int tier = ARENA_LOCAL_TIER);
    // "active", "owned", "buy", "earned" or "locked_tier".
    static QString arena_cell_state(const QString &key, const QString &game, const QString &active_key = {},
                                    int tier = ARENA_LOCAL_TIER);
    static void set_arena(const QString &game, const QString &key);
    // Writes "SelectedArenas" to the profile's settings; {ok: false, error: "no profile"}
    // without one.
    static QCoro::Task<QJsonObject> persist_arenas();

    // Settings and the game server.
    static void apply_user_settings(const QJsonObject &settings);
    static void push_bead_skin_to_server();
    static void push_cosmetics_to_server();
    static QJsonObject cosmetics_payload();

    // Logout: the account's owned set and choices go (the store index stays), so the
    // next account starts clean and nothing of the last one is pushed as its own.
    static void reset_for_logout();
    static void reset_for_test();
};
