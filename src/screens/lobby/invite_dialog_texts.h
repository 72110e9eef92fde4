/*
 * Holds the popup's wording as one macro list that is expanded twice, once into named constants
 * for the C++ code and once into the map that InviteDialog::texts hands to QML. Entries with %1
 * are templates filled through QString::arg: a game name in INVITE_TO, the coins in WAGER, the
 * seconds left in COUNTDOWN.
 */
#pragma once

#include "screens/screen_texts.h"

// The incoming-invite popup's texts.
#define INVITE_DIALOG_TEXTS(T)                                                                                         \
    T(PLAYER, "بازیکن")                                                                                                \
    T(INVITE_TO, "دعوت به بازی %1")                                                                                    \
    T(INVITE, "دعوت به بازی")                                                                                          \
    T(WAGER, "%1 🪙")                                                                                                  \
    T(COUNTDOWN, "%1s")                                                                                                \
    T(ACCEPT, "قبول")                                                                                                  \
    T(DECLINE, "رد")                                                                                                   \
    T(LEAVE_MATCH_QUESTION, "بازی در جریان را رها می‌کنی و به دعوت می‌روی؟")                                            \
    T(LEAVE_MATCH, "بله، برویم")                                                                                       \
    T(STAY, "نه، می‌مانم")                                                                                             \
    T(BACKGAMMON, "تخته نرد")                                                                                          \
    T(LUDO, "منچ")                                                                                                     \
    T(SNAKES, "مار و پله")

namespace InviteDialogTexts {
// Both expansions read the same list, so a text added or renamed there changes the constant and
// the map entry together. A template must keep its %1, or arg has nowhere to put the value:
// COUNTDOWN with 30 gives "30s".
INVITE_DIALOG_TEXTS(TORVA_TEXT_CONSTANT)
inline QVariantMap all() { return {INVITE_DIALOG_TEXTS(TORVA_TEXT_ENTRY)}; }
} // namespace InviteDialogTexts
