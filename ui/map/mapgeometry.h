#pragma once

// The map window's layout and scroll arithmetic, in the window's own units (twips
// for the window, millimetres inside the viewport), free of any toolkit so that it
// can be checked number by number.

namespace vantorel {

// The viewport and the canvas measure in millimetres of 56.7 twips each (not
// 1440 / 25.4); the scroll arithmetic converts with the same figure, so the
// canvas's edges meet the viewport's exactly at both ends of a bar.
inline constexpr double kTwipsPerMillimetre = 56.7;

inline constexpr int kMapScrollMax = 10000;

struct TwipsBox {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};

struct MapLayout {
    TwipsBox picture1;
    TwipsBox vScroll1;
    TwipsBox hScroll1;
    double okLeft = 0;
    double okTop = 0;
    double titleLeft = 0;
    double titleTop = 0;
};

// The resize layout for a client area of W x H twips. The viewport keeps its
// place (120, 120) and the bars their thickness (260). A client area too small
// for the viewport (a minimized window) gives a viewport of zero size, never a
// negative one.
MapLayout mapLayout(double clientWidth, double clientHeight);

// Nearest integer, halves to even (2.5 -> 2, 3.5 -> 4).
int roundHalfEven(double value);

// The bars' steps after the resize: a fifth and a twentieth of Max.
int largeStepFor(int max);
int smallStepFor(int max);

// The window's scroll variables.
struct CanvasScroll {
    double Xstep = 0;  // millimetres of canvas movement per unit of HScroll1
    double Ystep = 0;  // millimetres of canvas movement per unit of VScroll1
    double Xdist = 0;  // the canvas's left edge in the viewport, millimetres
    double Ydist = 0;  // the canvas's top edge in the viewport, millimetres
};

// Where the canvas goes for the bars' values. Sizes are outer sizes, borders
// included: the canvas's in millimetres, the viewport's in twips. The offsets are
// not clamped: a viewport larger than the canvas gives a negative step, which
// pushes the canvas right (down) as the bar moves away from 0. Max is never 0.
CanvasScroll scrollCanvas(double canvasWidthMm, double canvasHeightMm,
                          double viewportWidthTwips, double viewportHeightTwips,
                          int hValue, int hMax, int vValue, int vMax);

// Bar units for a turn of the wheel of `eighths` eighths of a degree (120 a notch):
// `lines` single steps a notch, at most a page either way. A turn away from the user
// (positive) moves the bar towards 0, bringing the top (left) of the map into view.
double wheelUnits(double eighths, int lines, int singleStep, int pageStep);

// The change of a bar's value that moves the canvas by `twips` along its axis (right
// or down when positive), for a step of `stepMm` millimetres a unit. Where the step is
// 0 (the viewport exactly as large as the canvas) no value moves the canvas: 0.
double unitsToMoveCanvas(double twips, double stepMm);

}  // namespace vantorel
