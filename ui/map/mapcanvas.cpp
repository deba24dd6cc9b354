#include "ui/map/mapcanvas.h"

#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>

namespace vantorel {

namespace {

// Rows decoded at a time where the raster goes through the painter.
constexpr int kStripRows = 128;

bool isOpaqueRgb32(QImage::Format format)
{
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32
           || format == QImage::Format_ARGB32_Premultiplied;
}

}  // namespace

MapCanvas::MapCanvas(QWidget* parent)
    : QFrame(parent)
{
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, MapRaster::backColour());
    setPalette(palette);
    // The canvas paints every pixel it shows, yet is not marked opaque: Qt would then
    // move it by scrolling the window's pixels, a copy of the whole viewport on every
    // step, and paint it again all the same whenever the window is repainted. Left
    // transparent, a move only marks it for painting, which decoding the raster does
    // faster than the copy; the viewport beneath paints nothing under it.
}

MapCanvas::~MapCanvas() = default;

void MapCanvas::setPicture(const QString& picturePath, QSize naturalSize, MapRaster::Source source,
                           bool holdBackground)
{
    m_raster = std::make_unique<MapRaster>(picturePath, naturalSize, devicePixelRatioF(), source, holdBackground);
    const int border = frameWidth();
    resize(naturalSize.width() + 2 * border, naturalSize.height() + 2 * border);
    update();
}

void MapCanvas::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRect exposed = event->rect() & contentsRect();
    if (!exposed.isEmpty()) {
        if (!m_raster)
            painter.fillRect(exposed, MapRaster::backColour());
        else if (!paintIntoBackingStore(painter, exposed))
            paintThroughPainter(painter, exposed);
    }
    drawFrame(&painter);
}

std::optional<BackingStoreTarget> backingStoreTarget(QPainter& painter)
{
    QPaintEngine* engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || !engine->paintDevice()
        || engine->paintDevice()->devType() != QInternal::Image)
        return std::nullopt;
    auto* image = static_cast<QImage*>(engine->paintDevice());
    if (!isOpaqueRgb32(image->format()) || !image->isDetached())
        return std::nullopt;
    const QTransform transform = painter.deviceTransform();
    if (transform.type() > QTransform::TxScale || transform.m11() != transform.m22() || transform.m11() <= 0)
        return std::nullopt;
    const QPointF originF = transform.map(QPointF(0, 0));
    const QPoint origin = originF.toPoint();
    if (QPointF(origin) != originF)
        return std::nullopt;
    // The system clip is what Qt lets this widget paint: its visible part, in
    // device pixels. Without one nothing guards the rest of the image.
    QRegion allowed = engine->systemClip();
    if (allowed.isEmpty())
        return std::nullopt;
    allowed &= image->rect();
    return BackingStoreTarget{image, origin, transform.m11(), allowed};
}

QRegion BackingStoreTarget::toDevice(const QRegion& logical) const
{
    QRegion device;
    for (const QRect& rect : logical) {
        const QRectF mapped(QPointF(rect.topLeft()) * ratio, QSizeF(rect.size()) * ratio);
        device += mapped.toAlignedRect().translated(origin);
    }
    return device & allowed;
}

void fillOpaque(QPainter& painter, const QRegion& region, const QBrush& brush)
{
    const auto target = brush.style() == Qt::SolidPattern && brush.color().alpha() == 255
                            ? backingStoreTarget(painter)
                            : std::nullopt;
    if (!target) {
        for (const QRect& rect : region)
            painter.fillRect(rect, brush);
        return;
    }
    // The painter would hand tall fills in a clipped window to a pool of threads,
    // whose waking up costs more than the filling.
    const quint32 colour = brush.color().rgb();
    for (const QRect& rect : target->toDevice(region)) {
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            auto* line = reinterpret_cast<quint32*>(target->image->scanLine(y));
            MapRaster::fillPixels(line + rect.left(), rect.width(), colour);
        }
    }
}

// The common case: the painter draws into the window's backing store, an image in
// memory at the raster's own pixel ratio. Decoding the rows straight into it writes
// each pixel once, where a copy through the painter would write it twice.
bool MapCanvas::paintIntoBackingStore(QPainter& painter, const QRect& exposed)
{
    const auto target = backingStoreTarget(painter);
    if (!target || target->ratio != m_raster->ratio())
        return false;
    const qreal ratio = target->ratio;
    const QPointF insideF = QPointF(contentsRect().topLeft()) * ratio;
    const QPoint inside = insideF.toPoint();
    if (QPointF(inside) != insideF)
        return false;
    const QPoint origin = target->origin + inside;
    const QRegion region = target->toDevice(exposed) & QRect(origin, m_raster->size());
    // Rows are written from two threads: the image's memory is taken once, here.
    uchar* const bits = target->image->bits();
    const qsizetype bytesPerLine = target->image->bytesPerLine();
    for (const QRect& rect : region) {
        m_raster->prepareRows(rect.top() - origin.y(), rect.bottom() - origin.y());
        const RowSplitter::Rows rows = [&](int first, int last) {
            for (int y = first; y <= last; ++y) {
                auto* line = reinterpret_cast<quint32*>(bits + y * bytesPerLine);
                m_raster->decode(y - origin.y(), rect.left() - origin.x(), rect.width(), line + rect.left());
            }
        };
        m_rowSplitter.run(rect.top(), rect.bottom(), qsizetype(rect.width()) * rect.height(), rows);
    }
    return true;
}

// Any other device (a grab into a pixmap, a printer, another ratio): decode a strip
// at a time and let the painter copy or scale it.
void MapCanvas::paintThroughPainter(QPainter& painter, const QRect& exposed)
{
    const qreal ratio = m_raster->ratio();
    const QPoint inside = contentsRect().topLeft();
    const QRectF wanted(QPointF(exposed.topLeft() - inside) * ratio, QSizeF(exposed.size()) * ratio);
    const QRect source = wanted.toAlignedRect() & QRect(QPoint(0, 0), m_raster->size());
    painter.save();
    painter.setClipRect(exposed);
    if (source != wanted.toAlignedRect())
        painter.fillRect(exposed, MapRaster::backColour());
    if (!source.isEmpty()) {
        QImage strip(source.width(), std::min(kStripRows, source.height()), QImage::Format_RGB32);
        strip.setDevicePixelRatio(ratio);
        for (int top = source.top(); top <= source.bottom(); top += kStripRows) {
            const int rows = std::min(kStripRows, source.bottom() + 1 - top);
            m_raster->prepareRows(top, top + rows - 1);
            for (int y = 0; y < rows; ++y)
                m_raster->decode(top + y, source.left(), source.width(), reinterpret_cast<quint32*>(strip.scanLine(y)));
            const QPointF at = QPointF(inside) + QPointF(source.left(), top) / ratio;
            painter.drawImage(at, strip, QRect(0, 0, source.width(), rows));
        }
    }
    painter.restore();
}

}  // namespace vantorel
