/*
 * Keeps the waiting room's wording in one list and turns it into C++ names and into a map. The
 * list is a macro that takes another macro, T, and calls it once per entry with a name and its
 * Persian text. The namespace below expands the list twice with different T macros, so a new entry
 * written once here reaches both results and the two can't drift apart. A text holding %1 has one
 * slot for a name or number, which QString::arg fills: STARTS_IN with 5 announces a start in 5
 * seconds.
 */
#pragma once

#include "screens/screen_texts.h"

// The waiting room's texts.
#define WAITING_ROOM_TEXTS(T)                                                                                          \
    T(TITLE_SEARCH, "جستجوی حریف")                                                                                     \
    T(TITLE_PRACTICE, "بازی تمرینی")                                                                                   \
    T(TITLE_INVITE, "دعوت به بازی")                                                                                    \
    T(TITLE_LOBBY, "اتاق انتظار")                                                                                      \
    T(EMPTY_MATCHMAKING, "در حال جستجوی حریف…")                                                                        \
    T(EMPTY_INVITE, "منتظر پذیرش دعوت…")                                                                               \
    T(SEARCH_ENDED, "جستجوی حریف انجام نشد")                                                                           \
    T(READY_TOAST, "%1 آماده است!")                                                                                    \
    T(NOT_READY_TOAST, "%1 آمادگی را لغو کرد")                                                                         \
    T(ALL_READY, "همه بازیکنان آماده! در حال شروع بازی...")                                                            \
    T(STARTING, "در حال شروع...")                                                                                      \
    T(WAITING_OPPONENT, "منتظر حریف...")                                                                               \
    T(STARTS_IN, "شروع تا %1 ثانیه...")                                                                                \
    T(WAITING_START, "منتظر شروع...")                                                                                  \
    T(UNREADY, "لغو آمادگی")                                                                                           \
    T(READY, "آماده")                                                                                                  \
    T(NOT_IN_LOBBY, "شما در لابی نیستید")                                                                              \
    T(SEARCH_CANCELLED, "جستجوی حریف لغو شد")                                                                          \
    T(LEFT_ROOM, "از اتاق بازی خارج شدید")                                                                             \
    T(PROMPT_TITLE, "حریفی پیدا نشد")                                                                                  \
    T(PROMPT_MESSAGE, "هنوز حریفی پیدا نشده است. با ربات بازی می‌کنید یا دوباره جستجو کنیم؟")                          \
    T(PROMPT_BACK, "بازگشت")                                                                                           \
    T(PROMPT_BOT, "بازی با ربات")                                                                                      \
    T(PROMPT_AGAIN, "جستجوی دوباره")                                                                                   \
    T(BOT_PREPARING, "در حال آماده‌سازی بازی با ربات...")                                                               \
    T(SEARCHING, "در حال جستجوی حریف...")                                                                              \
    T(DISCONNECTED, "ارتباط با سرور قطع شد")                                                                           \
    T(SEARCH_FAILED, "جستجوی حریف ناموفق بود")                                                                         \
    T(ROOM_TIMEOUT, "اتاق بازی بسته شد چون کسی بازی را شروع نکرد")                                                     \
    T(ROOM_OPPONENT_LEFT, "حریف از اتاق بازی رفت")                                                                     \
    T(ROOM_CLOSED, "اتاق بازی بسته شد")                                                                                \
    T(INVITE_ACCEPTED, "دعوت پذیرفته شد")                                                                              \
    T(INVITE_FAILED_TEXT, "دعوت از %1 انجام نشد")                                                                      \
    T(INVITE_REJECTED, "%1 دعوت را نپذیرفت")                                                                           \
    T(INVITE_OFFLINE, "%1 الان آفلاین است. وقتی آنلاین شد دوباره دعوتش کن")                                             \
    T(INVITE_IN_GAME, "%1 الان در حال بازی است. کمی بعد دوباره دعوتش کن")                                               \
    T(INVITE_SENDER_POOR, "برای دعوت از %1 سکه کافی نداری")                                                            \
    T(INVITE_RECIPIENT_POOR, "%1 برای این بازی سکه کافی ندارد")                                                        \
    T(FRIEND_FALLBACK, "دوستت")                                                                                        \
    T(OPPONENT, "حریف")                                                                                                \
    T(LEVEL, "Lv. %1")                                                                                                 \
    T(MY_NAME, "شما")                                                                                                  \
    T(SOON, "به زودی")                                                                                                 \
    T(CANCEL, "لغو")                                                                                                   \
    T(CHAT, "گفتگو")

namespace WaitingRoomTexts {
// The first expansion stands at namespace level and yields the declarations; the second stands
// inside the braces of a QVariantMap, so there each entry becomes one key and value pair. The map
// is built anew on each call to all() and returned by value. Every list line but the last must end
// in a backslash, or the macro stops there and the rest is read as plain code. A // comment inside
// the list would swallow all entries after it, since the lines are joined before comments are
// removed.
WAITING_ROOM_TEXTS(TORVA_TEXT_CONSTANT)
inline QVariantMap all() { return {WAITING_ROOM_TEXTS(TORVA_TEXT_ENTRY)}; }
} // namespace WaitingRoomTexts
