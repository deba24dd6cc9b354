#pragma once

#include "report/pagesurface.h"
#include "report/recordingpaintdevice.h"

#include <QImage>
#include <QList>

namespace vantorel {

// A page surface that draws nothing and records every step, for tests. Fonts are
// measured on a 1200 dpi image, so columns and line heights are those of real fonts.
class RecordingSurface final : public PageSurface {
public:
    enum class Kind { Text, Picture, Drawing, NewPage, EndDoc };

    struct Step {
        Kind kind = Kind::Text;
        int page = 0;     // 0 for the first page
        QString text;     // Text
        double x = 0;     // Text: top-left, twips
        double y = 0;
        QString fontName;
        double fontSize = 0;
        bool bold = false;
        QRectF rect;      // Picture, Drawing: twips
        double scale = 1; // the page's scale: x, y, sizes and the rect are drawn this much smaller

        bool operator==(const Step&) const = default;
    };

    explicit RecordingSurface(char decimalSeparator = '.');

    const QList<Step>& steps() const { return m_steps; }
    QList<Step> texts() const;
    // The first text step with exactly this text, or nullptr.
    const Step* find(const QString& text) const;

    // What each drawing painted, in twips.
    struct RecordedDrawing {
        int page = 0;
        QRectF rect;
        QList<RecordingPaintDevice::Item> items;
    };
    const QList<RecordedDrawing>& drawings() const { return m_drawings; }

    // Makes the n-th call (0 first) of finishPage() fail.
    void failAtPage(int n) { m_failingPage = n; }
    // Makes every picture fail to draw, as one that cannot be read does.
    void failPictures() { m_failPictures = true; }

    // The printable area of an A4 page with Qt's default margins, unless set.
    QSizeF printableSize() const override { return m_printable; }
    void setPrintableSize(QSizeF twips) { m_printable = twips; }
    void setPageWidth(double twips) { m_printable.setWidth(twips); }

protected:
    const QPaintDevice& metricsDevice() const override { return m_device; }
    bool drawText(double x, double y, const QString& text) override;
    bool drawPicture(QSvgRenderer& picture, const QRectF& twipsRect) override;
    bool drawDrawing(const QRectF& twipsRect, const Drawing& draw) override;
    bool finishPage() override;
    bool finishDocument() override;

private:
    void append(Kind kind);

    QImage m_device;
    QList<Step> m_steps;
    QList<RecordedDrawing> m_drawings;
    int m_page = 0;
    int m_failingPage = -1;
    bool m_failPictures = false;
    QSizeF m_printable{11500, 16438};
};

}  // namespace vantorel
