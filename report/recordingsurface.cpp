/*
 * Records page-surface calls as steps instead of drawing them. Each call for text, a picture, a
 * drawing or a page end appends a Step tagged with the current page number, and the visible steps
 * also get the page's scale. A drawing is also replayed into a RecordingPaintDevice, and what it
 * painted is kept in m_drawings. Text steps take the font the base class holds at the time of the
 * call. finishPage advances the page counter, so steps before the first finishPage carry page 0.
 */
#include "report/recordingsurface.h"

#include <QPainter>
#include <QSvgRenderer>

namespace vantorel {

namespace {

constexpr int kDotsPerMetre = 47244;  // 1200 dpi

}  // namespace

RecordingSurface::RecordingSurface(char decimalSeparator)
    : PageSurface(decimalSeparator), m_device(1, 1, QImage::Format_RGB32)
{
    // The image's pixels are never drawn; only its resolution matters, because metricsDevice()
    // hands it to the base class for measuring fonts.
    m_device.setDotsPerMeterX(kDotsPerMetre);
    m_device.setDotsPerMeterY(kDotsPerMetre);
}

QList<RecordingSurface::Step> RecordingSurface::texts() const
{
    QList<Step> result;
    for (const Step& step : m_steps) {
        if (step.kind == Kind::Text)
            result.append(step);
    }
    return result;
}

const RecordingSurface::Step* RecordingSurface::find(const QString& text) const
{
    for (const Step& step : m_steps) {
        if (step.kind == Kind::Text && step.text == text)
            return &step;
    }
    return nullptr;
}

bool RecordingSurface::drawText(double x, double y, const QString& text)
{
    // Kind stays Text from the Step default, so it is not set here.
    Step step;
    step.page = m_page;
    step.text = text;
    step.x = x;
    step.y = y;
    step.fontName = font().family();
    step.fontSize = font().pointSizeF();
    step.bold = font().bold();
    step.scale = pageScale();
    m_steps.append(step);
    return true;
}

bool RecordingSurface::drawPicture(QSvgRenderer& picture, const QRectF& twipsRect)
{
    // A failure returns before anything is appended, so a picture that fails leaves no step.
    if (m_failPictures || !picture.isValid())
        return false;
    Step step;
    step.kind = Kind::Picture;
    step.page = m_page;
    step.rect = twipsRect;
    step.scale = pageScale();
    m_steps.append(step);
    return true;
}

bool RecordingSurface::drawDrawing(const QRectF& twipsRect, const Drawing& draw)
{
    // At 1440 dots per inch the device's units are twips.
    RecordingPaintDevice device(QSizeF(twipsRect.right(), twipsRect.bottom()), 1440);
    // draw paints at the rect's own page position in twips, so the device reaches from 0 to the
    // rect's far corner rather than having the rect's size.
    QPainter painter(&device);
    draw(painter, twipsRect);
    // The painter is ended before the items are copied out; the device is destroyed on return, so
    // only the copied list outlives this call.
    painter.end();
    Step step;
    step.kind = Kind::Drawing;
    step.page = m_page;
    step.rect = twipsRect;
    step.scale = pageScale();
    m_steps.append(step);
    m_drawings.append({m_page, twipsRect, device.items()});
    return true;
}

void RecordingSurface::append(Kind kind)
{
    Step step;
    step.kind = kind;
    step.page = m_page;
    m_steps.append(step);
}

bool RecordingSurface::finishPage()
{
    // m_page is not advanced on failure, so every later call fails too. With failAtPage(1), the
    // first call succeeds and moves m_page to 1, and the second call fails.
    if (m_page == m_failingPage)
        return false;
    append(Kind::NewPage);
    ++m_page;
    return true;
}

bool RecordingSurface::finishDocument()
{
    append(Kind::EndDoc);
    return true;
}

}  // namespace vantorel
