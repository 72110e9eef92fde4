/*
 * Holds the texts of the cave's demo screen as inline constants, so the files that include it
 * share one copy of each.
 */
#pragma once

#include <QString>

// The cave's developer screen.
namespace BBackgroundTexts {

// The trailing space separates the prefix from the value appended to it, here and in MOTION.
inline const QString MODE = QStringLiteral("حالت: ");
inline const QString MODE_LOGIN = QStringLiteral("ورود");
inline const QString MODE_HOME = QStringLiteral("خانه");
inline const QString MOTION = QStringLiteral("حرکت: ");
inline const QString ON = QStringLiteral("روشن");
inline const QString OFF = QStringLiteral("خاموش");
// Status lines that repeat the name of the cave signal they report.
inline const QString DIVE_FINISHED = QStringLiteral("dive_finished");
inline const QString EMERGE_FINISHED = QStringLiteral("emerge_finished");
inline const QString POOL = QStringLiteral("pool");
inline const QString GROUND = QStringLiteral("ground");
// Followed by the tap's source point: " tap %d,%d".
inline const QString TAP = QStringLiteral(" tap %1,%2");

// Button captions; the screen exposes them as CONSTANT properties, so they must not change at run
// time.
inline const QString DIVE = QStringLiteral("شیرجه");
inline const QString EMERGE = QStringLiteral("بیرون آمدن");
inline const QString ROLL = QStringLiteral("تاس");
inline const QString BIG_ROLL = QStringLiteral("تاس بزرگ");
inline const QString SWEEP = QStringLiteral("جاروی شیب");

} // namespace BBackgroundTexts
