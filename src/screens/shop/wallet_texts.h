/*
 * Expands one list of wallet texts twice, into constants for C++ and a map for QML, so both stay
 * in step.
 */
#pragma once

#include "screens/screen_texts.h"

// The wallet panel.
#define WALLET_TEXTS(T) \
    T(TITLE, "کیف پول") \
    T(COINS, "سکه") \
    T(GEMS, "الماس") \
    T(TOMAN, "تومان") \
    T(USD, "دلار") \
    T(UNKNOWN, "—")

namespace WalletTexts {
WALLET_TEXTS(TORVA_TEXT_CONSTANT)
inline QVariantMap all() { return {WALLET_TEXTS(TORVA_TEXT_ENTRY)}; }
} // namespace WalletTexts
