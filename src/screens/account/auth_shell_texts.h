#pragma once

#include "screens/screen_texts.h"

// The login screen's shell: the exit question, the motion switch, the logo and footer.
#define AUTH_SHELL_TEXTS(T) \
    T(EXIT_TITLE, "خروج از بازی") \
    T(EXIT_MESSAGE, "آیا می‌خواهید از بازی خارج شوید؟") \
    T(EXIT_CONFIRM, "خروج") \
    T(EXIT_CANCEL, "انصراف") \
    T(REDUCE_MOTION, "کاهش حرکت") \
    T(LOGO, "تُروا") \
    T(LOGO_SUBTITLE, "تخته نرد، منچ، مار و پله") \
    T(FOOTER, "با ورود، قوانین و حریم خصوصی بازی را می‌پذیرید")

namespace AuthShellTexts {
AUTH_SHELL_TEXTS(TORVA_TEXT_CONSTANT)
inline QVariantMap all() { return {AUTH_SHELL_TEXTS(TORVA_TEXT_ENTRY)}; }
} // namespace AuthShellTexts
