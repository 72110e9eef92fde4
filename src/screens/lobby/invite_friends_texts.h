/*
 * Holds the wording of the invite screen as one macro list, expanded once into constants for the
 * C++ code and once into the map that QML receives through InviteFriendsScreen::texts. Entries
 * with %1 or %2 are templates, and the C++ code fills them before showing them. INFO_OUTCOME takes
 * two values in a fixed order, the payout of a win first and the stake lost second, so swapping
 * the markers would swap the amounts shown. NO_BALANCE stands in for the number in BALANCE_TEXT
 * while the balance is unknown.
 */
#pragma once

#include "screens/screen_texts.h"

// The invite-a-friend screen's texts.
#define INVITE_FRIENDS_TEXTS(T)                                                                                        \
    T(TITLE, "دعوت به بازی")                                                                                           \
    T(SUBTITLE, "بازی دوستانه")                                                                                        \
    T(SUBTITLE_FRIEND, "دعوت از %1 · بازی دوستانه در لیگ تاثیری ندارد")                                                \
    T(BALANCE_TEXT, "سکه‌های تو: %1")                                                                                  \
    T(INFO_OUTCOME, "اگر ببری %1 سکه می‌گیری · اگر ببازی %2 سکه می‌دهی")                                               \
    T(INFO_CANT_AFFORD, "سکه کافی نداری: کمترین مقدار %1 سکه است.")                                                    \
    T(STAKE_LOCKED, "برای این مقدار %1 سکه لازم داری")                                                                 \
    T(STAKE_WAIT, "موجودی سکه‌ات هنوز معلوم نیست")                                                                     \
    T(NO_BALANCE, "—")                                                                                                 \
    T(NO_FRIEND, "دوستی انتخاب نشده است")                                                                              \
    T(NOT_ENOUGH, "موجودی شما کافی نیست")                                                                              \
    T(NO_CONNECTION, "اتصال به سرور برقرار نیست")                                                                      \
    T(SENDING, "در حال ارسال دعوت...")                                                                                 \
    T(SEND_FAILED, "خطا در اتصال به سرور")                                                                             \
    T(INVITE, "ارسال دعوت")                                                                                            \
    T(BACK, "بازگشت")                                                                                                  \
    T(BACKGAMMON, "تخته نرد")                                                                                          \
    T(LUDO, "منچ")                                                                                                     \
    T(SNAKES, "مار و پله")                                                                                             \
    T(CHOOSE_GAME, "بازی را انتخاب کن")                                                                                \
    T(CHOOSE_STAKE, "مقدار شرط")

namespace InviteFriendsTexts {
// The names in the list become both C++ identifiers and map entries, so renaming one affects the
// C++ users and the QML that reads the map. INFO_CANT_AFFORD speaks of the lowest amount, which
// holds because refresh has already moved an uncovered stake down to the smallest, 1000.
INVITE_FRIENDS_TEXTS(TORVA_TEXT_CONSTANT)
inline QVariantMap all() { return {INVITE_FRIENDS_TEXTS(TORVA_TEXT_ENTRY)}; }
} // namespace InviteFriendsTexts
