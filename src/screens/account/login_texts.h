/*
 * Lists the login panel's Persian texts once and expands them into constants for the controller
 * and into the map for the scene. The log lines stand outside the list, so they are constants only
 * and do not reach the scene through all().
 */
#pragma once

#include "screens/screen_texts.h"

// The login panel's texts: its labels, button states and log lines.
#define LOGIN_TEXTS(T) \
    T(TITLE, "ورود به حساب") \
    T(IDENTIFIER_HINT, "ایمیل یا نام کاربری") \
    T(PASSWORD_HINT, "رمز عبور") \
    T(REMEMBER_ME, "مرا به خاطر بسپار") \
    T(LOGIN, "ورود") \
    T(LOGGING_IN, "در حال ورود…") \
    T(RETRY, "تلاش دوباره") \
    T(GUEST, "بازی به عنوان مهمان") \
    T(GOOGLE, "ورود با گوگل") \
    T(TELEGRAM, "ورود با تلگرام") \
    T(OR, "یا") \
    T(REGISTER, "حساب ندارید؟ ثبت نام کنید") \
    T(FORGOT, "رمز عبور را فراموش کرده‌اید؟") \
    T(SOCIAL_CANCEL, "لغو ورود با مرورگر") \
    T(DEBUG_TITLE, "حساب‌های آزمایشی") \
    T(DEBUG_ACCOUNT_1, "آزمایشی ۱") \
    T(DEBUG_ACCOUNT_2, "آزمایشی ۲")

namespace LoginTexts {
LOGIN_TEXTS(TORVA_TEXT_CONSTANT)
inline QVariantMap all() { return {LOGIN_TEXTS(TORVA_TEXT_ENTRY)}; }

// Log lines (English, with the component's name).
inline const QString LOG_AUTHENTICATED = QStringLiteral("LoginController: Authenticated — accountId: %1");
// Kept apart from LOG_AUTHENTICATED so the log tells a resumed session from a new sign-in; %1 is
// the account id.
inline const QString LOG_AUTHENTICATED_REFRESH = QStringLiteral("LoginController: Authenticated (token refresh) — accountId: %1");
// %1 is the requested user. After this line the panel starts as usual.
inline const QString LOG_UNKNOWN_DEBUG_USER = QStringLiteral("LoginController: --user=%1 not in DEBUG_USERS; falling back to UI");
} // namespace LoginTexts
