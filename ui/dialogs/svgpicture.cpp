/*
 * Draws a vector picture from a resource stretched over the widget's whole rectangle, ignoring its
 * aspect ratio.
 */
#include "ui/dialogs/svgpicture.h"

#include <QPainter>

namespace vantorel {

SvgPicture::SvgPicture(const QString& resource, QWidget* parent)
    : QWidget(parent), m_renderer(resource)
{
    m_renderer.setAspectRatioMode(Qt::IgnoreAspectRatio);
}

void SvgPicture::paintEvent(QPaintEvent*)
{
    // A resource that failed to load draws nothing.
    if (!m_renderer.isValid())
        return;
    QPainter painter(this);
    m_renderer.render(&painter, QRectF(rect()));
}

}  // namespace vantorel
