/*
 * Keeps the account messages in one macro list of name and sentence pairs, so a new message is one
 * new line here and is then used as AuthUiTexts::NAME. Entries with %1 are templates:
 * error_to_persian fills them with arg(), passing counts through fa_digits first, so the
 * placeholder has to survive any rewording. The limits 8, 3 and 20 are written out in
 * PASSWORD_SHORT and USERNAME_INVALID and do not follow MIN_PASSWORD, USERNAME_MIN and
 * USERNAME_MAX; change both together.
 */
#pragma once

#include "screens/screen_texts.h"

// What the sign-in rules say to the player: the input rules' messages, the translation of
// every backend error and the browser sign-in's waiting dialog.
#define AUTH_UI_TEXTS(T) \
    T(EMAIL_EMPTY, "لطفا ایمیل خود را وارد کنید") \
    T(EMAIL_INVALID, "آدرس ایمیل نامعتبر است") \
    T(IDENTIFIER_EMPTY, "لطفا ایمیل یا نام کاربری خود را وارد کنید") \
    T(PASSWORD_EMPTY, "لطفا رمز عبور خود را وارد کنید") \
    T(PASSWORD_SHORT, "رمز عبور باید حداقل ۸ کاراکتر باشد") \
    T(USERNAME_INVALID, "نام کاربری باید ۳ تا ۲۰ حرف یا عدد انگلیسی باشد") \
    T(WRONG_CREDENTIALS, "ایمیل یا رمز عبور اشتباه است") \
    T(BANNED, "این حساب مسدود شده است") \
    T(DELETED, "این حساب حذف شده است") \
    T(GUEST_MUST_UPGRADE, "برای ثبت ایمیل، اول ثبت‌نام را کامل کنید") \
    T(EMAIL_UNAVAILABLE, "ارسال ایمیل فعلاً ممکن نیست، کمی بعد دوباره تلاش کنید") \
    T(EMAIL_SEND_FAILED, "ارسال کد ناموفق بود، دوباره تلاش کنید") \
    T(CODE_EXPIRED, "این کد منقضی شده، کد جدید بگیرید") \
    T(CODE_WRONG_LEFT, "کد اشتباه است. %1 بار دیگر می‌توانید امتحان کنید") \
    T(CODE_WRONG, "کد اشتباه است") \
    T(TOO_MANY_ATTEMPTS, "تعداد تلاش‌ها تمام شد، کد جدید بگیرید") \
    T(EMAIL_TAKEN, "این ایمیل قبلاً ثبت شده است") \
    T(USERNAME_TAKEN, "این نام کاربری قبلاً گرفته شده است") \
    T(NOT_UPGRADABLE, "این حساب قابل ارتقا نیست") \
    T(BAD_CREDENTIAL_INPUT, "نام کاربری یا رمز عبور نامعتبر است") \
    T(BAD_INPUT, "ورودی نامعتبر است") \
    T(SERVER_ERROR, "خطا در ارتباط با سرور، لطفاً دوباره تلاش کنید") \
    T(NO_CONNECTION, "اتصال به سرور برقرار نشد، اتصال اینترنت خود را بررسی کنید") \
    T(RATE_LIMITED_FOR, "تلاش‌های زیاد. %1 ثانیه دیگر دوباره تلاش کنید") \
    T(RATE_LIMITED, "تلاش‌های زیاد. لطفاً کمی صبر کنید و دوباره تلاش کنید") \
    T(ERROR, "خطا رخ داد") \
    T(ERROR_WITH, "خطا رخ داد: %1") \
    T(SOCIAL_TITLE_GOOGLE, "ورود با گوگل") \
    T(SOCIAL_TITLE_TELEGRAM, "ورود با تلگرام") \
    T(SOCIAL_WAITING, "در انتظار ورود از مرورگر…") \
    T(SOCIAL_RETURN, "پس از تکمیل ورود، به برنامه بازگردید.") \
    T(SOCIAL_CANCEL, "لغو")

namespace AuthUiTexts {
// Expands the list with one constant per entry. No map of the entries is built here, unlike in
// AuthShellTexts, as these are read from C++ by name.
AUTH_UI_TEXTS(TORVA_TEXT_CONSTANT)
} // namespace AuthUiTexts
