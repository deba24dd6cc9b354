#pragma once

#include <QFont>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <initializer_list>
#include <utility>
#include <variant>

class QPaintDevice;
class QPainter;
class QSvgRenderer;

namespace vantorel {

// A column stop: moves to column n (1 is the left edge; one column is the average
// character width of the current font), or to column n of the next line when the
// position already stands past it.
struct Tab {
    int column;
};

// A text that may be too long for its line: it wraps at word boundaries (inside a
// word only when the word alone is too wide) so that no line passes the right edge
// or runs into a kept-out area, and each further line starts where the first one
// did. A CR LF inside also starts a further line there. With `maxLines` set, the text
// takes at most that many lines: the last one ends in "…" when more of it is left.
struct Wrapped {
    QString text;
    int maxLines = 0;  // 0: as many as it needs
};

// A print item: a text drawn unchanged (a CR LF inside ends the line), a number
// drawn as its number text, a column stop, or a wrapping text.
using PrintItem = std::variant<QString, float, Tab, Wrapped>;

enum class LineEnd { Ends, Continues };

// A page on which lines of text run downwards from a current position, in twips from
// the top-left corner of the printable area. Once a step fails, every later step does
// nothing, so a composition can simply run on and look at failed() at the end.
// A page may be drawn at a scale (below 1 to fit a smaller printable area): positions,
// sizes and fonts are then given as on a page that much larger, and the surface
// shrinks all of it alike.
class PageSurface {
public:
    explicit PageSurface(char decimalSeparator);
    virtual ~PageSurface() = default;
    PageSurface(const PageSurface&) = delete;
    PageSurface& operator=(const PageSurface&) = delete;

    void setFontName(const QString& name);
    void setFontSize(double points);
    void setFontBold(bool bold);
    const QFont& font() const { return m_font; }

    double currentY() const { return m_y; }
    void setCurrentX(double twips) { m_x = twips; }
    void setCurrentY(double twips) { m_y = twips; }

    // The print statement: draws the items from the current position, then ends the
    // line (x to 0, y one line height down) or leaves the position after the last item.
    void print(std::initializer_list<PrintItem> items, LineEnd end = LineEnd::Ends);
    // The whole picture scaled to the rectangle (twips).
    void paintPicture(QSvgRenderer& picture, const QRectF& twipsRect);
    // A drawing scaled to the rectangle (twips): `draw` paints with the painter into the
    // rectangle it is given, in the painter's device units.
    using Drawing = std::function<void(QPainter&, const QRectF&)>;
    void paintDrawing(const QRectF& twipsRect, const Drawing& draw);
    // Finishes the page; the next one starts at (0, 0).
    void newPage();
    // Ends the document; after newPage() it adds no empty page.
    void endDoc();
    bool failed() const { return m_failed; }

    // Measured in the current font on this surface's device, in twips. A column is
    // the font's average character width: the mean advance of the lowercase letters
    // and the space, weighted by how often each occurs in English text, taken from
    // the font's design widths so that it does not depend on the device.
    double lineHeight() const;
    double textWidth(const QString& text) const;
    double columnX(int column) const;

    // What the layout is measured on, and the separator of printed numbers: a surface
    // that only counts pages measures as this one does.
    const QPaintDevice& measuringDevice() const { return metricsDevice(); }
    char decimalSeparator() const { return m_decimalSeparator; }

    // The printable area, in twips at the page's scale: wrapped text ends at its width.
    double pageWidth() const { return printableSize().width() / m_scale; }
    double pageHeight() const { return printableSize().height() / m_scale; }
    // The printable area's true size in twips. By default that of the metrics device.
    virtual QSizeF printableSize() const;
    // The scale of what is drawn from now on (1 unless set): 0.5 draws everything at
    // half its size. Set before the first drawing of a page.
    void setPageScale(double scale) { m_scale = scale; }
    double pageScale() const { return m_scale; }
    // Areas of the current page (twips) that wrapped text keeps to the left of.
    // They stay until changed, across pages too.
    void setKeepOut(QList<QRectF> areas) { m_keepOut = std::move(areas); }

    // Text about to be drawn with its line reaching below `limit` first calls
    // `overflow`, which is expected to finish the page; the text then goes on at the
    // top of the next page in the same font and column.
    void setBodyLimit(double limit, std::function<void()> overflow);
    void clearBodyLimit();

protected:
    // The device whose font metrics lay out the page.
    virtual const QPaintDevice& metricsDevice() const = 0;
    // Each returns false on failure.
    virtual bool drawText(double x, double y, const QString& text) = 0;  // top-left, twips
    virtual bool drawPicture(QSvgRenderer& picture, const QRectF& twipsRect) = 0;
    virtual bool drawDrawing(const QRectF& twipsRect, const Drawing& draw) = 0;
    virtual bool finishPage() = 0;
    virtual bool finishDocument() = 0;

    double twipsPerPixel() const;

private:
    void printText(const QString& text);
    void printWrapped(const Wrapped& wrapped);
    int wrapSegment(const QString& segment, double startX, int maxLines, bool moreAfter);
    void drawSegment(const QString& segment);
    bool makeRoom();
    double rightEdge(double x, double top, double height) const;
    double averageCharWidth() const;
    void endLine();
    void check(bool ok);

    QFont m_font;
    QList<QRectF> m_keepOut;
    char m_decimalSeparator;
    double m_x = 0;
    double m_y = 0;
    bool m_failed = false;
    double m_limit = 0;
    double m_scale = 1;
    std::function<void()> m_overflow;
};

}  // namespace vantorel
