/*
 * Holds the dialog's texts in one list that is expanded twice, once into constants for C++ and
 * once into the map returned by all(), so both stay in step when a line is added or changed.
 */
#pragma once

#include "screens/screen_texts.h"

// The report dialog's texts.
#define REPORT_DIALOG_TEXTS(T) \
    T(TITLE, "گزارش مشکل") \
    T(TITLE_CHAT, "گفتگو با دستیار") \
    T(BUG, "باگ") \
    T(SUGGESTION, "پیشنهاد") \
    T(LOW, "کم") \
    T(MEDIUM, "متوسط") \
    T(HIGH, "زیاد") \
    T(CRITICAL, "بحرانی") \
    T(INCLUDE_SCREENSHOT, "پیوست تصویر صفحه (ممکن است نام‌ها، گفتگو یا ایمیل را نشان دهد)") \
    T(PLACEHOLDER, "مشکل را شرح دهید") \
    T(SEND, "ارسال") \
    T(SEND_ANSWER, "ارسال پاسخ") \
    T(RETRY, "ارسال مجدد") \
    T(DESCRIPTION_EMPTY, "لطفاً توضیحات را وارد کنید") \
    T(SIGN_IN_FIRST, "برای ارسال گزارش باید وارد شوید") \
    T(ANSWER_EMPTY, "لطفاً پاسخ را وارد کنید") \
    T(CHECKING, "در حال بررسی پاسخ شما...") \
    T(FILING, "در حال ثبت گزارش...") \
    T(FINALIZING, "در حال نهایی‌سازی گزارش...") \
    T(FILED, "گزارش شما با موفقیت ارسال شد") \
    T(FILE_FAILED, "خطا در ارسال گزارش") \
    T(YOU, "شما: ") \
    T(ASSISTANT, "دستیار: ")

namespace ReportDialogTexts {
// The dialog hands the map to its scene as `texts`. YOU and ASSISTANT end in a space because
// add_bubble() joins them directly to the message.
REPORT_DIALOG_TEXTS(TORVA_TEXT_CONSTANT)
inline QVariantMap all() { return {REPORT_DIALOG_TEXTS(TORVA_TEXT_ENTRY)}; }
} // namespace ReportDialogTexts
