#include "ui/common/picturebox.h"

#include <QPainter>

namespace vantorel {

PictureBox::PictureBox(const QString& resource, Fit fit, QWidget* parent)
    : QFrame(parent), m_renderer(resource), m_fit(fit)
{
    m_renderer.setAspectRatioMode(fit == Fit::KeepAspect ? Qt::KeepAspectRatio : Qt::IgnoreAspectRatio);
}

void PictureBox::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    if (!m_renderer.isValid())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF area = contentsRect();
    if (m_fit == Fit::Stretch) {
        m_renderer.render(&painter, area);
        return;
    }
    QSizeF size = m_renderer.viewBoxF().size();
    if (size.isEmpty())
        size = m_renderer.defaultSize();
    size.scale(area.size(), Qt::KeepAspectRatio);
    QRectF target(QPointF(), size);
    target.moveCenter(area.center());
    m_renderer.render(&painter, target);
}

}  // namespace vantorel
