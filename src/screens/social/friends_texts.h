/*
 * Keeps the texts in one macro list of name and text pairs and expands it twice: into constants
 * for C++ and into the map that all() returns for QML. A pair added to the list therefore reaches
 * both sides. The %1 in a text is the place QString::arg() fills in and has to survive rewording.
 * Each line of the list except the last must end in a backslash, or the macro stops there.
 */
#pragma once

#include "screens/screen_texts.h"

// The friends screen's and the friend row's texts.
#define FRIENDS_TEXTS(T) \
    T(TITLE, "دوستان") \
    T(REFRESH_TOOLTIP, "تازه‌سازی") \
    T(LOADING, "در حال بارگذاری…") \
    T(FRIEND_COUNT, "%1 دوست") \
    T(PRESENCE_PENDING, "در حال دریافت وضعیت…") \
    T(ONLINE_COUNT, "%1 آنلاین") \
    T(MUTUAL_ONLY, "وضعیت فقط برای دوستان دوطرفه") \
    T(PRESENCE_UNKNOWN, "وضعیت نامشخص، تازه‌سازی کن") \
    T(LOAD_FAILED, "لیست دوستان بارگذاری نشد") \
    T(LOAD_FAILED_BODY, "اتصال اینترنت را بررسی کن و دوباره تلاش کن.") \
    T(SEARCH_TOO_SHORT, "حداقل ۲ حرف وارد کنید") \
    T(SEARCH_FAILED, "جستجو انجام نشد") \
    T(NO_RESULTS, "بدون نتیجه") \
    T(RESULTS_COUNT, "%1 نتیجه") \
    T(NOT_FOUND_TITLE, "کاربری با این نام پیدا نشد") \
    T(NOT_FOUND_BODY, "نام را دقیق‌تر بنویس، یا دوستت را با لینک دعوت کن.") \
    T(ADD_NO_SUCH, "کاربری با این مشخصات پیدا نشد") \
    T(ADD_FAILED, "خطا در افزودن دوست") \
    T(ADDED, "دوست با موفقیت اضافه شد") \
    T(NAME_COPIED, "نام کاربری کپی شد") \
    T(INVITE_TITLE, "دعوت از دوستان") \
    T(INVITE_LINK_LINE, "لینک دعوت:") \
    T(INVITE_OR_DETAILS, "یا شما را با این مشخصات اضافه کنند:") \
    T(INVITE_USERNAME, "نام کاربری: %1") \
    T(INVITE_EMAIL, "ایمیل: %1") \
    T(CLOSE, "بستن") \
    T(COPY_EMAIL, "کپی ایمیل") \
    T(EMAIL_COPIED, "ایمیل کپی شد") \
    T(COPY_LINK, "کپی لینک") \
    T(LINK_COPIED, "لینک کپی شد") \
    T(ONLINE, "آنلاین") \
    T(OFFLINE, "آفلاین") \
    T(SEARCH_PLACEHOLDER, "نام کاربری را جستجو کن") \
    T(SEARCH, "جستجو") \
    T(BACK_TO_FRIENDS, "بازگشت به دوستان") \
    T(INVITE_LINK_BUTTON, "لینک دعوت") \
    T(NO_FRIENDS_TITLE, "هنوز دوستی نداری") \
    T(NO_FRIENDS_BODY, "دوستانت را پیدا کن یا با لینک دعوت به بازی بیاور.") \
    T(WAYS_TITLE, "راه‌های پیدا کردن دوست") \
    T(WAYS_BODY, "نام کاربری دوستت را جستجو کن، لینک دعوت بفرست یا نامت را به او بده.") \
    T(MY_NAME, "نام کاربری تو") \
    T(COPY, "کپی") \
    T(INVITE, "دعوت به بازی") \
    T(ADD, "افزودن") \
    T(FRIEND_BADGE, "دوست")

namespace FriendsTexts {
// The names must be unique within the list, since each becomes a constant here. The namespace
// keeps common ones such as TITLE and CLOSE apart from the lists of other screens.
FRIENDS_TEXTS(TORVA_TEXT_CONSTANT)
inline QVariantMap all() { return {FRIENDS_TEXTS(TORVA_TEXT_ENTRY)}; }
} // namespace FriendsTexts
