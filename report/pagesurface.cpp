#include "report/pagesurface.h"

#include "core/numbertext.h"

#include <QFontMetricsF>
#include <QPaintDevice>

#include <utility>

namespace vantorel {

PageSurface::PageSurface(char decimalSeparator)
    : m_decimalSeparator(decimalSeparator)
{
}

void PageSurface::setFontName(const QString& name)
{
    m_font.setFamily(name);
}

void PageSurface::setFontSize(double points)
{
    m_font.setPointSizeF(points);
}

void PageSurface::setFontBold(bool bold)
{
    m_font.setBold(bold);
}

double PageSurface::twipsPerPixel() const
{
    return 1440.0 / metricsDevice().logicalDpiY();
}

double PageSurface::lineHeight() const
{
    return QFontMetricsF(m_font, &metricsDevice()).lineSpacing() * twipsPerPixel();
}

double PageSurface::textWidth(const QString& text) const
{
    return QFontMetricsF(m_font, &metricsDevice()).horizontalAdvance(text) * 1440.0
           / metricsDevice().logicalDpiX();
}

double PageSurface::columnX(int column) const
{
    return (column - 1) * QFontMetricsF(m_font, &metricsDevice()).averageCharWidth() * 1440.0
           / metricsDevice().logicalDpiX();
}

void PageSurface::print(std::initializer_list<PrintItem> items, LineEnd end)
{
    if (m_failed)
        return;
    for (const PrintItem& item : items) {
        if (const auto* text = std::get_if<QString>(&item)) {
            printText(*text);
        } else if (const auto* number = std::get_if<float>(&item)) {
            printText(QString::fromStdString(numberText(*number, m_decimalSeparator)));
        } else {
            const double stop = columnX(std::get<Tab>(item).column);
            if (m_x > stop)
                endLine();
            m_x = stop;
        }
        if (m_failed)
            return;
    }
    if (end == LineEnd::Ends)
        endLine();
}

void PageSurface::printText(const QString& text)
{
    const QString lineBreak = QStringLiteral("\r\n");
    qsizetype start = 0;
    for (qsizetype at = text.indexOf(lineBreak); at >= 0; at = text.indexOf(lineBreak, start)) {
        drawSegment(text.mid(start, at - start));
        endLine();
        start = at + lineBreak.size();
    }
    drawSegment(text.mid(start));
}

void PageSurface::drawSegment(const QString& segment)
{
    // Other control characters (a lone carriage return) have no glyph to draw.
    QString visible = segment;
    visible.removeIf([](QChar c) { return c.category() == QChar::Other_Control; });
    if (visible.isEmpty() || m_failed)
        return;
    if (m_overflow && m_y + lineHeight() > m_limit) {
        const QFont font = m_font;
        const double x = m_x;
        // The handler prints the footer; it must not trigger itself.
        const auto overflow = std::exchange(m_overflow, nullptr);
        overflow();
        m_overflow = overflow;
        m_font = font;
        m_x = x;
        if (m_failed)
            return;
    }
    check(drawText(m_x, m_y, visible));
    m_x += textWidth(visible);
}

void PageSurface::endLine()
{
    m_x = 0;
    m_y += lineHeight();
}

void PageSurface::paintPicture(QSvgRenderer& picture, const QRectF& twipsRect)
{
    if (!m_failed)
        check(drawPicture(picture, twipsRect));
}

void PageSurface::paintDrawing(const QRectF& twipsRect, const Drawing& draw)
{
    if (!m_failed)
        check(drawDrawing(twipsRect, draw));
}

void PageSurface::newPage()
{
    if (m_failed)
        return;
    check(finishPage());
    m_x = 0;
    m_y = 0;
}

void PageSurface::endDoc()
{
    if (!m_failed)
        check(finishDocument());
}

void PageSurface::setBodyLimit(double limit, std::function<void()> overflow)
{
    m_limit = limit;
    m_overflow = std::move(overflow);
}

void PageSurface::clearBodyLimit()
{
    m_overflow = nullptr;
}

void PageSurface::check(bool ok)
{
    if (!ok)
        m_failed = true;
}

}  // namespace vantorel
