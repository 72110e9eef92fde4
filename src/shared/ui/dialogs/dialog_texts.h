/*
 * Holds the Persian texts as shared constants, so that dialogs need no wording of their own. They
 * are inline, which gives the whole program one copy of each although many sources include the
 * header.
 */
#pragma once

#include <QString>

// Every text the dialogs, toasts and the connection-status popup show by themselves.
namespace DialogTexts {

inline const QString OK = QStringLiteral("باشه");
inline const QString YES = QStringLiteral("بله");
inline const QString NO = QStringLiteral("خیر");
// Input dialogs fall back to this when configure() gets an empty confirm text.
inline const QString CONFIRM = QStringLiteral("تایید");

// Connection-status popup.
inline const QString CONNECTING_TITLE = QStringLiteral("در حال اتصال به سرور");
inline const QString DISCONNECTED_TITLE = QStringLiteral("ارتباط با سرور قطع است.");
inline const QString FAILED_DEFAULT = QStringLiteral("لطفاً اتصال خود را بررسی کنید.");
inline const QString CYCLING_1 = QStringLiteral("بررسی اتصال شبکه...");
inline const QString CYCLING_2 = QStringLiteral("برقراری ارتباط...");
inline const QString CYCLING_3 = QStringLiteral("لطفاً شکیبا باشید...");
inline const QString RETRY = QStringLiteral("تلاش دوباره");

} // namespace DialogTexts
