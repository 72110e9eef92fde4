#pragma once

#include <QString>

namespace throws {

// Draws throws first..first+count-1 of a library as a contact sheet, one row each: the
// whole table with both paths, then the dice seen from above every tenth of a second.
int draw_strip(int argc, char **argv, const QString &library, const QString &png, int first, int count);

} // namespace throws
