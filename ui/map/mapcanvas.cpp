#include "ui/map/mapcanvas.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

namespace vantorel {

namespace {

// Rows decoded before each copy: few enough that they are still in the processor's
// cache when the painter reads them back.
constexpr int kStripRows = 64;

}  // namespace

MapCanvas::MapCanvas(QWidget* parent)
    : QFrame(parent)
{
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, MapRaster::backColour());
    setPalette(palette);
    // The canvas paints every pixel it shows, yet is not marked opaque: Qt would then
    // move it by scrolling the window's pixels, a copy of the whole view for each bar
    // that moves (two on a diagonal drag step), where a repaint of the view costs about
    // one such copy however many moves it follows. The viewport's inside beneath paints
    // nothing under it.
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
    for (const QRect& rect : event->region()) {
        const QRect exposed = rect & contentsRect();
        if (exposed.isEmpty())
            continue;
        if (m_raster)
            drawPicture(painter, exposed);
        else
            painter.fillRect(exposed, MapRaster::backColour());
    }
    drawFrame(&painter);
}

// The raster's rows, a strip at a time, copied by the painter: where the painter's
// device has the raster's pixel ratio (the window, a grab) an opaque 32-bit image
// goes across unscaled; anything else (a printer) scales it.
void MapCanvas::drawPicture(QPainter& painter, const QRect& exposed)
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
        const int stripRows = std::min(kStripRows, source.height());
        if (m_strip.width() < source.width() || m_strip.height() < stripRows || m_strip.devicePixelRatio() != ratio) {
            m_strip = QImage(std::max(m_strip.width(), source.width()), std::max(m_strip.height(), stripRows),
                             QImage::Format_RGB32);
            m_strip.setDevicePixelRatio(ratio);
        }
        for (int top = source.top(); top <= source.bottom(); top += stripRows) {
            const int rows = std::min(stripRows, source.bottom() + 1 - top);
            m_raster->prepareRows(top, top + rows - 1);
            for (int y = 0; y < rows; ++y)
                m_raster->decode(top + y, source.left(), source.width(), reinterpret_cast<quint32*>(m_strip.scanLine(y)));
            const QPointF at = QPointF(inside) + QPointF(source.left(), top) / ratio;
            painter.drawImage(at, m_strip, QRect(0, 0, source.width(), rows));
        }
    }
    painter.restore();
}

}  // namespace vantorel
