/*
 * Keeps the dialog's Persian texts in one macro list, expanded twice below, for the constants and
 * for the map.
 */
#pragma once

#include "screens/screen_texts.h"

// The purchase confirm dialog.
#define PURCHASE_CONFIRM_DIALOG_TEXTS(T) \
    T(PRODUCT, "محصول") \
    T(BALANCE_NOW, "موجودی: %1") \
    T(BALANCE_AFTER, "پس از خرید: %1") \
    T(BUY, "خرید") \
    T(SHORT, "موجودی ناکافی") \
    T(CANCEL, "انصراف") \
    T(CONTENTS, "محتویات بسته") \
    T(TOTAL, "ارزش کل") \
    T(PRICE, "قیمت") \
    T(NO_WORTH, "—") \
    T(SAVINGS, "٪%1 صرفه\u200Cجویی می\u200Cکنید")

namespace PurchaseConfirmDialogTexts {
// BALANCE_NOW, BALANCE_AFTER and SAVINGS are filled through arg(), so their %1 must stay.
PURCHASE_CONFIRM_DIALOG_TEXTS(TORVA_TEXT_CONSTANT)
inline QVariantMap all() { return {PURCHASE_CONFIRM_DIALOG_TEXTS(TORVA_TEXT_ENTRY)}; }
} // namespace PurchaseConfirmDialogTexts
