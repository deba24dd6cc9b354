#pragma once

#include <QFont>

namespace vantorel {

// "MS Sans Serif" at the given size in points (8.25 is the standard font); the
// substitutes that map it onto a font of this system are in report/fontsubstitutes.h.
QFont sansSerifFont(double points = 8.25);

}  // namespace vantorel
