/*
 * Keeps the profile's strings in one list macro that is expanded twice, so the constants used from
 * C++ and the map returned by all() cannot drift apart. A new text needs one new row, and every
 * row but the last must end in a backslash. Keep // comments out of the list, since the joined
 * lines would turn the remaining rows into comment. Texts with %1 expect the caller to fill in a
 * name.
 */
#pragma once

#include "screens/screen_texts.h"

// The profile screen's texts.
#define PROFILE_TEXTS(T) \
    T(TITLE, "پروفایل") \
    T(GUEST, "میهمان") \
    T(NO_EMAIL, "ایمیل ثبت نشده") \
    T(VERIFIED, "تایید شده") \
    T(VERIFY, "تایید ایمیل") \
    T(EDIT_EMAIL, "تغییر ایمیل") \
    T(EDIT_NAME, "تغییر لقب") \
    T(EDIT_USERNAME, "نام کاربری و رمز عبور") \
    T(COMPLETE_REGISTRATION, "تکمیل ثبت نام") \
    T(TAG, "شناسه") \
    T(CUPS, "جام") \
    T(NAME_TITLE, "تغییر لقب") \
    T(NAME_MESSAGE, "لطفا لقب جدید خود را وارد کنید") \
    T(NAME_PLACEHOLDER, "لقب") \
    T(NAME_CONFIRM, "تغییر") \
    T(NAME_CHANGED, "لقب شما با موفقیت به %1 تغییر یافت") \
    T(NAME_FAILED, "تغییر لقب ناموفق بود") \
    T(EMAIL_TITLE, "ثبت ایمیل") \
    T(EMAIL_MESSAGE, "ایمیل را وارد کنید تا کد تایید را برایتان بفرستیم") \
    T(EMAIL_PLACEHOLDER, "ایمیل") \
    T(EMAIL_CONFIRM, "ارسال کد") \
    T(EMAIL_INVALID, "آدرس ایمیل نامعتبر است") \
    T(EMAIL_ALREADY_VERIFIED, "این ایمیل قبلاً تایید شده است") \
    T(EMAIL_IS_VERIFIED, "ایمیل شما تایید شده است") \
    T(EMAIL_VERIFIED_NOW, "ایمیل شما تایید شد") \
    T(CODE_TITLE, "تایید ایمیل") \
    T(REGISTER_TITLE, "ثبت نام") \
    T(REGISTER_CONFIRM, "تایید") \
    T(USERNAME_MESSAGE, "لطفا نام کاربری خود را وارد کنید") \
    T(USERNAME_PLACEHOLDER, "نام کاربری") \
    T(PASSWORD_MESSAGE, "لطفا رمز عبور خود را وارد کنید") \
    T(PASSWORD_PLACEHOLDER, "رمز عبور") \
    T(PASSWORD_CONFIRM_PLACEHOLDER, "تکرار رمز عبور") \
    T(REG_EMAIL_MESSAGE, "لطفا ایمیل خود را وارد کنید") \
    T(USERNAME_CHANGED, "نام کاربری شما با موفقیت به %1 تغییر یافت") \
    T(REGISTER_FAILED, "ثبت نام ناموفق بود") \
    T(EDITOR_MISSING, "ویرایشگر چهره هنوز در دسترس نیست")

namespace ProfileTexts {
// The rows have no commas between them, so each macro passed in has to bring its own separator or
// terminator.
PROFILE_TEXTS(TORVA_TEXT_CONSTANT)
inline QVariantMap all() { return {PROFILE_TEXTS(TORVA_TEXT_ENTRY)}; }
} // namespace ProfileTexts
