/*
 * Keeps the dialog's texts in one macro list that is expanded twice, once into named constants for
 * C++ and once into the map that all() returns for QML. A line added to the list therefore reaches
 * both, and they cannot drift apart.
 */
#pragma once

#include "screens/screen_texts.h"

// The restore-game dialog's texts.
#define RESTORE_GAME_TEXTS(T)                                                                                          \
    T(TITLE, "بازی نیمه‌تمام")                                                                                         \
    T(MESSAGE, "یک بازی از شما هنوز در جریان است.")                                                                    \
    T(OPPONENT, "حریف")                                                                                                \
    T(LEVEL, "سطح %1")                                                                                                 \
    T(ME, "شما")                                                                                                       \
    T(JOIN, "ادامه بازی")                                                                                              \
    T(RESIGN, "انصراف")                                                                                                \
    T(TIMER, "%1s")                                                                                                    \
    T(SCORE, "امتیاز")

namespace RestoreGameTexts {
// LEVEL and TIMER are filled in with arg(), so their %1 has to stay in any new wording; without it
// the number would be missing from the text.
RESTORE_GAME_TEXTS(TORVA_TEXT_CONSTANT)
inline QVariantMap all() { return {RESTORE_GAME_TEXTS(TORVA_TEXT_ENTRY)}; }
} // namespace RestoreGameTexts
