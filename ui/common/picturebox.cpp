/*
 * Shows an SVG resource inside a frame and registers an accessible factory that reports PictureBox
 * widgets as graphics. The constructor loads the renderer, sets its aspect mode from the fit, and
 * uses the picture's first title as both accessible name and description. paintEvent draws the
 * frame, then the picture into the contents rectangle, either stretched or scaled and centred.
 */
#include "ui/common/picturebox.h"

#include "ui/common/accessibleparts.h"

#include <QAccessibleWidget>
#include <QFile>
#include <QPainter>
#include <QXmlStreamReader>

namespace vantorel {

namespace {

// A plain frame is a "border" to assistive tools; a picture box is a graphic.
QAccessibleInterface* pictureAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String(PictureBox::staticMetaObject.className()) && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Graphic);
    return nullptr;
}

}  // namespace

PictureBox::PictureBox(const QString& resource, Fit fit, QWidget* parent)
    : QFrame(parent), m_renderer(resource), m_fit(fit)
{
    installAccessibleFactoryOnce<pictureAccessible>();
    // Keeps the renderer's own mode in step with the fit paintEvent applies to the target
    // rectangle.
    m_renderer.setAspectRatioMode(fit == Fit::KeepAspect ? Qt::KeepAspectRatio : Qt::IgnoreAspectRatio);
    const QString title = pictureTitle(resource);
    setAccessibleName(title);
    setAccessibleDescription(title);
}

QString pictureTitle(const QString& resource)
{
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        // The first title element anywhere in the file is taken, and text of elements nested
        // inside it is included.
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("title"))
            return xml.readElementText(QXmlStreamReader::IncludeChildElements).simplified();
    }
    return {};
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
    // Without a view box, the default size sets the proportions. A 100 by 50 view box in a 300 by
    // 300 area scales to 300 by 150, centred with 75 pixels above and below.
    QSizeF size = m_renderer.viewBoxF().size();
    if (size.isEmpty())
        size = m_renderer.defaultSize();
    size.scale(area.size(), Qt::KeepAspectRatio);
    QRectF target(QPointF(), size);
    target.moveCenter(area.center());
    m_renderer.render(&painter, target);
}

}  // namespace vantorel
