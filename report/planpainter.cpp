#include "report/planpainter.h"

#include "core/plangeometry.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <memory>

namespace vantorel {

namespace {

const QColor kBoundaryColour(0, 0, 255);
const QColor kAreaColour(225, 233, 255);
const QColor kStructureColour(235, 235, 235);
const QColor kDimensionColour(64, 64, 64);

QString qs(const std::string& text)
{
    return QString::fromStdString(text);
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
        const bool measurable = std::isfinite(plan.max.x - plan.min.x) && std::isfinite(plan.max.y - plan.min.y);
        if (!plan.drawn || !measurable) {
            p.setPen(Qt::black);
            p.drawText(target.adjusted(line, line, -line, -line), Qt::AlignCenter | Qt::TextWordWrap,
                       plan.drawn ? QStringLiteral("No plan: the structure is too large to draw") : qs(plan.note));
            p.restore();
            return;
        }
        layout();
        boundary();
        structure();
        dimensions();
        scaleBar();
        legend();
        p.restore();
    }

private:
    double legendHeight() const
    {
        double height = 0;
        for (const std::string& text : plan.legend)
            height += metrics->boundingRect(QRectF(0, 0, legendWidth(), 1e9), Qt::TextWordWrap, qs(text)).height();
        return height;
    }

    double legendWidth() const { return std::max(1.0, target.width() - 4 * line); }

    void layout()
    {
        const double margin = 1.5 * line;
        const double bottom = legendHeight() + 3 * line;
        drawing = target.adjusted(margin, margin, -margin, -margin - bottom);
        const double width = std::max(plan.max.x - plan.min.x, 1e-9);
        const double height = std::max(plan.max.y - plan.min.y, 1e-9);
        scale = std::max(0.0, std::min(drawing.width() / width, drawing.height() / height));
        origin = QPointF(drawing.left() + (drawing.width() - width * scale) / 2,
                         drawing.top() + (drawing.height() - height * scale) / 2);
        drawing = QRectF(origin, QSizeF(width * scale, height * scale));
    }

    QPointF at(PlanPoint q) const
    {
        return origin + QPointF((q.x - plan.min.x) * scale, (q.y - plan.min.y) * scale);
    }

    QRectF circleBox(PlanPoint centre, double radius) const
    {
        const QPointF c = at(centre);
        return QRectF(c.x() - radius * scale, c.y() - radius * scale, 2 * radius * scale, 2 * radius * scale);
    }

    QPen pen(const QColor& colour, double points, Qt::PenStyle style = Qt::SolidLine) const
    {
        QPen result(colour, points * point, style, Qt::FlatCap, Qt::MiterJoin);
        return result;
    }

    void boundary()
    {
        QPainterPath path;
        const std::size_t pieces = std::max(plan.boundary.size(), plan.boundaryArcs.size());
        bool started = false;
        for (std::size_t i = 0; i < pieces; ++i) {
            if (i < plan.boundary.size()) {
                const PlanSegment& s = plan.boundary[i];
                if (!started)
                    path.moveTo(at(s.from));
                path.lineTo(at(s.to));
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
        p.setPen(pen(kBoundaryColour, 1.2));
        p.setBrush(kAreaColour);
        p.drawPath(path);
    }

    void structure()
    {
        QPainterPath walls;
        if (!plan.outline.empty()) {
            walls.moveTo(at(plan.outline.front().from));
            for (const PlanSegment& s : plan.outline)
                walls.lineTo(at(s.to));
            walls.closeSubpath();
        }
        for (const PlanCircle& c : plan.outlineCircles)
            walls.addEllipse(circleBox(c.centre, c.radius));
        p.setPen(pen(Qt::black, 1.5));
        p.setBrush(kStructureColour);
        p.drawPath(walls);
        p.setBrush(Qt::NoBrush);
        p.setPen(pen(Qt::black, 0.75, Qt::DashLine));
        for (const PlanSegment& s : plan.roofLines)
            p.drawLine(at(s.from), at(s.to));
    }

    void dimensions()
    {
        for (const PlanDimension& d : plan.dimensions) {
            const QPointF a = at(d.from);
            const QPointF b = at(d.to);
            p.setPen(pen(kDimensionColour, 0.6));
            p.drawLine(a, b);
            const QLineF along(a, b);
            if (along.length() > 0) {
                // Short strokes across both ends mark what is measured.
                const QPointF across = QLineF(along.unitVector()).normalVector().translated(-a).p2() * (3 * point);
                p.drawLine(a - across, a + across);
                p.drawLine(b - across, b + across);
            }
            label(QLineF(a, b), d.labelAlong, qs(d.label));
        }
    }

    // Above a line that runs across; on a line that runs up or down, breaking it, so
    // that the label stays between the lines on either side.
    void label(const QLineF& dimension, double along, const QString& text)
    {
        const QPointF middle = dimension.pointAt(along);
        const double width = metrics->horizontalAdvance(text);
        const double height = metrics->height();
        const bool across = std::abs(dimension.dx()) >= std::abs(dimension.dy());
        const QRectF box = across ? QRectF(middle.x() - width / 2, middle.y() - height - 2 * point, width, height)
                                  : QRectF(middle.x() - width / 2, middle.y() - height / 2, width, height);
        p.fillRect(box.adjusted(-point, 0, point, 0), QColor(255, 255, 255, across ? 200 : 255));
        p.setPen(Qt::black);
        p.drawText(box, Qt::AlignCenter, text);
    }

    void scaleBar()
    {
        const double metres = roundLength((plan.max.x - plan.min.x) / 4);
        const double length = metres * scale;
        const double y = drawing.bottom() + 2 * line;
        const double x = target.left() + 2 * line;
        p.setPen(pen(Qt::black, 1));
        p.drawLine(QPointF(x, y), QPointF(x + length, y));
        for (const double tick : {0.0, 0.5, 1.0})
            p.drawLine(QPointF(x + tick * length, y - 3 * point), QPointF(x + tick * length, y + 3 * point));
        const QString text = QLocale().toString(metres) + QStringLiteral(" m");
        p.drawText(QPointF(x + length + 4 * point, y + metrics->ascent() / 2 - point), text);
    }

    void legend()
    {
        double y = drawing.bottom() + 3 * line;
        const double x = target.left() + 2 * line;
        for (const std::string& entry : plan.legend) {
            const QString text = qs(entry);
            const QRectF box = metrics->boundingRect(QRectF(x, y, legendWidth(), 1e9), Qt::TextWordWrap, text);
            p.setPen(Qt::black);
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
    QRectF drawing;
    QPointF origin;
    double scale = 0;  // device units per metre
};

}  // namespace

void paintPlan(QPainter& painter, const PlanGeometry& plan, const QRectF& target, double textPoints)
{
    PlanPainter(painter, plan, target, textPoints).paint();
}

}  // namespace vantorel
