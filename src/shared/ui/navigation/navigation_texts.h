#pragma once

#include <QString>

// Texts of the loading veil and of a failed screen change.
namespace NavigationTexts {

inline const QString LOADING = QStringLiteral("در حال بارگذاری…");
inline const QString PREPARING_MENU = QStringLiteral("در حال آماده‌سازی منو…");
inline const QString OPEN_FAILED = QStringLiteral("باز کردن صفحه ناموفق بود؛ دوباره تلاش کنید");

} // namespace NavigationTexts
