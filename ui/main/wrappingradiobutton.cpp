/*
 * Draws a radio button as its style's indicator with word-wrapped text to its right, and reports
 * the height that text needs. The paint and measure paths share textRect, so the painted text and
 * the measured height wrap at the same width.
 */
#include "ui/main/wrappingradiobutton.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace vantorel {

namespace {
constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap;
}

QRect WrappingRadioButton::textRect() const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    const QRect indicator = style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, this);
    const int spacing = style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, &option, this);
    // The text starts one pixel past the indicator's right edge plus the style's label spacing.
    // For example, an indicator ending at x=12 with spacing 4 puts the text at x=17.
    return rect().adjusted(indicator.right() + 1 + spacing, 0, 0, 0);
}

int WrappingRadioButton::heightForText() const
{
    const QRect area = textRect();
    // The tall box leaves only the width to limit wrapping; two pixels are added to the measured
    // height.
    return fontMetrics().boundingRect(QRect(0, 0, area.width(), 10000), kTextFlags, text()).height() + 2;
}

void WrappingRadioButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);

    QStyleOptionButton indicator = option;
    indicator.rect = style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, this);
    painter.drawPrimitive(QStyle::PE_IndicatorRadioButton, indicator);

    const QRect area = textRect();
    painter.drawItemText(area, kTextFlags, palette(), isEnabled(), text(), QPalette::WindowText);

    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        // The focus frame hugs the wrapped text, padded 3 pixels sideways and 1 vertically, and is
        // clipped to the button.
        focus.rect = fontMetrics().boundingRect(area, kTextFlags, text()).adjusted(-3, -1, 3, 1) & rect();
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

bool WrappingRadioButton::hitButton(const QPoint& pos) const
{
    return rect().contains(pos);
}

}  // namespace vantorel
