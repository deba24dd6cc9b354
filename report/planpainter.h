#pragma once

#include <QRectF>

class QPainter;

namespace vantorel {

struct PlanGeometry;

// Paints the plan to scale into `target` (the painter's device units): the collection
// area, the structure with its roof lines, the key dimensions, a scale bar and the
// legend; for a shape without a plan, its note. The structure lies with its longer side
// along the longer side of the target. No label crosses a line or another label: each
// stands beside its dimension line, or away from it with a leader, and a dimension too
// short to draw, or whose label finds no room, is listed in the legend instead. Line
// widths and text sizes are in points of the device, so the screen and the page look
// alike, sharp at any scale.
void paintPlan(QPainter& painter, const PlanGeometry& plan, const QRectF& target, double textPoints = 8);

}  // namespace vantorel
