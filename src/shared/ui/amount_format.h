#pragma once

#include <QString>
#include <QtGlobal>

// The decimal digits of |value| grouped in threes from the right with ",", a leading "-"
// for a negative value; ASCII digits. Safe for the most negative 64-bit value.
QString group_digits(qint64 value);
