#pragma once

#include <QFont>

namespace vantorel {

// Maps the Windows fonts the layout was drawn with onto metric-compatible ones:
// Arial and Times New Roman onto Liberation, "MS Sans Serif" onto a close sans.
void installFontSubstitutes();

// "MS Sans Serif" at the given size in points (8.25 is the standard font).
QFont sansSerifFont(double points = 8.25);

}  // namespace vantorel
