#pragma once

#include <QJsonObject>
#include <QSize>
#include <QString>
#include <QStringList>

// What a look's sheet description must hold to be cut and played: the grid, the foot
// inside a frame, clips inside the grid with sound timings, the mask the sheet's size.
// The looks catalogue checks every sheet it loads (a patch pack may replace one); the art
// generator checks what it writes, asking for every clip the program plays.
namespace SheetCheck {

// The clips the actor plays (the rest poses, hops, flights, strike, cheer, gestures).
inline const QStringList PLAYED_CLIPS{
    QStringLiteral("idle"),   QStringLiteral("sit"),      QStringLiteral("doze"),     QStringLiteral("hop_side"),
    QStringLiteral("hop_back"), QStringLiteral("hop_front"), QStringLiteral("hit"),    QStringLiteral("strike"),
    QStringLiteral("cheer"),  QStringLiteral("wave"),     QStringLiteral("laugh"),    QStringLiteral("fist"),
    QStringLiteral("tongue"), QStringLiteral("finger"),   QStringLiteral("scared")};

// Larger descriptions are not read.
constexpr qint64 MAX_JSON_BYTES = 1 << 20;
constexpr int MAX_GRID = 64;

// The description parsed from its bytes; an empty object and the reason when it is not a
// JSON object.
QJsonObject parse(const QByteArray &bytes, QString *error);

// Every problem found, in reading order; empty when the sheet can be played. `mask` is
// the mask image's size (an invalid size when there is none).
QStringList problems(const QJsonObject &meta, QSize sheet, QSize mask, const QStringList &required);

} // namespace SheetCheck
