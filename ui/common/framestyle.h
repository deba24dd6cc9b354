#pragma once

#include <QProxyStyle>

namespace vantorel {

// Draws a frame's caption on the frame's top line, as a classic frame does, so that
// contents placed just below the caption stay clear of the line.
class FrameStyle : public QProxyStyle {
    Q_OBJECT
public:
    using QProxyStyle::QProxyStyle;

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                         const QWidget* widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override;
};

}  // namespace vantorel
