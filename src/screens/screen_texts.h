#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

// A screen keeps its texts in one list, `<screen>_texts.h`, written once as an X-macro of
// (NAME, "text") pairs: TORVA_TEXT_CONSTANT makes the C++ constants of it and
// TORVA_TEXT_ENTRY the entries of the map that the scene binds (`root.texts.NAME`).
//
//   #define LOGIN_TEXTS(T) T(LOGIN, "ورود") T(GUEST, "ورود مهمان")
//   namespace LoginTexts {
//   LOGIN_TEXTS(TORVA_TEXT_CONSTANT)
//   inline QVariantMap all() { return {LOGIN_TEXTS(TORVA_TEXT_ENTRY)}; }
//   }
#define TORVA_TEXT_CONSTANT(name, text) inline const QString name = QStringLiteral(text);
#define TORVA_TEXT_ENTRY(name, text) {QStringLiteral(#name), QVariant(QStringLiteral(text))},

// The foundation's own texts.
#define SCREEN_TEXTS(T) \
    T(RETRY, "تلاش دوباره") \
    T(HOME_STAND_IN, "صفحهٔ خانه هنوز ساخته نشده است؛ این صفحه تا آن زمان جای آن است.")

namespace ScreenTexts {
SCREEN_TEXTS(TORVA_TEXT_CONSTANT)
inline QVariantMap all() { return {SCREEN_TEXTS(TORVA_TEXT_ENTRY)}; }
} // namespace ScreenTexts
