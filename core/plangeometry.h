#pragma once

#include "core/assessment.h"

#include <string>
#include <vector>

namespace vantorel {

// Plan coordinates are metres, x to the right and y downwards as on a page.
struct PlanPoint {
    double x = 0;
    double y = 0;
};

struct PlanSegment {
    PlanPoint from;
    PlanPoint to;
};

// Part of a circle. Angles in degrees: 0 points along +x, 90 up the page (towards -y),
// so the point at angle t is (centre.x + r cos t, centre.y - r sin t); a positive span
// runs anticlockwise on the page.
struct PlanArc {
    PlanPoint centre;
    double radius = 0;
    double startDegrees = 0;
    double spanDegrees = 0;
};

struct PlanCircle {
    PlanPoint centre;
    double radius = 0;
};

// A key dimension: a measured line and its label ("L = 20 m").
struct PlanDimension {
    PlanPoint from;
    PlanPoint to;
    std::string label;
    double labelAlong = 0.5;  // where the label would best stand, 0 at `from` to 1 at `to`
};

// A to-scale plan of the structure and the boundary of its collection area.
struct PlanGeometry {
    bool drawn = false;  // false: the shape has no plan; `note` says why
    std::string note;
    std::vector<PlanSegment> outline;  // the structure's walls
    std::vector<PlanCircle> outlineCircles;
    std::vector<PlanSegment> roofLines;  // ridge and hips
    // The boundary, piece after piece anticlockwise on the page; segments and arcs
    // alternate starting with a segment where both exist.
    std::vector<PlanSegment> boundary;
    std::vector<PlanArc> boundaryArcs;
    std::vector<PlanCircle> boundaryCircles;
    std::vector<PlanDimension> dimensions;
    std::vector<std::string> legend;
    PlanPoint min;  // what is drawn lies within min..max
    PlanPoint max;
};

// The plan of the assessment's structure as the last calculation measured it (a hipped
// roof typed wider than long is drawn with L and W exchanged, as it was worked out).
PlanGeometry BuildPlan(const Assessment& a, char decimalSeparator = '.');

}  // namespace vantorel
