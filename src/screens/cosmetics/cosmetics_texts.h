/*
 * Keeps the Persian wording of the cosmetics screens in one list macro, which takes another macro
 * as T and applies it to each name and text pair. The list is expanded twice, once for constants
 * and once for the map that all() returns, so a new entry reaches both. Numbered slots are not in
 * the same order everywhere: NOTE_LOCKED_TIER takes the league as %1 and the game as %2, while
 * TOAST_TIER_LOCKED takes the game first.
 */
#pragma once

#include "screens/screen_texts.h"

// The cosmetics screen: its tabs, hints, cell states, preview notes and toasts.
#define COSMETICS_TEXTS(T) \
    T(TITLE, "تزئینات") \
    T(LOADING, "در حال بارگذاری…") \
    T(TAB_DICE, "تاس") \
    T(TAB_BEAD, "مهره") \
    T(TAB_BEAD_STAND, "پایه") \
    T(TAB_POWER, "قدرت") \
    T(TAB_ARENA, "آرنا") \
    T(TAB_AVATAR, "آواتار") \
    T(HINT_PICK, "برای مشاهده و انتخاب، روی یک مورد بزن") \
    T(HINT_ARENA, "آرنای هر بازی جداگانه انتخاب می\u200Cشود") \
    T(HINT_AVATAR, "برای انتخاب، روی یک شخصیت بزن") \
    T(GAME_LUDO, "منچ") \
    T(GAME_SNL, "مار و پله") \
    T(GAME_BACKGAMMON, "تخته نرد") \
    T(TIER_0, "بدون لیگ") \
    T(TIER_1, "برنز") \
    T(TIER_2, "نقره") \
    T(TIER_3, "طلا") \
    T(TIER_LABEL, "لیگ %1: %2") \
    T(CLASSIC_DICE, "کلاسیک") \
    T(STATE_FREE, "رایگان") \
    T(STATE_EARNED, "کسب\u200Cشده") \
    T(STATE_OWNED, "خریداری\u200Cشده") \
    T(STATE_NEEDS_TIER, "نیاز به لیگ %1") \
    T(STATE_LOADING, "در حال بارگذاری…") \
    T(STATE_UNAVAILABLE, "فعلاً در دسترس نیست") \
    T(BUY, "خرید") \
    T(NOTE_ACTIVE, "آرنای فعال در %1") \
    T(NOTE_EARNED, "در %1 برای تو باز است") \
    T(NOTE_OWNED, "خریداری\u200Cشده؛ در همه بازی\u200Cها") \
    T(NOTE_LOCKED_TIER, "با رسیدن به لیگ %1 در %2 باز می\u200Cشود") \
    T(NOTE_BUY, "آرنای ویژه؛ یک بار بخر، در همه بازی\u200Cها") \
    T(NOTE_BUY_UNPRICED, "آرنای ویژه؛ فعلاً در دسترس نیست") \
    T(TOAST_TIER_LOCKED, "برای این آرنا در %1 به لیگ %2 برس") \
    T(TOAST_NOT_IN_STORE, "این مورد در فروشگاه موجود نیست") \
    T(TOAST_PURCHASE_OK, "خرید موفق") \
    T(TOAST_PURCHASE_FAILED, "خرید ناموفق") \
    T(TOAST_SAVE_FAILED, "خطا در ذخیره") \
    T(AVATAR_BUY, "خرید") \
    T(AVATAR_MORE, "ویرایش آواتار") \
    T(TIER_NOTE_NORMAL, "معمولی · رایگان") \
    T(TIER_NOTE_VIP, "ویژه · با اشتراک ویژه") \
    T(TIER_NOTE_PREMIUM, "پرمیوم · مال شماست") \
    T(TOAST_AVATAR_SIGN_IN, "برای انتخاب آواتار ابتدا وارد شوید") \
    T(TOAST_BUY_SIGN_IN, "برای خرید ابتدا وارد شوید") \
    T(TOAST_AVATAR_INVALID, "تنظیمات آواتار نامعتبر است") \
    T(TOAST_AVATAR_SAVE_FAILED, "خطا در ذخیره آواتار") \
    T(TOAST_AVATAR_BOUGHT, "آواتار خریداری شد")

namespace CosmeticsTexts {
// The list puts no separator between entries, so the macro passed as T has to bring its own:
// whatever ends a declaration here, a comma inside the braces of all().
COSMETICS_TEXTS(TORVA_TEXT_CONSTANT)
inline QVariantMap all() { return {COSMETICS_TEXTS(TORVA_TEXT_ENTRY)}; }
} // namespace CosmeticsTexts
