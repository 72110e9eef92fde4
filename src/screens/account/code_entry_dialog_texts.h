/*
 * Expands one list of keys and Persian texts twice, through TORVA_TEXT_CONSTANT and into the map
 * that all() returns, so an entry added to the list reaches both.
 */
#pragma once

#include "screens/screen_texts.h"

// The e-mail code dialog.
#define CODE_ENTRY_DIALOG_TEXTS(T) \
    T(HINT, "کد ۶ رقمی") \
    T(SENT_TO, "کد به این ایمیل فرستاده شد:") \
    T(CONFIRM, "تایید") \
    T(CANCEL, "انصراف") \
    T(RESEND, "ارسال دوباره") \
    T(RESEND_IN, "%1 (%2)") \
    T(INCOMPLETE, "کد %1 رقمی را کامل وارد کنید") \
    T(WRONG_CODE, "کد اشتباه است") \
    T(NEW_CODE_SENT, "کد جدید فرستاده شد") \
    T(RESEND_FAILED, "ارسال کد ناموفق بود، دوباره تلاش کنید")

namespace CodeEntryDialogTexts {
CODE_ENTRY_DIALOG_TEXTS(TORVA_TEXT_CONSTANT)
inline QVariantMap all() { return {CODE_ENTRY_DIALOG_TEXTS(TORVA_TEXT_ENTRY)}; }
} // namespace CodeEntryDialogTexts
