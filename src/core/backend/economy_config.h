#pragma once

#include <QJsonObject>
#include <QString>

// Readers of the economy configuration (GET /me/economy), each with the default that
// applies when a key is missing or of the wrong type, so an empty record (a failed
// fetch) gives the built-in behaviour.
class EconomyConfig
{
public:
    static constexpr int DEFAULT_PREMIUM_AVATAR_PRICE = 100;
    static constexpr int DEFAULT_EMOTE_COOLDOWN_SECONDS = 5;
    static constexpr int DEFAULT_RETHROW_PRICE = 5;
    static constexpr int DEFAULT_RETHROW_LIMIT_PER_MATCH = 3;
    static constexpr int DEFAULT_BUY_POWER_LIMIT_PER_MATCH = 3;
    static constexpr int DEFAULT_BUY_POWER_PRICE = 10;

    // "livingBoards": a bool, or an object whose "enabled" and game member are each on;
    // anything that is not a bool counts as on.
    static bool living_boards_on(const QJsonObject &economy, const QString &game_id);
    // Rude banter lines are allowed unless "livingBoards"."rude" is false.
    static bool rude_allowed(const QJsonObject &economy);
    // Gems for a premium character; never below 1.
    static int premium_avatar_price(const QJsonObject &economy, const QString &character_key);
    static int emote_cooldown_seconds(const QJsonObject &economy);
    // The backend's entry for one emote ({"coinPrice", "gemPrice", "enabled"}), {} when none:
    // the emote then keeps its built-in price and switch.
    static QJsonObject emote_override(const QJsonObject &economy, const QString &emote_id);
    // {"enabled", "rethrowPrice", "rethrowLimitPerMatch", "buyPowerLimitPerMatch",
    //  "buyPowerDefaultPrice", "buyPowerPrices"} with defaults filled in.
    static QJsonObject gem_actions(const QJsonObject &economy);
    static int buy_power_price(const QJsonObject &economy, const QString &power_name);
};

// Readers of the user-settings blob ("UserSettings" of /me/data). Every key is
// optional; readers that leave the current value alone take it as the fallback.
class UserSettings
{
public:
    static inline const QString SELECTED_DICE_THEME = QStringLiteral("SelectedDiceTheme");
    static inline const QString SELECTED_BEAD_SKIN = QStringLiteral("SelectedBeadSkin");
    static inline const QString SELECTED_POWER_PICKUP = QStringLiteral("SelectedPowerPickup");
    static inline const QString SELECTED_ARENAS = QStringLiteral("SelectedArenas");
    static inline const QString SFX_VOLUME = QStringLiteral("SfxVolume");
    static inline const QString MUSIC_VOLUME = QStringLiteral("MusicVolume");
    static inline const QString SELECTED_MUSIC_TRACK = QStringLiteral("SelectedMusicTrack");
    static inline const QString NOTIFICATIONS = QStringLiteral("Notifications");
    static inline const QString VIBRATION = QStringLiteral("Vibration");

    // "" when absent: the current dice theme stays.
    static QString dice_theme(const QJsonObject &blob);
    // "default" when absent or empty.
    static QString bead_skin(const QJsonObject &blob);
    // "" when absent: the current pickup stays.
    static QString power_pickup(const QJsonObject &blob);
    // The arena key for a game; "" means the default arena (missing, "" or "default").
    static QString arena(const QJsonObject &blob, const QString &game_id);
    // Clamped to 0..1; `current` when absent or not a number.
    static double sfx_volume(const QJsonObject &blob, double current);
    static double music_volume(const QJsonObject &blob, double current);
    // Only a non-empty text replaces `current`.
    static QString music_track(const QJsonObject &blob, const QString &current);
    static bool notifications(const QJsonObject &blob);
    static bool vibration(const QJsonObject &blob);
};
