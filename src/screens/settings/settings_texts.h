/*
 * Holds each text once and expands the list twice, into constants for the controller and into the
 * map that the scene binds, so a new pair reaches both. A "%1" is a place that the controller
 * fills with arg; a text that loses its "%1" would no longer show the version.
 */
#pragma once

#include "screens/screen_texts.h"

// The settings screen's texts.
#define SETTINGS_TEXTS(T) \
    T(TITLE, "تنظیمات") \
    T(NOTIFICATIONS, "اعلان‌ها") \
    T(SFX, "جلوه‌های صوتی") \
    T(MUSIC, "موسیقی") \
    T(MUSIC_TRACK, "آهنگ پس‌زمینه") \
    T(VIBRATION, "لرزش") \
    T(REDUCE_MOTION, "کاهش حرکت") \
    T(CLASSIC_BOARDS, "صفحه‌های کلاسیک") \
    T(LOGOUT, "خروج از حساب") \
    T(SUPPORT, "پشتیبانی") \
    T(ABOUT, "درباره ما") \
    T(REPORT, "گزارش مشکل") \
    T(UPDATE, "بررسی به‌روزرسانی") \
    T(PRIVACY, "حریم خصوصی") \
    T(SAVED, "تنظیمات با موفقیت ذخیره شد") \
    T(SAVE_ERROR, "خطا در ذخیره تنظیمات") \
    T(LOGOUT_TITLE, "خروج از حساب") \
    T(LOGOUT_MESSAGE, "آیا مطمئن هستید که می‌خواهید از حساب خود خارج شوید؟") \
    T(LOGOUT_CONFIRM, "خروج") \
    T(LOGOUT_CANCEL, "انصراف") \
    T(SUPPORT_TITLE, "پشتیبانی") \
    T(SUPPORT_LINE, "برای دریافت پشتیبانی لطفا به ایمیل زیر پیام دهید:") \
    T(ABOUT_TITLE, "درباره ما") \
    T(ABOUT_LINE, "پلتفرم بازی‌های تخته‌ای آنلاین") \
    T(ABOUT_NAME, "QuillMoor") \
    T(ABOUT_VERSION, "نسخه %1") \
    T(APP_VERSION, "نسخه برنامه: %1") \
    T(SERVER_VERSION, "نسخه سرور: %1") \
    T(NO_SERVER_VERSION, "—")

namespace SettingsTexts {
// The namespace is needed because the constants have plain names: TITLE also exists in
// PrivacyPolicyTexts.
SETTINGS_TEXTS(TORVA_TEXT_CONSTANT)
inline QVariantMap all() { return {SETTINGS_TEXTS(TORVA_TEXT_ENTRY)}; }
} // namespace SettingsTexts
