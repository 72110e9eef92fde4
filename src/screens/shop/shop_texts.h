#pragma once

#include "screens/screen_texts.h"

// The shop screen, its deal labels and its purchase toasts. A failed purchase without a
// text of its own reads BackendCatalog::TEXT_FAILED, the purchase call's.
#define SHOP_TEXTS(T) \
    T(TITLE, "فروشگاه") \
    T(WALLET, "کیف پول") \
    T(BACK, "بازگشت") \
    T(TAB_BUNDLES, "بسته\u200Cها") \
    T(TAB_DAILY, "روزانه") \
    T(TAB_CHEST, "صندوقچه") \
    T(TAB_GOLD, "بسته طلا") \
    T(TAB_GEM, "بسته جواهر") \
    T(TAB_AVATARS, "آواتارها") \
    T(TAB_COSMETICS, "تزئینات") \
    T(LOADING, "در حال بارگذاری فروشگاه...") \
    T(NO_PRODUCTS, "محصولی برای فروش وجود ندارد") \
    T(NOT_CONFIGURED, "این بخش هنوز پیکربندی نشده") \
    T(LOAD_FAILED, "خطا در بارگذاری") \
    T(BEST_VALUE, "بهترین ارزش") \
    T(PURCHASE_OK, "خرید موفق") \
    T(COSMETIC_HINT, "از «تزئینات» در صفحه اصلی انتخابش کنید")

namespace ShopTexts {
SHOP_TEXTS(TORVA_TEXT_CONSTANT)
inline QVariantMap all() { return {SHOP_TEXTS(TORVA_TEXT_ENTRY)}; }
} // namespace ShopTexts
