/*
 * Holds the Persian texts of the update flow as inline constants, so that all source files
 * including it share one object for each. A text containing %1 must go through arg() before it is
 * shown.
 */
#pragma once

#include <QString>

// The texts of the update prompts and their toasts.
namespace UpdateTexts {

// UpdateFlow takes the REQUIRED texts when BelowMinimum is true and the OPTIONAL ones otherwise.
// The message is LINE1 with the latest version, CURRENT_LINE, a blank line and LAST.
inline const QString REQUIRED_TITLE = QStringLiteral("بروزرسانی الزامی");
inline const QString REQUIRED_LINE1 = QStringLiteral("نسخه جدید %1 منتشر شده است.");
inline const QString REQUIRED_LAST = QStringLiteral("برای ادامه لطفاً برنامه را بروزرسانی کنید.");
inline const QString OPTIONAL_TITLE = QStringLiteral("بروزرسانی موجود است");
inline const QString OPTIONAL_LINE1 = QStringLiteral("نسخه جدید %1 موجود است.");
inline const QString OPTIONAL_LAST = QStringLiteral("آیا می‌خواهید برنامه را بروزرسانی کنید؟");
inline const QString CURRENT_LINE = QStringLiteral("نسخه فعلی شما: %1");
inline const QString PATCH_TITLE = QStringLiteral("بروزرسانی موجود است");
// Here %1 takes the patch number, not an app version.
inline const QString PATCH_LINE1 = QStringLiteral("یک بروزرسانی کوچک (نسخه %1) در دسترس است.");
inline const QString PATCH_LINE2 = QStringLiteral("دانلود سریع است و نیازی به نصب مجدد ندارد.");
inline const QString STAGED_TITLE = QStringLiteral("بروزرسانی آماده است");
inline const QString STAGED_MESSAGE = QStringLiteral("بروزرسانی دانلود شد. برنامه برای اعمال، دوباره راه‌اندازی می‌شود.");
inline const QString UPDATE = QStringLiteral("بروزرسانی");
// The cancel label of the update, patch and restart dialogs alike.
inline const QString LATER = QStringLiteral("بعداً");
inline const QString RESTART = QStringLiteral("راه‌اندازی مجدد");

// Shown by route when nothing is on offer; run_patch shows the next two, at its start and on
// failure.
inline const QString UP_TO_DATE = QStringLiteral("برنامه به‌روز است");
inline const QString DOWNLOADING = QStringLiteral("در حال دانلود بروزرسانی…");
inline const QString PATCH_FAILED = QStringLiteral("دانلود بروزرسانی ناموفق بود. بعداً دوباره تلاش کنید.");
inline const QString OPENING_LINK = QStringLiteral("در حال باز کردن لینک دانلود…");
inline const QString APK_FAILED = QStringLiteral("دانلود بروزرسانی ناموفق بود.");

} // namespace UpdateTexts
