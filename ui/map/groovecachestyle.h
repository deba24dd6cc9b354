#pragma once

#include <QProxyStyle>

namespace vantorel {

// The application's style, except that a scroll bar's groove is drawn once for each
// look (size, pixel ratio, palette, state) and kept in Qt's pixmap cache. A tall
// groove is one long gradient, which the painter shares out among threads in bands,
// and waking them cost more than anything else a scroll step paints; the thumb and
// the arrows are drawn afresh every time, as the style draws them.
class GrooveCacheStyle : public QProxyStyle {
    Q_OBJECT
public:
    using QProxyStyle::QProxyStyle;

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
};

}  // namespace vantorel
