#include "ui/common/focusframestyle.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyleOption>

#include <algorithm>
#include <cmath>

namespace vantorel {

namespace {

double channelLuminance(double value)
{
    return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& colour)
{
    return 0.2126 * channelLuminance(colour.redF()) + 0.7152 * channelLuminance(colour.greenF())
        + 0.0722 * channelLuminance(colour.blueF());
}

constexpr double kRingContrast = 4.5;
constexpr int kRingWidth = 2;

void drawRing(QPainter* painter, const QRect& rect, const QPalette& palette, int width)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(Qt::NoPen);
    painter->setBrush(focusRingColour(palette));
    // Four bars rather than a wide pen, so that the ring stays inside the rectangle
    // at every device pixel ratio.
    const QRect r = rect.normalized();
    width = std::min({width, r.width() / 2, r.height() / 2});
    if (width > 0) {
        painter->drawRect(QRect(r.left(), r.top(), r.width(), width));
        painter->drawRect(QRect(r.left(), r.bottom() - width + 1, r.width(), width));
        painter->drawRect(QRect(r.left(), r.top() + width, width, r.height() - 2 * width));
        painter->drawRect(QRect(r.right() - width + 1, r.top() + width, width, r.height() - 2 * width));
    }
    painter->restore();
}

}  // namespace

double contrastRatio(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor focusRingColour(const QPalette& palette)
{
    const QColor window = palette.color(QPalette::Active, QPalette::Window);
    const QColor base = palette.color(QPalette::Active, QPalette::Base);
    const bool darkPalette = luminance(window) < 0.18;
    QColor colour = palette.color(QPalette::Active, QPalette::Highlight);
    for (int step = 0; step < 40; ++step) {
        if (contrastRatio(colour, window) >= kRingContrast && contrastRatio(colour, base) >= kRingContrast)
            return colour;
        colour = darkPalette ? colour.lighter(115) : colour.darker(115);
    }
    // A palette whose window and text boxes are far apart in lightness: the text colour
    // stands out from both.
    return palette.color(QPalette::Active, QPalette::WindowText);
}

void FocusFrameStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                    const QWidget* widget) const
{
    if (element == PE_FrameFocusRect) {
        // A list's current entry asks for its frame whichever way the focus came; the
        // window says whether the keyboard moved it.
        const bool byKeyboard = (option->state & State_Item)
            ? widget && widget->window()->testAttribute(Qt::WA_KeyboardFocusChange)
            : bool(option->state & State_KeyboardFocusChange);
        if (byKeyboard) {
            // A pixel outside the platform's frame, which hugs its text; a list entry's
            // frame is the entry itself.
            const QRect ring = (option->state & State_Item) ? option->rect : option->rect.adjusted(-1, -1, 1, 1);
            drawRing(painter, ring, option->palette, kRingWidth);
            return;
        }
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void FocusFrameStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                  const QWidget* widget) const
{
    // The platform style draws a tab's focus frame itself, past this style; the tab is
    // drawn without it and ringed here, inside the tab's edges.
    if (element == CE_TabBarTabLabel && (option->state & State_HasFocus)
        && (option->state & State_KeyboardFocusChange)) {
        if (const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option)) {
            QStyleOptionTab unfocused = *tab;
            unfocused.state &= ~State_HasFocus;
            QProxyStyle::drawControl(element, &unfocused, painter, widget);
            const int inset = 1 + proxy()->pixelMetric(PM_DefaultFrameWidth, option, widget);
            drawRing(painter, tab->rect.adjusted(inset + 1, inset, -inset - 1, -inset), option->palette, kRingWidth);
            return;
        }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
    // A list's own frame carries the ring; its entries are ringed only once one is current.
    if (element == CE_ShapedFrame && qobject_cast<const QAbstractItemView*>(widget)
        && (option->state & State_HasFocus) && (option->state & State_KeyboardFocusChange)) {
        const int width = std::max(1, proxy()->pixelMetric(PM_DefaultFrameWidth, option, widget));
        drawRing(painter, option->rect, option->palette, std::min(width, kRingWidth));
    }
}

}  // namespace vantorel
