/*
 * Records what is drawn on it instead of rendering it. Its engine turns each draw call into an
 * Item holding the kind, the geometry mapped through the current transform, and the pen's width
 * and style, appended in call order to the list the device returns. updateState keeps the latest
 * transform and pen, so each item reflects the state when it was drawn. metric reports the given
 * size and dots per inch, so a painter lays out as it would on that page.
 */
#include "report/recordingpaintdevice.h"

#include <QPaintEngine>
#include <QPen>
#include <QPolygonF>
#include <QTransform>

#include <cmath>

namespace vantorel {

class RecordingPaintDevice::Engine final : public QPaintEngine {
public:
    // Claiming all features makes QPainter pass transforms, pens and paths through to these
    // overrides instead of emulating them itself.
    Engine() : QPaintEngine(AllFeatures) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return User; }

    // Only the transform and the pen are kept, since items record nothing else of the painter's
    // state.
    void updateState(const QPaintEngineState& state) override
    {
        if (state.state() & DirtyTransform)
            m_transform = state.transform();
        if (state.state() & DirtyPen)
            m_pen = state.pen();
    }

    void drawLines(const QLineF* lines, int count) override
    {
        for (int i = 0; i < count; ++i) {
            Item item = started(Kind::Line);
            item.line = m_transform.map(lines[i]);
            m_items.append(item);
        }
    }

    // Integer lines go through the floating-point overload one at a time, so both kinds yield the
    // same items.
    void drawLines(const QLine* lines, int count) override
    {
        for (int i = 0; i < count; ++i) {
            const QLineF line(lines[i]);
            drawLines(&line, 1);
        }
    }

    void drawEllipse(const QRectF& rect) override
    {
        Item item = started(Kind::Ellipse);
        item.rect = m_transform.mapRect(rect);
        m_items.append(item);
    }

    void drawRects(const QRectF* rects, int count) override
    {
        for (int i = 0; i < count; ++i) {
            Item item = started(Kind::Rect);
            item.rect = m_transform.mapRect(rects[i]);
            m_items.append(item);
        }
    }

    // A path's rect is the bounding box of the mapped path, so its extent can be checked like a
    // rectangle's.
    void drawPath(const QPainterPath& path) override
    {
        Item item = started(Kind::Path);
        item.path = m_transform.map(path);
        item.rect = item.path.boundingRect();
        m_items.append(item);
    }

    // Only the mapped bounding rectangle is kept; the points themselves are not stored.
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode) override
    {
        Item item = started(Kind::Polygon);
        QPolygonF polygon;
        for (int i = 0; i < count; ++i)
            polygon << m_transform.map(points[i]);
        item.rect = polygon.boundingRect();
        m_items.append(item);
    }

    void drawTextItem(const QPointF& at, const QTextItem& text) override
    {
        Item item = started(Kind::Text);
        item.text = text.text();
        item.at = m_transform.map(at);
        item.font = text.font();
        m_items.append(item);
    }

    // A pixmap is recorded as a Rect of its target area; its content is not kept.
    void drawPixmap(const QRectF& rect, const QPixmap&, const QRectF&) override
    {
        Item item = started(Kind::Rect);
        item.rect = m_transform.mapRect(rect);
        m_items.append(item);
    }

    QList<Item> m_items;

private:
    Item started(Kind kind) const
    {
        Item item;
        item.kind = kind;
        // The square root of the determinant is the transform's mean scale: under scale(2, 2) the
        // determinant is 4, so a 0.5 pen records as 1.0.
        item.penWidth = m_pen.widthF() * std::sqrt(std::abs(m_transform.determinant()));
        item.penStyle = m_pen.style();
        return item;
    }

    QTransform m_transform;
    QPen m_pen;
};

RecordingPaintDevice::RecordingPaintDevice(QSizeF size, int dotsPerInch)
    : m_size(size), m_dpi(dotsPerInch), m_engine(std::make_unique<Engine>())
{
}

RecordingPaintDevice::~RecordingPaintDevice() = default;

QPaintEngine* RecordingPaintDevice::paintEngine() const
{
    return m_engine.get();
}

const QList<RecordingPaintDevice::Item>& RecordingPaintDevice::items() const
{
    return m_engine->m_items;
}

QList<RecordingPaintDevice::Item> RecordingPaintDevice::items(Kind kind) const
{
    QList<Item> result;
    for (const Item& item : m_engine->m_items) {
        if (item.kind == kind)
            result.append(item);
    }
    return result;
}

int RecordingPaintDevice::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    // Sizes round up; at 96 dpi a width of 800 gives 800 × 25.4 / 96 = 211.67, reported as 212 mm.
    case PdmWidth: return int(std::ceil(m_size.width()));
    case PdmHeight: return int(std::ceil(m_size.height()));
    case PdmWidthMM: return int(std::ceil(m_size.width() * 25.4 / m_dpi));
    case PdmHeightMM: return int(std::ceil(m_size.height() * 25.4 / m_dpi));
    case PdmNumColors: return INT_MAX;
    case PdmDepth: return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY: return m_dpi;
    case PdmDevicePixelRatio: return 1;
    case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
    default: return 0;
    }
}

}  // namespace vantorel
