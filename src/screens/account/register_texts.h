/*
 * Keeps the panel's strings in one list macro that is expanded twice: once into constants for C++
 * code, once into the entries of the map that all() returns. A text added to the list therefore
 * reaches both, and no second table has to be kept in step.
 */
#pragma once

#include "screens/screen_texts.h"

// The registration panel (sign-up and guest upgrade): labels, titles, messages, log line.
#define REGISTER_TEXTS(T) \
    T(TITLE_SIGN_UP, "ثبت نام") \
    T(TITLE_UPGRADE, "تکمیل حساب") \
    T(EMAIL_HINT, "ایمیل") \
    T(PASSWORD_HINT, "رمز عبور (حداقل ۸ کاراکتر)") \
    T(PASSWORD_CONFIRM_HINT, "تکرار رمز عبور") \
    T(USERNAME_HINT, "نام کاربری (حروف و اعداد انگلیسی)") \
    T(DISPLAY_NAME_HINT, "نام مستعار") \
    T(SUGGEST, "پیشنهاد") \
    T(NEXT, "ادامه") \
    T(CREATE, "ساخت حساب") \
    T(CREATING, "در حال ساخت حساب…") \
    T(BACK, "بازگشت") \
    T(LOGIN_LINK, "قبلاً حساب دارید؟ وارد شوید") \
    T(OR, "یا") \
    T(GOOGLE, "ثبت نام با گوگل") \
    T(TELEGRAM, "ثبت نام با تلگرام") \
    T(SOCIAL_CANCEL, "لغو ورود با مرورگر") \
    T(SAVE_DISPLAY_NAME, "ذخیره نام مستعار") \
    T(SAVE_EMAIL, "ذخیره ایمیل") \
    T(SAVE_CREDENTIALS, "تکمیل ثبت نام") \
    T(EMAIL_TAKEN_USE_LOGIN, "این ایمیل قبلاً ثبت شده — از «قبلاً حساب دارید؟ وارد شوید» استفاده کنید") \
    T(DISPLAY_NAME_EMPTY, "لطفا نام مستعار خود را وارد کنید") \
    T(DISPLAY_NAME_SAVED, "نام مستعار ذخیره شد") \
    T(DISPLAY_NAME_FAILED, "ذخیره نام مستعار ناموفق بود") \
    T(EMAIL_SAVED_LATER, "ایمیل با تکمیل ثبت نام ذخیره می‌شود") \
    T(USERNAME_EMPTY, "لطفا نام کاربری خود را وارد کنید") \
    T(PASSWORD_MISMATCH, "تکرار رمز عبور با رمز عبور یکسان نیست") \
    T(UPGRADE_DONE, "ثبت نام شما تکمیل شد") \
    T(UPGRADE_FAILED, "تکمیل ثبت نام ناموفق بود")

namespace RegisterTexts {
// The list puts no separator between its entries, so the macro passed as T must bring its own: an
// ending that suits declarations here, one that suits a braced initializer in all().
REGISTER_TEXTS(TORVA_TEXT_CONSTANT)
inline QVariantMap all() { return {REGISTER_TEXTS(TORVA_TEXT_ENTRY)}; }

// Stands outside the list, so all() does not carry it; %1 takes the account id.
inline const QString LOG_REGISTERED = QStringLiteral("RegisterController: Registered — accountId: %1");
} // namespace RegisterTexts
