#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace vantorel {

// Layout is given in twips (1/1440 inch); at 96 dpi 15 twips make one pixel.
// Scales with the primary screen's logical DPI.
double pixelsPerTwip();
int twips(double value);
QRect twipsRect(double left, double top, double width, double height);
QSize twipsSize(double width, double height);
double pixelsToTwips(double pixels);

}  // namespace vantorel
