/*
 * Keeps the page's Persian texts in one list, expanded into constants for the controller and into
 * the map its texts() returns. SUCCESS_BODY says a link was sent if an account with the address
 * exists, so it does not confirm that one does.
 */
#pragma once

#include "screens/screen_texts.h"

// The password recovery page.
#define FORGOT_PASSWORD_TEXTS(T) \
    T(TITLE, "بازیابی رمز عبور") \
    T(INTRO, "ایمیل حساب خود را وارد کنید تا لینک بازیابی رمز عبور برایتان فرستاده شود.") \
    T(EMAIL_HINT, "ایمیل") \
    T(SEND, "ارسال لینک بازیابی") \
    T(SENDING, "در حال ارسال...") \
    T(EMAIL_EMPTY, "لطفا ایمیل خود را وارد کنید") \
    T(EMAIL_NO_AT, "لطفا یک ایمیل معتبر وارد کنید") \
    T(SEND_FAILED, "خطا در ارسال ایمیل بازیابی. لطفا دوباره تلاش کنید") \
    T(SUCCESS_TITLE, "لینک بازیابی فرستاده شد") \
    T(SUCCESS_BODY, "اگر حسابی با این ایمیل وجود داشته باشد، لینک بازیابی رمز عبور به آن فرستاده شد. صندوق ایمیل خود را بررسی کنید.") \
    T(BACK_TO_LOGIN, "بازگشت به ورود") \
    T(BACK, "بازگشت")

namespace ForgotPasswordTexts {
FORGOT_PASSWORD_TEXTS(TORVA_TEXT_CONSTANT)
inline QVariantMap all() { return {FORGOT_PASSWORD_TEXTS(TORVA_TEXT_ENTRY)}; }
} // namespace ForgotPasswordTexts
