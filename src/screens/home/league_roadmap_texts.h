/*
 * Keeps the roadmap's Persian wording in one macro table, expanded into constants for the panel
 * and its rows and into the map that all() returns to the scene. Some texts are templates
 * completed with arg(), so a rewording must keep their markers: TITLE takes the game's name, ENTRY
 * the formatted fee, and NEXT_GOAL the missing cups as %1 and the next step's name as %2.
 */
#pragma once

#include "screens/screen_texts.h"

// The league roadmap's texts.
#define LEAGUE_ROADMAP_TEXTS(T)                                                                                        \
    T(TITLE, "مسیر لیگ · %1")                                                                                          \
    T(NONE, "—")                                                                                                       \
    T(TOP_LEVEL, "بالاترین سطح لیگ")                                                                                   \
    T(NEXT_GOAL, "%1 جام تا %2")                                                                                       \
    T(ENTRY, "ورودی: %1")                                                                                              \
    T(EMPTY_STATE, "لیگ این بازی هنوز بارگذاری نشده است")                                                              \
    T(BRONZE, "برنز")                                                                                                  \
    T(SILVER, "نقره")                                                                                                  \
    T(GOLD, "طلا")                                                                                                     \
    T(LOW, "پایه")                                                                                                     \
    T(MEDIUM, "میانه")                                                                                                 \
    T(HIGH, "عالی")                                                                                                    \
    T(BACKGAMMON, "تخته نرد")                                                                                          \
    T(LUDO, "منچ")                                                                                                     \
    T(SNAKE_LADDER, "مار و پله")

namespace LeagueRoadmapTexts {
// NONE serves several places, as the name of an unknown tier, the header without a configuration
// and the goal of an unranked player, so changing it alters all of them.
LEAGUE_ROADMAP_TEXTS(TORVA_TEXT_CONSTANT)
inline QVariantMap all() { return {LEAGUE_ROADMAP_TEXTS(TORVA_TEXT_ENTRY)}; }
} // namespace LeagueRoadmapTexts
