#pragma once

#include <QString>
#include <functional>

class LeagueService;
class PlayerState;

// What the socket services need of the composition root, set by it at start-up: the
// services never include the game manager. An unset hook answers "none".
struct GameContext
{
    static inline std::function<PlayerState *()> player_state;
    static inline std::function<QString()> my_account_id;
    static inline std::function<LeagueService *()> league;
    // The name the player shows to others (display name, else user name).
    static inline std::function<QString()> my_display_name;

    static PlayerState *player_state_or_null() { return player_state ? player_state() : nullptr; }
    static QString account_id() { return my_account_id ? my_account_id() : QString(); }
    static LeagueService *league_or_null() { return league ? league() : nullptr; }
    static QString display_name() { return my_display_name ? my_display_name() : QString(); }
    static void reset()
    {
        player_state = nullptr;
        my_account_id = nullptr;
        league = nullptr;
        my_display_name = nullptr;
    }
};

// The two calls of the cosmetic catalog that a match needs, filled by the owner of the
// catalog. Unset, the bead skins are not seeded and no arena counts as known.
struct MatchCosmetics
{
    // Seeds the bead skin of one colour for the coming match.
    static inline std::function<void(const QString &colour, const QString &skin)> set_match_bead_skin;
    // The key of the catalog's arena when it knows `key`, else "".
    static inline std::function<QString(const QString &key)> known_arena;
    // The key of the arena the player has equipped for a league game, "" when none.
    static inline std::function<QString(const QString &game)> equipped_arena;

    static void reset()
    {
        set_match_bead_skin = nullptr;
        known_arena = nullptr;
        equipped_arena = nullptr;
    }
};
