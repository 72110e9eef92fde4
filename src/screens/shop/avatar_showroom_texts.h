/*
 * Keeps the showroom's strings in one macro list that is expanded twice, once into constants and
 * once into the map handed to QML. An entry added to the list therefore reaches both.
 */
#pragma once

#include "screens/screen_texts.h"

// The avatar showroom: its tier cards and toasts.
#define AVATAR_SHOWROOM_TEXTS(T) \
    T(BACK, "بازگشت") \
    T(TIER_NORMAL, "معمولی") \
    T(TIER_VIP, "ویژه") \
    T(TIER_PREMIUM, "پرمیوم") \
    T(FACE_NEUTRAL, "عادی") \
    T(FACE_ANGRY, "عصبانی") \
    T(FACE_THINKING, "متفکر") \
    T(IN_USE, "در حال استفاده") \
    T(USE, "استفاده") \
    T(STATUS_FREE, "رایگان") \
    T(STATUS_VIP_ON, "با اشتراک ویژه فعال است") \
    T(STATUS_VIP_OFF, "با اشتراک ویژه") \
    T(SOON, "به\u200Cزودی") \
    T(STATUS_OWNED, "خریداری\u200Cشده") \
    T(STATUS_FOR_SALE, "یک بار بخرید، همیشه مال شماست") \
    T(BUY_PRICE, "خرید  %1") \
    T(TOAST_WEAR_SIGN_IN, "برای انتخاب آواتار ابتدا وارد شوید") \
    T(TOAST_INVALID, "تنظیمات آواتار نامعتبر است") \
    T(TOAST_WORN, "آواتار انتخاب شد") \
    T(TOAST_SAVE_FAILED, "خطا در ذخیره آواتار") \
    T(TOAST_BUY_SIGN_IN, "برای خرید ابتدا وارد شوید") \
    T(TOAST_BOUGHT, "آواتار خریداری شد")

namespace AvatarShowroomTexts {
// The constants come first and all() after, from the same names. BUY_PRICE contains %1, which the
// controller fills with the gem price, so a reworded text must keep it.
AVATAR_SHOWROOM_TEXTS(TORVA_TEXT_CONSTANT)
inline QVariantMap all() { return {AVATAR_SHOWROOM_TEXTS(TORVA_TEXT_ENTRY)}; }
} // namespace AvatarShowroomTexts
