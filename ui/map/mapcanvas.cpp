#include "ui/map/mapcanvas.h"

#include <QPaintEvent>
#include <QPainter>
#include <QSvgRenderer>

namespace vantorel {

namespace {

const QColor kBackColour(192, 255, 255);  // pale cyan: the sea

}  // namespace

MapCanvas::MapCanvas(QWidget* parent)
    : QFrame(parent)
{
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kBackColour);
    setPalette(palette);
    setAutoFillBackground(true);
    // The retained image covers the whole inside and the frame the rest.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void MapCanvas::setPicture(QSvgRenderer& renderer, QSize naturalSize)
{
    const qreal ratio = devicePixelRatioF();
    m_image = QImage(naturalSize * ratio, QImage::Format_RGB32);
    m_image.setDevicePixelRatio(ratio);
    // The back colour goes into the image itself, so that copying it needs no
    // blending: the map leaves the sea unpainted and the colour shows there.
    m_image.fill(kBackColour);
    if (renderer.isValid()) {
        QPainter painter(&m_image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(naturalSize)));
    }
    // Kept at three bytes a pixel: the map is opaque, and at a high pixel ratio the
    // image is by far the program's largest allocation. Drawn at four, where the
    // painter is fastest, and converted in place.
    m_image.convertTo(QImage::Format_RGB888);
    const int border = frameWidth();
    resize(naturalSize.width() + 2 * border, naturalSize.height() + 2 * border);
    update();
}

void MapCanvas::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRect inside = contentsRect();
    const QRect exposed = event->rect() & inside;
    if (!exposed.isEmpty()) {
        const qreal ratio = m_image.isNull() ? 1.0 : m_image.devicePixelRatio();
        const QRect source((exposed.topLeft() - inside.topLeft()) * ratio, exposed.size() * ratio);
        const QRect available = QRect(QPoint(0, 0), m_image.size()) & source;
        if (available != source)
            painter.fillRect(exposed, kBackColour);
        painter.drawImage(exposed, m_image, source);
    }
    drawFrame(&painter);
}

}  // namespace vantorel
