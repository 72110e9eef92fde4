/*
 * Keeps the selector's texts in one macro list that is expanded twice: into constants for the C++
 * code and into the entries of the map that all() returns. GameCard and GameSelectorScreen hand
 * that map to their scenes as the texts property, so a line added to the list reaches both sides
 * at once. WIN_REWARD is a pattern: GameCard fills %1 with the coins and %2 with the cups, so a
 * new wording must keep both markers with those meanings.
 */
#pragma once

#include "screens/screen_texts.h"

// The game selector's texts, its cards' included.
#define GAME_SELECTOR_TEXTS(T)                                                                                         \
    T(TITLE_PRACTICE, "بازی تمرینی")                                                                                   \
    T(TITLE_ONLINE, "انتخاب بازی")                                                                                     \
    T(BOT_PREPARING, "در حال آماده‌سازی بازی با ربات...")                                                               \
    T(START_LUDO, "شروع جستجوی حریف برای منچ...")                                                                      \
    T(START_SNAKES, "شروع جستجوی حریف برای مار و پله...")                                                              \
    T(START_ANY, "شروع جستجوی حریف...")                                                                                \
    T(SEARCH_LUDO, "در حال جستجوی حریف برای منچ...")                                                                   \
    T(SEARCH_SNAKES, "در حال جستجوی حریف برای مار و پله...")                                                           \
    T(SEARCH_ANY, "در حال جستجوی حریف...")                                                                             \
    T(ERROR_TITLE, "خطا")                                                                                              \
    T(NOT_CONNECTED, "ارتباط با سرور برقرار نیست")                                                                     \
    T(START_FAILED, "شروع جستجوی حریف ناموفق بود")                                                                     \
    T(MODE_ONLINE, "آنلاین")                                                                                           \
    T(MODE_PRACTICE, "تمرینی")                                                                                         \
    T(EASY, "آسان")                                                                                                    \
    T(MEDIUM, "متوسط")                                                                                                 \
    T(HARD, "سخت")                                                                                                     \
    T(PLAY, "بازی")                                                                                                    \
    T(RULES, "قوانین")                                                                                                 \
    T(BACKGAMMON, "تخته نرد")                                                                                          \
    T(LUDO, "منچ")                                                                                                     \
    T(SNAKES, "مار و پله")                                                                                             \
    T(TWO_PLAYERS, "۲ نفره")                                                                                           \
    T(WIN_REWARD, "جایزه بُرد: %1 سکه و %2 جام")                                                                        \
    T(NONE, "—")                                                                                                       \
    T(BRONZE, "برنز")                                                                                                  \
    T(SILVER, "نقره")                                                                                                  \
    T(GOLD, "طلا")                                                                                                     \
    T(LOW, "پایه")                                                                                                     \
    T(MEDIUM_STEP, "میانه")                                                                                            \
    T(HIGH, "عالی")

namespace GameSelectorTexts {
// Both expansions must stay on the same list, or a scene could lack a text that the C++ code has.
// The names share this namespace, so each must be unique: MEDIUM is the bot's difficulty, and the
// league's middle step is therefore MEDIUM_STEP. In the list, each line but the last must end in a
// backslash, with nothing after it; a line comment put inside would swallow the entries that
// follow, because the backslash joins them to it. The map is built anew at each call of all().
GAME_SELECTOR_TEXTS(TORVA_TEXT_CONSTANT)
inline QVariantMap all() { return {GAME_SELECTOR_TEXTS(TORVA_TEXT_ENTRY)}; }
} // namespace GameSelectorTexts
