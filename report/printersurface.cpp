/*
 * Draws report pages on a printer or PDF device, turning the layout's twips into device units.
 * Each draw goes through ready(), which begins the painter on first use, starts a new page only
 * after the previous one was finished, and applies the page scale. finishDocument ends the
 * painter; the destructor aborts a printer's unended job.
 */
#include "report/printersurface.h"

#include <QFontMetricsF>
#include <QPrinter>
#include <QSvgRenderer>
#include <QTransform>

namespace vantorel {

PrinterSurface::PrinterSurface(QPagedPaintDevice& printer, char decimalSeparator)
    : PageSurface(decimalSeparator), m_printer(printer)
{
}

PrinterSurface::~PrinterSurface()
{
    if (m_painter.isActive()) {
        if (auto* printer = dynamic_cast<QPrinter*>(&m_printer); printer && !m_ended)
            printer->abort();
        m_painter.end();
    }
}

const QPaintDevice& PrinterSurface::metricsDevice() const
{
    return m_printer;
}

bool PrinterSurface::ready()
{
    if (!m_painter.isActive()) {
        // Once ended, the document is never begun again, so a later draw fails as Start.
        if (m_ended || !m_painter.begin(&m_printer)) {
            m_failure = Failure::Start;
            return false;
        }
        m_pageFinished = false;
    }
    if (m_pageFinished) {
        if (!m_printer.newPage()) {
            m_failure = Failure::Draw;
            return false;
        }
        m_pageFinished = false;
    }
    // A page drawn smaller than laid out, to fit its printable area.
    m_painter.setWorldTransform(QTransform::fromScale(pageScale(), pageScale()));
    return true;
}

QPointF PrinterSurface::toDevice(double x, double y) const
{
    // Layout coordinates are twips, 1440 per inch: at 600 dpi, x = 1440 becomes 600 device units.
    return {x * m_printer.logicalDpiX() / 1440.0, y * m_printer.logicalDpiY() / 1440.0};
}

bool PrinterSurface::drawText(double x, double y, const QString& text)
{
    if (!ready())
        return false;
    // The font is bound to the printer so its points follow the device's resolution; y is the
    // line's top, so the ascent moves it to the baseline.
    m_painter.setFont(QFont(font(), &m_printer));
    const QFontMetricsF metrics(font(), &m_printer);
    m_painter.drawText(toDevice(x, y) + QPointF(0, metrics.ascent()), text);
    return true;
}

bool PrinterSurface::drawPicture(QSvgRenderer& picture, const QRectF& twipsRect)
{
    if (!ready())
        return false;
    if (!picture.isValid()) {
        m_failure = Failure::Draw;
        return false;
    }
    picture.setAspectRatioMode(Qt::IgnoreAspectRatio);
    picture.render(&m_painter, QRectF(toDevice(twipsRect.left(), twipsRect.top()),
                                      toDevice(twipsRect.right(), twipsRect.bottom())));
    return true;
}

bool PrinterSurface::drawDrawing(const QRectF& twipsRect, const Drawing& draw)
{
    if (!ready())
        return false;
    // Saved and restored so the pen, brush and transform the drawing sets don't carry into later
    // drawing.
    m_painter.save();
    draw(m_painter, QRectF(toDevice(twipsRect.left(), twipsRect.top()),
                           toDevice(twipsRect.right(), twipsRect.bottom())));
    m_painter.restore();
    return true;
}

bool PrinterSurface::finishPage()
{
    // A page that nothing was drawn on still counts as a page of the document.
    if (!ready())
        return false;
    m_pageFinished = true;
    return true;
}

bool PrinterSurface::finishDocument()
{
    // Set first, so the destructor never aborts a document whose end failed.
    m_ended = true;
    if (!m_painter.isActive() || m_painter.end())
        return true;
    m_failure = Failure::Finish;
    return false;
}

}  // namespace vantorel
