/*
 * Makes an "MS Sans Serif" font at a fractional point size.
 */
#include "ui/common/fonts.h"

namespace vantorel {

QFont sansSerifFont(double points)
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(points);
    return font;
}

}  // namespace vantorel
