#pragma once

#include <QProxyStyle>

namespace vantorel {

// The program's style: the platform's own, except that the keyboard focus is drawn as
// a solid ring that stands out at least 4.5:1 from the window and text-box colours
// (the platform's faint dotted or tinted frame is easy to lose), and a list with the
// focus is ringed as a whole. As with the platform's frame, the ring shows only once
// the keyboard has moved the focus, so a mouse user sees the window unchanged.
class FocusFrameStyle : public QProxyStyle {
    Q_OBJECT
public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
};

// The ring's colour for a palette: its highlight colour, darkened (or, on a dark
// palette, lightened) until it contrasts at least 4.5:1 with both the window and the
// text-box background.
QColor focusRingColour(const QPalette& palette);

// The contrast ratio of two colours as the accessibility guidelines measure it, from
// 1 (the same) to 21 (black on white).
double contrastRatio(const QColor& a, const QColor& b);

}  // namespace vantorel
