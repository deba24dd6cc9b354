#pragma once

#include "report/pagesurface.h"

#include <QPainter>

class QPagedPaintDevice;

namespace vantorel {

// The page surface on a printer, or on a PDF writer. The document begins with the first
// thing drawn; a finished page is only followed by a new one when more is drawn, so
// ending the document right after a page adds no empty page. A printer's document left
// unfinished by a failure is aborted.
class PrinterSurface final : public PageSurface {
public:
    PrinterSurface(QPagedPaintDevice& printer, char decimalSeparator);
    ~PrinterSurface() override;

    // Which step failed, once the surface has: the document could not be begun, a
    // page could not be drawn or added, or the document could not be ended (handed
    // over to the print system or the file).
    enum class Failure { None, Start, Draw, Finish };
    Failure failure() const { return m_failure; }

protected:
    const QPaintDevice& metricsDevice() const override;
    bool drawText(double x, double y, const QString& text) override;
    bool drawPicture(QSvgRenderer& picture, const QRectF& twipsRect) override;
    bool drawDrawing(const QRectF& twipsRect, const Drawing& draw) override;
    bool finishPage() override;
    bool finishDocument() override;

private:
    bool ready();
    QPointF toDevice(double x, double y) const;

    QPagedPaintDevice& m_printer;
    QPainter m_painter;
    bool m_pageFinished = false;
    bool m_ended = false;
    Failure m_failure = Failure::None;
};

}  // namespace vantorel
