/*
 * Holds the home screen's wording as one macro table of name and text, which is expanded twice:
 * into constants for C++ code and into a map that all() returns. Both come from the same rows, so
 * a text is added, changed or removed in one place. Each row but the last must end in a backslash,
 * or the table stops there. The names act as identifiers and have to be unique within the table,
 * while the texts are Persian and can be reworded without touching other code.
 */
#pragma once

#include "screens/screen_texts.h"

// The home screen's texts.
#define HOME_TEXTS(T)                                                                                                  \
    T(GUEST_NAME, "میهمان")                                                                                            \
    T(SKELETON, "—")                                                                                                   \
    T(MATCH_FOUND, "حریف پیدا شد!")                                                                                    \
    T(SEARCH_FAILED, "خطا در جستجوی حریف")                                                                             \
    T(SEARCH_CANCELLED, "جستجوی حریف لغو شد")                                                                          \
    T(SOON, "به زودی")                                                                                                 \
    T(QUIT_TITLE, "خروج از بازی")                                                                                      \
    T(QUIT_MESSAGE, "آیا می‌خواهید از بازی خارج شوید؟")                                                                 \
    T(QUIT_CONFIRM, "خروج")                                                                                            \
    T(QUIT_CANCEL, "انصراف")                                                                                           \
    T(START, "شروع بازی")                                                                                              \
    T(CANCEL_SEARCH, "لغو جستجو")                                                                                      \
    T(PRACTICE, "تمرین")                                                                                               \
    T(SETTINGS, "تنظیمات")                                                                                             \
    T(FRIENDS, "دوستان")                                                                                               \
    T(REWARDS, "جوایز")                                                                                                \
    T(COSMETICS, "ظاهر")                                                                                               \
    T(TELEGRAM, "تلگرام")                                                                                              \
    T(SHOP, "فروشگاه")                                                                                                 \
    T(ACHIEVEMENTS, "دستاوردها")                                                                                       \
    T(LEADERBOARD, "رتبه‌بندی")                                                                                        \
    T(TOURNAMENT, "مسابقات")                                                                                           \
    T(LEVEL_CAPTION, "سطح")

namespace HomeTexts {
// First expansion of the table, at namespace scope, so a row such as START is reached as
// HomeTexts::START. The expansion in all() has no separators of its own between rows; the entry
// macro has to supply them. all() builds a new map on each call, so a caller that needs it often
// does better to keep the result.
HOME_TEXTS(TORVA_TEXT_CONSTANT)
inline QVariantMap all() { return {HOME_TEXTS(TORVA_TEXT_ENTRY)}; }
} // namespace HomeTexts
