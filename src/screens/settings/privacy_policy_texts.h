#pragma once

#include "screens/screen_texts.h"

// The privacy overlay's own texts (the policy itself is the packaged data file).
#define PRIVACY_POLICY_TEXTS(T) \
    T(TITLE, "حریم خصوصی") \
    T(CLOSE, "بستن") \
    T(LINK, "سیاست حریم خصوصی") \
    T(UNAVAILABLE, "متن سیاست حریم خصوصی اکنون در دسترس نیست. لطفا بعدا دوباره تلاش کنید.")

namespace PrivacyPolicyTexts {
PRIVACY_POLICY_TEXTS(TORVA_TEXT_CONSTANT)
inline QVariantMap all() { return {PRIVACY_POLICY_TEXTS(TORVA_TEXT_ENTRY)}; }
} // namespace PrivacyPolicyTexts
