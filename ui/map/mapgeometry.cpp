/*
 * Toolkit-free arithmetic for the map window: the resize layout in twips, half-even rounding of
 * bar steps, the canvas offset for bar values, and wheel turns and drag distances as bar units.
 */
#include "ui/map/mapgeometry.h"

#include <algorithm>
#include <cmath>

namespace vantorel {

namespace {

constexpr double kViewportLeft = 120;
constexpr double kViewportTop = 120;
constexpr double kBarThickness = 260;

}  // namespace

MapLayout mapLayout(double clientWidth, double clientHeight)
{
    MapLayout layout;
    TwipsBox& view = layout.picture1;
    view.left = kViewportLeft;
    view.top = kViewportTop;
    // A 12000 x 9000 client area gives a viewport of 11540 x 7980 twips.
    view.width = std::max(0.0, clientWidth - view.left - 340);
    view.height = std::max(0.0, clientHeight - view.top - 900);

    layout.vScroll1 = {view.left + view.width, view.top, kBarThickness, view.height};
    layout.hScroll1 = {view.left, view.top + view.height, view.width, kBarThickness};

    layout.okLeft = clientWidth - 1220;
    layout.okTop = clientHeight - 500;
    layout.titleLeft = view.left + 200;
    layout.titleTop = clientHeight - 500;
    return layout;
}

int roundHalfEven(double value)
{
    const double nearest = std::round(value);  // halves away from zero
    // Exact halves go to the nearest even value: 2.5 / 2 rounds to 1, giving 2; -3.5 / 2 rounds to
    // -2, giving -4.
    if (std::abs(value - std::trunc(value)) == 0.5)
        return static_cast<int>(2.0 * std::round(value / 2.0));
    return static_cast<int>(nearest);
}

int largeStepFor(int max)
{
    // For a Max of 10000 the large step is 2000 and the small one 500.
    return roundHalfEven(max / 5.0);
}

int smallStepFor(int max)
{
    return roundHalfEven(max / 20.0);
}

CanvasScroll scrollCanvas(double canvasWidthMm, double canvasHeightMm,
                          double viewportWidthTwips, double viewportHeightTwips,
                          int hValue, int hMax, int vValue, int vMax)
{
    CanvasScroll s;
    // A 600 mm canvas in a 28350-twip (500 mm) viewport with hMax 10000 gives 0.01 mm a unit, and
    // hValue 5000 puts its left edge at -50 mm.
    s.Xstep = (canvasWidthMm - viewportWidthTwips / kTwipsPerMillimetre) / hMax;
    s.Ystep = (canvasHeightMm - viewportHeightTwips / kTwipsPerMillimetre) / vMax;
    s.Xdist = -(hValue * s.Xstep);
    s.Ydist = -(vValue * s.Ystep);
    return s;
}

double wheelUnits(double eighths, int lines, int singleStep, int pageStep)
{
    // One notch away from the user with 3 lines and a single step of 500 gives -1500, inside a
    // page of 2000.
    const double units = -(eighths / 120.0) * lines * singleStep;
    const double page = std::abs(double(pageStep));
    return std::clamp(units, -page, page);
}

double unitsToMoveCanvas(double twips, double stepMm)
{
    if (stepMm == 0)
        return 0;
    return -twips / (stepMm * kTwipsPerMillimetre);
}

}  // namespace vantorel
