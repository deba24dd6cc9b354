#include "report/pagesurface.h"

#include "core/numbertext.h"

#include <QFontMetricsF>
#include <QHash>
#include <QMutex>
#include <QPaintDevice>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

namespace vantorel {

namespace {

// How often the letters a to z and the space occur in English text, per thousand
// characters: the classic weights of a font's average character width.
constexpr std::array<int, 27> kLetterWeights = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3, 6, 35,
                                                20, 56, 56, 17, 4, 49, 56, 71, 31, 10, 18, 3,
                                                18, 2, 166};
constexpr int kWeightSum = 1000;

// The weighted mean advance of the font's letters and space, in ems, from its design
// widths. Newer fonts' own average (OS/2 xAvgCharWidth) takes in every glyph and is
// far wider, though the letters have the same widths.
double averageWidthInEms(const QFont& font, const QPaintDevice& device)
{
    const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyz ");
    QRawFont raw = QRawFont::fromFont(font);
    if (raw.isValid() && raw.unitsPerEm() > 0) {
        raw.setPixelSize(raw.unitsPerEm());
        const QList<quint32> glyphs = raw.glyphIndexesForString(letters);
        const QList<QPointF> advances =
            raw.advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics);
        if (advances.size() == qsizetype(kLetterWeights.size())) {
            double sum = 0;
            for (std::size_t i = 0; i < kLetterWeights.size(); ++i)
                sum += kLetterWeights[i] * advances[qsizetype(i)].x();
            return sum / kWeightSum / raw.unitsPerEm();
        }
    }
    // No outline behind the font: the same mean from the device's widths.
    const QFontMetricsF metrics(font, &device);
    double sum = 0;
    for (std::size_t i = 0; i < kLetterWeights.size(); ++i)
        sum += kLetterWeights[i] * metrics.horizontalAdvance(letters[qsizetype(i)]);
    const double pixelsPerEm = font.pointSizeF() * device.logicalDpiX() / 72.0;
    return pixelsPerEm > 0 ? sum / kWeightSum / pixelsPerEm : 0;
}

QString withoutControls(const QString& text)
{
    // Control characters (a lone carriage return) have no glyph to draw.
    QString visible = text;
    visible.removeIf([](QChar c) { return c.category() == QChar::Other_Control; });
    return visible;
}

QString withoutTrailingSpaces(QString text)
{
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return text;
}

}  // namespace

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

double PageSurface::averageCharWidth() const
{
    const QString face = QStringLiteral("%1|%2|%3")
                             .arg(m_font.family())
                             .arg(int(m_font.weight()))
                             .arg(int(m_font.style()));
    // Kept for the life of the process: a face's design widths never change, and
    // every page of every report asks again.
    static QMutex mutex;
    static QHash<QString, double> widths;
    double ems = 0;
    {
        const QMutexLocker lock(&mutex);
        auto found = widths.constFind(face);
        if (found == widths.constEnd())
            found = widths.insert(face, averageWidthInEms(m_font, metricsDevice()));
        ems = *found;
    }
    constexpr double twipsPerPoint = 20;
    return ems * m_font.pointSizeF() * twipsPerPoint;
}

double PageSurface::columnX(int column) const
{
    return (column - 1) * averageCharWidth();
}

QSizeF PageSurface::printableSize() const
{
    const QPaintDevice& device = metricsDevice();
    return {device.width() * 1440.0 / device.logicalDpiX(), device.height() * 1440.0 / device.logicalDpiY()};
}

void PageSurface::print(std::initializer_list<PrintItem> items, LineEnd end)
{
    if (m_failed)
        return;
    for (const PrintItem& item : items) {
        if (const auto* text = std::get_if<QString>(&item)) {
            printText(*text);
        } else if (const auto* wrapped = std::get_if<Wrapped>(&item)) {
            printWrapped(*wrapped);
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

void PageSurface::printWrapped(const Wrapped& wrapped)
{
    const double startX = m_x;
    const QString lineBreak = QStringLiteral("\r\n");
    QString text = wrapped.text;
    bool truncated = false;
    if (wrapped.maxLines > 0) {
        // No line holds more than this many characters at any scale a page is drawn
        // at: what lies beyond cannot be printed, and laying it out would cost time
        // in proportion to the whole text.
        constexpr qsizetype kMostPerLine = 4096;
        const qsizetype most = qsizetype(wrapped.maxLines) * kMostPerLine;
        if (text.size() > most) {
            qsizetype cut = most;
            if (text.at(cut - 1).isHighSurrogate())
                --cut;
            text.truncate(cut);
            truncated = true;
        }
    }
    int linesLeft = wrapped.maxLines > 0 ? wrapped.maxLines : std::numeric_limits<int>::max();
    qsizetype start = 0;
    for (;;) {
        const qsizetype at = text.indexOf(lineBreak, start);
        const QString segment = text.mid(start, at < 0 ? -1 : at - start);
        // Whether anything follows this segment, so that its last line may be elided.
        const bool moreAfter = at >= 0 ? at + lineBreak.size() < text.size() : truncated;
        linesLeft -= wrapSegment(segment, startX, linesLeft, moreAfter);
        if (at < 0 || linesLeft <= 0 || m_failed)
            break;
        endLine();
        m_x = startX;
        start = at + lineBreak.size();
    }
}

int PageSurface::wrapSegment(const QString& segment, double startX, int maxLines, bool moreAfter)
{
    const QString ellipsis = QStringLiteral("\u2026");
    const QString visible = withoutControls(segment);
    if (visible.isEmpty()) {
        if (maxLines == 1 && moreAfter)
            drawSegment(ellipsis);
        return 1;
    }
    if (m_failed || !makeRoom())
        return 1;
    const bool fits = textWidth(visible) <= rightEdge(m_x, m_y, lineHeight()) - m_x;
    if (fits && !(maxLines == 1 && moreAfter)) {
        check(drawText(m_x, m_y, visible));
        m_x += textWidth(visible);
        return 1;
    }
    // Qt's own line breaking: at word boundaries, inside a word only when it is
    // wider than the line. Each line's width is known only once its place is, as a
    // line may move to the next page or pass the kept-out areas.
    const QPaintDevice& device = metricsDevice();
    const double twipsPerPixelX = 1440.0 / device.logicalDpiX();
    QTextLayout layout(visible, m_font, &device);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int lines = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        if (lines > 0) {
            endLine();
            m_x = startX;
        }
        ++lines;
        if (!makeRoom())
            break;
        const double room = rightEdge(m_x, m_y, lineHeight()) - m_x;
        const bool last = lines == maxLines;
        line.setLineWidth(std::max(room, 0.0) / twipsPerPixelX);
        const auto leftOver = [&] { return line.textStart() + line.textLength() < visible.size() || moreAfter; };
        // The last line the text may take makes room for the ellipsis when something
        // is left over.
        const bool cut = last && leftOver();
        if (cut)
            line.setLineWidth(std::max(room - textWidth(ellipsis), 0.0) / twipsPerPixelX);
        QString piece = visible.mid(line.textStart(), line.textLength());
        if (cut)
            piece = withoutTrailingSpaces(piece) + ellipsis;
        check(drawText(m_x, m_y, piece));
        if (m_failed)
            break;
        m_x += textWidth(piece);
        if (last)
            break;
    }
    layout.endLayout();
    return lines;
}

double PageSurface::rightEdge(double x, double top, double height) const
{
    double edge = pageWidth();
    for (const QRectF& area : m_keepOut) {
        if (area.right() > x && top < area.bottom() && top + height > area.top())
            edge = std::min(edge, area.left());
    }
    return edge;
}

void PageSurface::drawSegment(const QString& segment)
{
    const QString visible = withoutControls(segment);
    if (visible.isEmpty() || m_failed || !makeRoom())
        return;
    check(drawText(m_x, m_y, visible));
    m_x += textWidth(visible);
}

bool PageSurface::makeRoom()
{
    if (m_overflow && m_y + lineHeight() > m_limit) {
        const QFont font = m_font;
        const double x = m_x;
        // The handler prints the footer; it must not trigger itself.
        const auto overflow = std::exchange(m_overflow, nullptr);
        overflow();
        m_overflow = overflow;
        m_font = font;
        m_x = x;
    }
    return !m_failed;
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
