#include "report/planpainter.h"

#include "core/plangeometry.h"
#include "files/coretext.h"

#include <QFontMetricsF>
#include <QLineF>
#include <QLocale>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace vantorel {

namespace {

const QColor kBoundaryColour(0, 0, 255);
const QColor kAreaColour(225, 233, 255);
const QColor kStructureColour(235, 235, 235);
const QColor kDimensionColour(64, 64, 64);

// Lengths in points of the device.
constexpr double kClearance = 2;        // between a label and any line
constexpr double kTick = 3;             // half the stroke across each end of a dimension line
constexpr double kShortestDimension = 12;  // a dimension line any shorter is not drawn
// The scale bar's length as a share of the plan's width: 15 to 40 mm on the printed page.
constexpr double kShortestScaleBar = 0.095;
constexpr double kLongestScaleBar = 0.245;
// The drawing shrinks in these steps, leaving room around it, until every label fits;
// a label away from its line goes inside the structure's walls only where shrinking a
// step does not make room for it outside them.
struct Attempt {
    double shrink;
    bool insideWalls;
};
constexpr Attempt kAttempts[] = {{1.0, false}, {0.85, false}, {1.0, true},  {0.85, true}, {0.7, false},
                                 {0.7, true},  {0.55, false}, {0.55, true}, {0.4, false}, {0.4, true}};

// Whether the segment passes through the rectangle or touches it.
bool crosses(const QLineF& segment, const QRectF& box)
{
    const QRectF bounds = QRectF(segment.p1(), segment.p2()).normalized();
    if (bounds.right() < box.left() || bounds.left() > box.right() || bounds.bottom() < box.top()
        || bounds.top() > box.bottom())
        return false;
    if (box.contains(segment.p1()) || box.contains(segment.p2()))
        return true;
    const QPointF corners[] = {box.topLeft(), box.topRight(), box.bottomRight(), box.bottomLeft()};
    for (int i = 0; i < 4; ++i) {
        if (segment.intersects(QLineF(corners[i], corners[(i + 1) % 4]), nullptr) == QLineF::BoundedIntersection)
            return true;
    }
    return false;
}

// Whether `a` runs along `b`, within `tolerance` of it for more than that length: a
// leader drawn so would read as part of the line.
bool runsAlong(const QLineF& a, const QLineF& b, double tolerance)
{
    const double length = b.length();
    if (length <= 0)
        return false;
    const QPointF unit = (b.p2() - b.p1()) / length;
    const auto across = [&](QPointF q) {
        const QPointF d = q - b.p1();
        return std::abs(d.x() * unit.y() - d.y() * unit.x());
    };
    if (across(a.p1()) > tolerance || across(a.p2()) > tolerance)
        return false;
    const double t1 = QPointF::dotProduct(a.p1() - b.p1(), unit);
    const double t2 = QPointF::dotProduct(a.p2() - b.p1(), unit);
    return std::min(std::max(t1, t2), length) - std::max(std::min(t1, t2), 0.0) > tolerance;
}

// The point of the rectangle's edge nearest to `from`, outside it.
QPointF nearestOnEdge(const QRectF& box, QPointF from)
{
    return {std::clamp(from.x(), box.left(), box.right()), std::clamp(from.y(), box.top(), box.bottom())};
}

double distanceToBox(const QRectF& box, QPointF from)
{
    return QLineF(from, nearestOnEdge(box, from)).length();
}

// The largest 1, 2 or 5 times a power of ten not above `most`.
double roundLength(double most)
{
    const double power = std::pow(10.0, std::floor(std::log10(most)));
    for (const double step : {5.0, 2.0, 1.0}) {
        if (step * power <= most)
            return step * power;
    }
    return power;
}

// Where everything goes: the plan's transform, and each dimension's label (or none, when
// its dimension is listed in the legend instead).
struct Layout {
    QTransform toDevice;  // metres to device units
    double scale = 0;     // device units per metre
    QRectF drawing;       // the plan's extent on the device
    struct Label {
        std::size_t dimension = 0;
        QRectF box;
        std::optional<QLineF> leader;  // from the dimension line to a label placed away from it
    };
    std::vector<Label> labels;
    std::vector<std::size_t> unplaced;  // dimensions that found no room
};

class PlanPainter {
public:
    PlanPainter(QPainter& painter, const PlanGeometry& plan, const QRectF& target, double textPoints)
        : p(painter), plan(plan), target(target)
    {
        const QPaintDevice* device = painter.device();
        point = device ? device->logicalDpiY() / 72.0 : 1.0;
        QFont font(QStringLiteral("Arial"));
        font.setPointSizeF(textPoints);
        p.setFont(font);
        metrics = std::make_unique<QFontMetricsF>(p.font(), device);
        line = metrics->lineSpacing();
    }

    void paint()
    {
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        // Sizes beyond any number leave nothing to draw to scale.
        const bool measurable = std::isfinite(plan.max.x - plan.min.x) && std::isfinite(plan.max.y - plan.min.y)
                                && plan.max.x - plan.min.x > 0 && plan.max.y - plan.min.y > 0;
        if (!plan.drawn || !measurable) {
            p.setPen(Qt::black);
            p.drawText(target.adjusted(line, line, -line, -line), Qt::AlignCenter | Qt::TextWordWrap,
                       plan.drawn ? QStringLiteral("No plan: the structure is too large to draw") : qs(plan.note));
            p.restore();
            return;
        }
        arrange();
        boundary();
        structure();
        dimensions();
        labels();
        scaleBar();
        legend();
        p.restore();
    }

private:
    // Labels that found no room, or whose dimension is too short to draw, are listed in
    // the legend; the legend's height then leaves less room, so the layout is tried again.
    void arrange()
    {
        for (std::size_t round = 0; round <= plan.dimensions.size(); ++round) {
            const double bottom = legendHeight() + 2 * line;
            room = target.adjusted(line / 2, line / 2, -line / 2, -line / 2 - bottom);
            footTop = room.bottom() + line / 2;
            std::optional<Layout> best;
            for (const Attempt& step : kAttempts) {
                Layout attempt = layOut(step);
                if (!best || attempt.unplaced.size() < best->unplaced.size())
                    best = std::move(attempt);
                if (best->unplaced.empty())
                    break;
            }
            layout = std::move(*best);
            if (layout.unplaced.empty())
                return;
            listed.insert(listed.end(), layout.unplaced.begin(), layout.unplaced.end());
        }
    }

    bool isListed(std::size_t dimension) const
    {
        return std::find(listed.begin(), listed.end(), dimension) != listed.end();
    }

    std::vector<std::string> legendEntries() const
    {
        std::vector<std::string> entries = plan.legend;
        if (!listed.empty()) {
            std::string text = "Not drawn at this scale: ";
            for (std::size_t i = 0; i < plan.dimensions.size(); ++i) {
                if (isListed(i))
                    text += (text.back() == ' ' ? "" : ", ") + plan.dimensions[i].label;
            }
            // Before the area, which closes the legend.
            entries.insert(entries.empty() ? entries.end() : entries.end() - 1, text);
        }
        return entries;
    }

    double legendWidth() const { return std::max(1.0, target.width() - 4 * line); }

    double legendHeight() const
    {
        double height = 0;
        for (const std::string& text : legendEntries())
            height += metrics->boundingRect(QRectF(0, 0, legendWidth(), 1e9), Qt::TextWordWrap, qs(text)).height();
        return height;
    }

    // The structure's longer side along the longer side of the room.
    bool turned() const
    {
        QRectF outline;
        for (const PlanSegment& s : plan.outline)
            outline |= QRectF(QPointF(s.from.x, s.from.y), QPointF(s.to.x, s.to.y)).normalized();
        double width = outline.width();
        double height = outline.height();
        if (width == height) {
            width = plan.max.x - plan.min.x;
            height = plan.max.y - plan.min.y;
        }
        return width != height && (width > height) != (room.width() > room.height());
    }

    Layout layOut(const Attempt& step) const
    {
        const double shrink = step.shrink;
        Layout out;
        const bool turn = turned();
        const double planWidth = turn ? plan.max.y - plan.min.y : plan.max.x - plan.min.x;
        const double planHeight = turn ? plan.max.x - plan.min.x : plan.max.y - plan.min.y;
        out.scale = std::max(0.0, std::min(room.width() / planWidth, room.height() / planHeight)) * shrink;
        const QPointF origin(room.left() + (room.width() - planWidth * out.scale) / 2,
                             room.top() + (room.height() - planHeight * out.scale) / 2);
        out.drawing = QRectF(origin, QSizeF(planWidth * out.scale, planHeight * out.scale));
        // Turned a quarter anticlockwise on the page: the plan's x runs up.
        QTransform t;
        t.translate(origin.x(), origin.y());
        t.scale(out.scale, out.scale);
        if (turn) {
            t.translate(0, plan.max.x - plan.min.x);
            t.rotate(-90);
        }
        t.translate(-plan.min.x, -plan.min.y);
        out.toDevice = t;

        std::vector<QLineF> lines = drawnLines(out);
        const QPainterPath walls = out.toDevice.map(wallsPath());
        std::vector<QRectF> taken;
        for (std::size_t i = 0; i < plan.dimensions.size(); ++i) {
            if (isListed(i))
                continue;
            const QLineF measured = dimensionLine(out, i);
            if (measured.length() < kShortestDimension * point) {
                out.unplaced.push_back(i);
                continue;
            }
            std::optional<Layout::Label> placed = beside(i, measured, lines, taken);
            if (!placed)
                placed = awayFrom(i, measured, lines, taken, step.insideWalls ? QPainterPath() : walls);
            if (!placed) {
                out.unplaced.push_back(i);
                continue;
            }
            taken.push_back(placed->box);
            if (placed->leader)
                lines.push_back(*placed->leader);
            out.labels.push_back(*placed);
        }
        return out;
    }

    QLineF dimensionLine(const Layout& l, std::size_t i) const
    {
        const PlanDimension& d = plan.dimensions[i];
        return l.toDevice.map(QLineF(d.from.x, d.from.y, d.to.x, d.to.y));
    }

    // The dimension line's strokes across its ends.
    std::vector<QLineF> ticks(const QLineF& measured) const
    {
        if (measured.length() <= 0)
            return {};
        const QLineF unit = measured.unitVector();
        const QPointF across = QPointF(-unit.dy(), unit.dx()) * (kTick * point);
        return {QLineF(measured.p1() - across, measured.p1() + across),
                QLineF(measured.p2() - across, measured.p2() + across)};
    }

    // Every line a label must keep clear of: the boundary, the walls, the roof lines and
    // the dimension lines that are drawn, with their end strokes.
    std::vector<QLineF> drawnLines(const Layout& l) const
    {
        std::vector<QLineF> lines;
        const auto addPath = [&lines](const QPainterPath& path) {
            for (const QPolygonF& polygon : path.toSubpathPolygons()) {
                for (qsizetype k = 1; k < polygon.size(); ++k)
                    lines.emplace_back(polygon[k - 1], polygon[k]);
            }
        };
        addPath(l.toDevice.map(boundaryPath()));
        addPath(l.toDevice.map(wallsPath()));
        for (const PlanSegment& s : plan.roofLines)
            lines.push_back(l.toDevice.map(QLineF(s.from.x, s.from.y, s.to.x, s.to.y)));
        for (std::size_t i = 0; i < plan.dimensions.size(); ++i) {
            if (isListed(i))
                continue;
            const QLineF measured = dimensionLine(l, i);
            lines.push_back(measured);
            for (const QLineF& tick : ticks(measured))
                lines.push_back(tick);
        }
        return lines;
    }

    QSizeF labelSize(std::size_t i) const
    {
        return {metrics->horizontalAdvance(qs(plan.dimensions[i].label)), metrics->ascent() + metrics->descent()};
    }

    bool isFree(const QRectF& box, const std::vector<QLineF>& lines, const std::vector<QRectF>& taken) const
    {
        if (!room.contains(box))
            return false;
        const QRectF clear = box.adjusted(-0.75 * kClearance * point, -0.75 * kClearance * point,
                                          0.75 * kClearance * point, 0.75 * kClearance * point);
        for (const QLineF& l : lines) {
            if (crosses(l, clear))
                return false;
        }
        for (const QRectF& other : taken) {
            if (other.adjusted(-kClearance * point, -kClearance * point, kClearance * point, kClearance * point)
                    .intersects(box))
                return false;
        }
        return true;
    }

    // Next to its dimension line: above or below one that runs across, to the side of
    // one that runs up or down, or beyond either end.
    std::optional<Layout::Label> beside(std::size_t i, const QLineF& measured, const std::vector<QLineF>& lines,
                                        const std::vector<QRectF>& taken) const
    {
        const QSizeF size = labelSize(i);
        const double gap = kClearance * point;
        const bool across = std::abs(measured.dx()) >= std::abs(measured.dy());
        std::vector<QRectF> candidates;
        std::vector<double> fractions = {plan.dimensions[i].labelAlong, 0.5, 0.35, 0.65, 0.2, 0.8, 0.1, 0.9};
        for (const double t : fractions) {
            const QPointF at = measured.pointAt(t);
            if (across) {
                candidates.emplace_back(QPointF(at.x() - size.width() / 2, at.y() - gap - size.height()), size);
                candidates.emplace_back(QPointF(at.x() - size.width() / 2, at.y() + gap), size);
            } else {
                candidates.emplace_back(QPointF(at.x() + gap, at.y() - size.height() / 2), size);
                candidates.emplace_back(QPointF(at.x() - gap - size.width(), at.y() - size.height() / 2), size);
            }
        }
        const QRectF ends = QRectF(measured.p1(), measured.p2()).normalized();
        if (across) {
            candidates.emplace_back(QPointF(ends.right() + gap + kTick * point, ends.center().y() - size.height() / 2),
                                    size);
            candidates.emplace_back(
                QPointF(ends.left() - gap - kTick * point - size.width(), ends.center().y() - size.height() / 2), size);
        } else {
            candidates.emplace_back(QPointF(ends.center().x() - size.width() / 2, ends.top() - gap - kTick * point
                                                                                    - size.height()),
                                    size);
            candidates.emplace_back(QPointF(ends.center().x() - size.width() / 2, ends.bottom() + gap + kTick * point),
                                    size);
        }
        for (const QRectF& box : candidates) {
            if (isFree(box, lines, taken))
                return Layout::Label{i, box, std::nullopt};
        }
        return std::nullopt;
    }

    // Away from its dimension line, where there is room nearest to it, inside the
    // drawing or outside but clear of `keepOut`; a leader joins it to the middle of the
    // line.
    std::optional<Layout::Label> awayFrom(std::size_t i, const QLineF& measured, const std::vector<QLineF>& lines,
                                          const std::vector<QRectF>& taken, const QPainterPath& keepOut) const
    {
        const QSizeF size = labelSize(i);
        const double gap = kClearance * point;
        const QPointF anchor = measured.pointAt(0.5);
        std::vector<QRectF> candidates;
        const double step = std::max(size.height() / 2, 1.0);
        for (double y = room.top(); y + size.height() <= room.bottom(); y += step) {
            for (double x = room.left(); x + size.width() <= room.right(); x += step)
                candidates.emplace_back(QPointF(x, y), size);
        }
        std::sort(candidates.begin(), candidates.end(), [&anchor](const QRectF& a, const QRectF& b) {
            return distanceToBox(a, anchor) < distanceToBox(b, anchor);
        });
        for (const QRectF& box : candidates) {
            if (!isFree(box, lines, taken) || keepOut.intersects(box))
                continue;
            // The leader runs from the middle of the line to a little short of the label,
            // across other lines but along none.
            QLineF leader(anchor, nearestOnEdge(box, anchor));
            if (leader.length() <= gap)
                continue;
            leader.setLength(leader.length() - gap);
            bool clear = true;
            for (const QRectF& other : taken)
                clear = clear && !crosses(leader, other.adjusted(-gap, -gap, gap, gap));
            for (const QLineF& drawn : lines)
                clear = clear && !runsAlong(leader, drawn, gap);
            if (clear)
                return Layout::Label{i, box, leader};
        }
        return std::nullopt;
    }

    QRectF circleBox(PlanPoint centre, double radius) const
    {
        return {centre.x - radius, centre.y - radius, 2 * radius, 2 * radius};
    }

    // In metres; the layout's transform puts it on the device.
    QPainterPath boundaryPath() const
    {
        QPainterPath path;
        const std::size_t pieces = std::max(plan.boundary.size(), plan.boundaryArcs.size());
        bool started = false;
        for (std::size_t i = 0; i < pieces; ++i) {
            if (i < plan.boundary.size()) {
                const PlanSegment& s = plan.boundary[i];
                if (!started)
                    path.moveTo(s.from.x, s.from.y);
                path.lineTo(s.to.x, s.to.y);
                started = true;
            }
            if (i < plan.boundaryArcs.size()) {
                const PlanArc& a = plan.boundaryArcs[i];
                if (!started) {
                    path.arcMoveTo(circleBox(a.centre, a.radius), a.startDegrees);
                    started = true;
                }
                path.arcTo(circleBox(a.centre, a.radius), a.startDegrees, a.spanDegrees);
            }
        }
        if (started)
            path.closeSubpath();
        for (const PlanCircle& c : plan.boundaryCircles)
            path.addEllipse(circleBox(c.centre, c.radius));
        return path;
    }

    QPainterPath wallsPath() const
    {
        QPainterPath walls;
        if (!plan.outline.empty()) {
            walls.moveTo(plan.outline.front().from.x, plan.outline.front().from.y);
            for (const PlanSegment& s : plan.outline)
                walls.lineTo(s.to.x, s.to.y);
            walls.closeSubpath();
        }
        for (const PlanCircle& c : plan.outlineCircles)
            walls.addEllipse(circleBox(c.centre, c.radius));
        return walls;
    }

    QPen pen(const QColor& colour, double points, Qt::PenStyle style = Qt::SolidLine) const
    {
        return QPen(colour, points * point, style, Qt::FlatCap, Qt::MiterJoin);
    }

    void boundary()
    {
        p.setPen(pen(kBoundaryColour, 1.2));
        p.setBrush(kAreaColour);
        p.drawPath(layout.toDevice.map(boundaryPath()));
    }

    void structure()
    {
        p.setPen(pen(Qt::black, 1.5));
        p.setBrush(kStructureColour);
        p.drawPath(layout.toDevice.map(wallsPath()));
        p.setBrush(Qt::NoBrush);
        p.setPen(pen(Qt::black, 0.75, Qt::DashLine));
        for (const PlanSegment& s : plan.roofLines)
            p.drawLine(layout.toDevice.map(QLineF(s.from.x, s.from.y, s.to.x, s.to.y)));
    }

    void dimensions()
    {
        p.setPen(pen(kDimensionColour, 0.6));
        for (std::size_t i = 0; i < plan.dimensions.size(); ++i) {
            if (isListed(i))
                continue;
            const QLineF measured = dimensionLine(layout, i);
            p.drawLine(measured);
            for (const QLineF& tick : ticks(measured))
                p.drawLine(tick);
        }
    }

    void labels()
    {
        p.setPen(pen(kDimensionColour, 0.5));
        for (const Layout::Label& label : layout.labels) {
            if (label.leader)
                p.drawLine(*label.leader);
        }
        p.setPen(Qt::black);
        for (const Layout::Label& label : layout.labels)
            p.drawText(QPointF(label.box.left(), label.box.top() + metrics->ascent()),
                       qs(plan.dimensions[label.dimension].label));
    }

    void scaleBar()
    {
        const double most = kLongestScaleBar * target.width() / layout.scale;
        const double metres = roundLength(most);
        const double length = metres * layout.scale;
        const double y = footTop + line / 2;
        const double x = target.left() + 2 * line;
        p.setPen(pen(Qt::black, 1));
        p.drawLine(QPointF(x, y), QPointF(x + length, y));
        for (const double tick : {0.0, 0.5, 1.0})
            p.drawLine(QPointF(x + tick * length, y - kTick * point), QPointF(x + tick * length, y + kTick * point));
        const QString text = QLocale().toString(metres) + QStringLiteral(" m");
        p.drawText(QPointF(x + length + 4 * point, y + (metrics->ascent() - metrics->descent()) / 2), text);
    }

    void legend()
    {
        double y = footTop + 1.5 * line;
        const double x = target.left() + 2 * line;
        p.setPen(Qt::black);
        for (const std::string& entry : legendEntries()) {
            const QString text = qs(entry);
            const QRectF box = metrics->boundingRect(QRectF(x, y, legendWidth(), 1e9), Qt::TextWordWrap, text);
            p.drawText(QRectF(x, y, legendWidth(), box.height()), Qt::TextWordWrap, text);
            y += box.height();
        }
    }

    QPainter& p;
    const PlanGeometry& plan;
    QRectF target;
    double point = 1;  // device units per point
    double line = 0;
    std::unique_ptr<QFontMetricsF> metrics;
    QRectF room;          // where the drawing and its labels go
    double footTop = 0;   // the scale bar and the legend below it
    std::vector<std::size_t> listed;  // dimensions given in the legend instead
    Layout layout;
};

}  // namespace

void paintPlan(QPainter& painter, const PlanGeometry& plan, const QRectF& target, double textPoints)
{
    PlanPainter(painter, plan, target, textPoints).paint();
}

}  // namespace vantorel
