/*
 * Keeps the screen's texts in one list that is expanded twice, into constants and into the map
 * all() returns, so both hold the same names. A new text needs one T line, and each line but the
 * last ends in a backslash.
 */
#pragma once

#include "screens/screen_texts.h"

// The leaderboard screen's texts.
#define LEADERBOARD_TEXTS(T) \
    T(TITLE, "جدول رده‌بندی") \
    T(REFRESH_TOOLTIP, "بارگذاری مجدد") \
    T(BACKGAMMON, "تخته نرد") \
    T(LUDO, "منچ") \
    T(SNAKE_LADDER, "مار و پله") \
    T(CUPS, "جام") \
    T(WINS, "برد") \
    T(PLAYED, "بازی") \
    T(ROADMAP, "مسیر لیگ") \
    T(WAITING, "بازیکنان بیشتری به زودی به جدول می‌آیند.") \
    T(LOADING, "در حال بارگذاری…") \
    T(ME_FAILED, "رتبه‌ات بارگذاری نشد") \
    T(ME_UNRANKED, "هنوز در این جدول نیستی. یک بازی کن تا رتبه بگیری.") \
    T(EMPTY_TITLE, "هنوز کسی در این جدول نیست") \
    T(EMPTY_BODY, "یک بازی کن تا اولین نفر باشی.") \
    T(FAILED_TITLE, "جدول بارگذاری نشد") \
    T(FAILED_BODY, "اینترنتت را بررسی کن و دوباره تلاش کن.") \
    T(NO_NAME, "—")

namespace LeaderboardTexts {
// Needs TORVA_TEXT_CONSTANT from screen_texts.h, as all() needs TORVA_TEXT_ENTRY.
LEADERBOARD_TEXTS(TORVA_TEXT_CONSTANT)
inline QVariantMap all() { return {LEADERBOARD_TEXTS(TORVA_TEXT_ENTRY)}; }
} // namespace LeaderboardTexts
