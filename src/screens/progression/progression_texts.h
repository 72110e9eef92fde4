/*
 * Holds the Persian texts as inline constants, so each has one definition however many sources
 * include the header. The C++ code reads them directly or passes them on to QML through
 * properties.
 */
#pragma once

#include <QString>

// The achievements screen's, its rows', the roadmap's and the achievement toast's texts.
namespace progression_texts {

inline const QString TAB_ALL = QStringLiteral("همه");
// This and the next three are the labels that AchievementsScreen::category_label picks by category
// key; a new category needs a text here and an entry in that table.
inline const QString TAB_GENERAL = QStringLiteral("عمومی");
inline const QString TAB_BACKGAMMON = QStringLiteral("تخته نرد");
inline const QString TAB_LUDO = QStringLiteral("منچ");
inline const QString TAB_SNAKE_LADDER = QStringLiteral("مار و پله");
inline const QString EMPTY = QStringLiteral("دستاوردی یافت نشد");
// %1: the number of claims waiting.
inline const QString PENDING_PILL = QStringLiteral("%1 پاداش در انتظار");
inline const QString CLAIM = QStringLiteral("دریافت");

inline const QString TOAST_EARNED_TITLE = QStringLiteral("دستاورد جدید");
// Asks the player to tap for the reward, so it fits only the earned toast, the one that acts on a
// press.
inline const QString TOAST_EARNED_SUBTITLE = QStringLiteral("دستاورد جدید! برای دریافت پاداش ضربه بزنید");
inline const QString TOAST_CLAIMED_TITLE = QStringLiteral("دستاورد");
inline const QString TOAST_CLAIMED_SUBTITLE = QStringLiteral("دستاورد کامل شد!");

} // namespace progression_texts

namespace progression_texts {
// The four stage texts read, in order: claimed, ready to claim, in progress, locked.
inline const QString STAGE_CLAIMED = QStringLiteral("✓ دریافت شد");
inline const QString STAGE_CLAIM_READY = QStringLiteral("آماده دریافت");
inline const QString STAGE_CURRENT = QStringLiteral("در حال پیشرفت");
inline const QString STAGE_LOCKED = QStringLiteral("قفل");
} // namespace progression_texts

// The rewards inbox and its rows.
namespace progression_texts {
// This and the description replace a daily reward's own text when that has no Persian letter.
inline const QString DAILY_TITLE = QStringLiteral("جایزه روزانه");
inline const QString DAILY_DESCRIPTION = QStringLiteral("جایزه ورود روزانه شما آماده است.");
// Stands in for an empty title on any reward row.
inline const QString REWARD_TITLE = QStringLiteral("جایزه");
inline const QString CLAIM_FAILED = QStringLiteral("خطا در دریافت جایزه");
inline const QString CLAIMING = QStringLiteral("در حال دریافت…");
inline const QString ACCEPT_ALL = QStringLiteral("دریافت همه");
inline const QString INBOX_EMPTY = QStringLiteral("جایزه‌ای در انتظار نیست");
inline const QString INBOX_INSTRUCTION = QStringLiteral("جایزه‌ها را یکی‌یکی یا همه را با هم دریافت کنید.");
} // namespace progression_texts
