#pragma once

#include <QString>

// Every scene path of the app, once. A module registers its scenes under these names
// (SceneRegistry::add, with the QML file and the window layer), and whoever opens a
// scene (SceneRouter, DialogManager, the match controllers, the screens) names it by
// these constants; no scene path is written anywhere else. Header only, so every layer
// from shared upwards may include it.
namespace routes {

// Screens: shown in the window's screen host, changed through SceneRouter.
inline const QString LOGIN = QStringLiteral("scenes/login/login");
inline const QString REGISTER = QStringLiteral("scenes/register/register");
inline const QString HOME = QStringLiteral("scenes/home/home");
inline const QString GAME_SELECTOR = QStringLiteral("scenes/game_selector/game_selector");
inline const QString WAITING_ROOM = QStringLiteral("scenes/waiting_room/waiting_room");
inline const QString INVITE_FRIENDS = QStringLiteral("scenes/invite_friends/invite_friends");
inline const QString PROFILE = QStringLiteral("scenes/profile/profile");
inline const QString SETTINGS = QStringLiteral("scenes/settings/settings");
inline const QString FRIENDS = QStringLiteral("scenes/friends/friends");
inline const QString LEADERBOARD = QStringLiteral("scenes/leaderboard/leaderboard");
inline const QString ACHIEVEMENTS = QStringLiteral("scenes/achievements/achievements");
inline const QString REWARDS = QStringLiteral("scenes/rewards/rewards");
inline const QString SHOP = QStringLiteral("scenes/shop/shop");
inline const QString AVATAR_SHOWROOM = QStringLiteral("scenes/shop/avatar_showroom");
inline const QString COSMETICS = QStringLiteral("scenes/cosmetics/cosmetics");
inline const QString AVATAR_BUILD = QStringLiteral("scenes/avatar_build/avatar_build");

// Match scenes (screens too), classic and living; match_scenes chooses between them.
inline const QString BACKGAMMON_MATCH = QStringLiteral("scenes/game/backgammon/backgammon_match");
inline const QString LUDO_MATCH = QStringLiteral("scenes/game/ludo/ludo_match");
inline const QString SNL_MATCH = QStringLiteral("scenes/game/snakes_and_ladders/snl_match");
inline const QString BACKGAMMON_MATCH_LIVING = QStringLiteral("scenes/game/backgammon/backgammon_match_living");
inline const QString LUDO_MATCH_LIVING = QStringLiteral("scenes/game/ludo/ludo_match_living");
inline const QString SNL_MATCH_LIVING = QStringLiteral("scenes/game/snakes_and_ladders/snl_match_living");

// Dialogs, toasts and panels over the screens (DialogManager and the overlay services).
inline const QString DIALOG = QStringLiteral("scenes/shared/dialog");
inline const QString INPUT_DIALOG = QStringLiteral("scenes/shared/input_dialog");
inline const QString CODE_ENTRY_DIALOG = QStringLiteral("scenes/shared/code_entry_dialog");
inline const QString RESTORE_GAME_DIALOG = QStringLiteral("scenes/shared/restore_game_dialog");
inline const QString REPORT_DIALOG = QStringLiteral("scenes/shared/report_dialog");
inline const QString TOAST = QStringLiteral("scenes/shared/toast");
inline const QString TOAST_STACK = QStringLiteral("scenes/shared/toast_stack");
inline const QString ACHIEVEMENT_TOAST = QStringLiteral("scenes/shared/achievement_toast");
inline const QString CONNECTION_STATUS = QStringLiteral("scenes/shared/connection_status");
inline const QString INVITE_DIALOG = QStringLiteral("scenes/shared/invite_dialog");
inline const QString PRIVACY_POLICY = QStringLiteral("scenes/shared/privacy_policy");
inline const QString PASSWORD_PROMPT = QStringLiteral("scenes/shared/password_prompt");
inline const QString LEAGUE_ROADMAP_PANEL = QStringLiteral("scenes/shared/league_roadmap_panel");
inline const QString ACHIEVEMENT_ROADMAP_PANEL = QStringLiteral("scenes/shared/achievement_roadmap_panel");
inline const QString PURCHASE_CONFIRM_DIALOG = QStringLiteral("scenes/shop/purchase_confirm_dialog");
inline const QString WALLET_PANEL = QStringLiteral("scenes/shop/wallet_panel");
inline const QString BUG_REPORT_FAB = QStringLiteral("scenes/dev/bug_report_fab");

// Parts of a match scene, made inside it by its controller and its overlays.
inline const QString MATCH_OVERLAYS = QStringLiteral("scenes/match/overlays/match_overlays");
inline const QString MATCH_TOAST = QStringLiteral("scenes/match/overlays/match_toast");
inline const QString MATCH_MENU = QStringLiteral("scenes/match/overlays/match_menu");
inline const QString WAIT_PANEL = QStringLiteral("scenes/match/overlays/wait_panel");
inline const QString REWARD_POPUP = QStringLiteral("scenes/match/overlays/reward_popup");
inline const QString IN_GAME_AUDIO_PANEL = QStringLiteral("scenes/match/overlays/in_game_audio_panel");
inline const QString DICE_THROW_MODAL = QStringLiteral("scenes/match/overlays/dice_throw_modal");
inline const QString PLAYER_PANEL = QStringLiteral("scenes/match/overlays/player_panel");
inline const QString LUDO_POWER_HINT_BAR = QStringLiteral("scenes/match/overlays/ludo_power_hint_bar");
inline const QString LUDO_LIVING_BOARD = QStringLiteral("scenes/game/ludo/living/ludo_living");
inline const QString MATCH_BACKGROUND = QStringLiteral("scenes/match/arena/match_background");
inline const QString RULES_POPUP = QStringLiteral("scenes/match/overlays/rules_popup");
inline const QString WIN_LOSS_PANEL = QStringLiteral("scenes/match/overlays/win_loss_panel");
inline const QString CHAT_DOCK = QStringLiteral("scenes/match/overlays/chat_dock");
inline const QString EMOTE_PICKER = QStringLiteral("scenes/match/overlays/emote_picker");
inline const QString EMOTE_PICKER_ITEM = QStringLiteral("scenes/match/overlays/emote_picker_item");
inline const QString POWER_PICKUP_PICKER = QStringLiteral("scenes/shared/power_pickup_picker");
inline const QString BUY_POWER_POPUP = QStringLiteral("scenes/match/components/buy_power_popup");

// Parts of the cave backdrop, made inside it.
inline const QString HANGOUT_BUBBLE = QStringLiteral("scenes/shared/b_background/hangout_bubble");

} // namespace routes
