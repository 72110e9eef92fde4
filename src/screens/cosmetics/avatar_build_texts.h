/*
 * Lists the avatar editor's texts once, as a macro that applies a given macro T to a name and a
 * text per row. The list is then expanded twice, into named constants and into the entries of a
 * QVariantMap, so both views are built from the same rows.
 */
#pragma once

#include "screens/screen_texts.h"

// The avatar editor: its tiers, expressions, badges and toasts.
#define AVATAR_BUILD_TEXTS(T) \
    T(TITLE, "ساخت آواتار") \
    T(TIER_NORMAL, "معمولی") \
    T(TIER_VIP, "ویژه") \
    T(TIER_PREMIUM, "پرمیوم") \
    T(EXPR_NEUTRAL, "عادی") \
    T(EXPR_ANGRY, "عصبانی") \
    T(EXPR_THINKING, "متفکر") \
    T(BADGE_FREE, "رایگان") \
    T(BADGE_ACTIVE, "فعال") \
    T(BADGE_NEEDS_VIP, "نیاز به اشتراک") \
    T(BADGE_OWNED, "خریداری\u200Cشده") \
    T(OWNED_MARK, "✓") \
    T(BUY, "خرید") \
    T(SAVE, "ذخیره") \
    T(TOAST_NEEDS_VIP, "نیاز به اشتراک ویژه") \
    T(TOAST_BUY_WITH_GEMS, "این آواتار را با جم بخرید") \
    T(TOAST_BUY_SIGN_IN, "برای خرید ابتدا وارد شوید") \
    T(TOAST_BOUGHT, "آواتار خریداری شد") \
    T(TOAST_INVALID, "تنظیمات آواتار نامعتبر است") \
    T(TOAST_SAVE_SIGN_IN, "برای ذخیره آواتار ابتدا وارد شوید") \
    T(TOAST_SAVED, "آواتار با موفقیت ذخیره شد") \
    T(TOAST_SAVE_FAILED, "خطا در ذخیره آواتار")

namespace AvatarBuildTexts {
// A row added to the list reaches this expansion and the one in all() without a further edit.
AVATAR_BUILD_TEXTS(TORVA_TEXT_CONSTANT)
inline QVariantMap all() { return {AVATAR_BUILD_TEXTS(TORVA_TEXT_ENTRY)}; }
} // namespace AvatarBuildTexts
