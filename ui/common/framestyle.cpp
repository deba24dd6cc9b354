/*
 * Restyles a titled frame so that its caption sits on the top line and the line breaks off around
 * it. subControlRect shifts the caption right and lowers the frame's top edge to the caption's
 * middle. drawComplexControl asks for those same two rectangles, clips the caption's area away,
 * draws a rounded outline and then the caption text. Frames without a caption, checkable frames
 * and every other control are drawn by the wrapped style.
 */
#include "ui/common/framestyle.h"

#include <QPainter>
#include <QRegion>
#include <QStyleOptionGroupBox>

namespace vantorel {

QRect FrameStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                                 const QWidget* widget) const
{
    QRect rect = QProxyStyle::subControlRect(control, option, sub, widget);
    // The caption stands a little in from the corner, as the line runs on both sides.
    if (control == CC_GroupBox && sub == SC_GroupBoxLabel && !rect.isEmpty())
        rect.translate(QProxyStyle::pixelMetric(PM_LayoutLeftMargin, option, widget) / 2 + 2, 0);
    // The top line runs through the caption's middle, for example a caption from y 0 to 13 puts
    // the top at 6. The base caption rectangle is good enough here, since the shift above is only
    // horizontal.
    if (control == CC_GroupBox && sub == SC_GroupBoxFrame) {
        const QRect label = QProxyStyle::subControlRect(control, option, SC_GroupBoxLabel, widget);
        if (!label.isEmpty())
            rect.setTop(label.center().y());
    }
    return rect;
}

void FrameStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                    const QWidget* widget) const
{
    const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
    // Only a titled frame without a check box is drawn here, so a checkable frame keeps the base
    // style's box.
    if (control != CC_GroupBox || !box || box->text.isEmpty() || (box->subControls & SC_GroupBoxCheckBox)) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    const QRect frame = subControlRect(control, option, SC_GroupBoxFrame, widget);
    const QRect label = subControlRect(control, option, SC_GroupBoxLabel, widget);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // The line breaks off where the caption stands.
    painter->setClipRegion(QRegion(frame.adjusted(-1, -1, 1, 1)) - QRegion(label.adjusted(-2, 0, 2, 0)));
    // The outline is the window colour darkened by a factor of 1.4.
    painter->setPen(box->palette.color(QPalette::Window).darker(140));
    painter->setBrush(Qt::NoBrush);
    // The half-pixel inset puts a one-pixel line on pixel centres, so antialiasing keeps it sharp.
    painter->drawRoundedRect(QRectF(frame).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
    painter->restore();
    drawItemText(painter, label, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, box->palette,
                 box->state & State_Enabled, box->text, QPalette::WindowText);
}

}  // namespace vantorel
