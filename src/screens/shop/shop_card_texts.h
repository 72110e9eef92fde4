#pragma once

#include "screens/screen_texts.h"

// The shop's item, avatar and bundle cards.
#define SHOP_CARD_TEXTS(T) \
    T(BUY, "خرید") \
    T(BUYING, "در حال خرید...") \
    T(OWNED, "خریداری شده") \
    T(VIEW, "مشاهده") \
    T(DISCOUNT, "٪%1-") \
    T(SAVINGS, "٪%1 ارزش بیشتر") \
    T(MORE_ITEMS, "+%1 مورد")

namespace ShopCardTexts {
SHOP_CARD_TEXTS(TORVA_TEXT_CONSTANT)
inline QVariantMap all() { return {SHOP_CARD_TEXTS(TORVA_TEXT_ENTRY)}; }
} // namespace ShopCardTexts
