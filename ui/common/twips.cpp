/*
 * Converts layout twips to pixels by the primary screen's logical DPI, falling back to 96 when
 * there is no screen.
 */
#include "ui/common/twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QtMath>

namespace vantorel {

double pixelsPerTwip()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchX() : 96.0;
    return dpi / 1440.0;
}

int twips(double value)
{
    // At 96 dpi, 100 twips are 6.67 pixels, rounded to 7.
    return qRound(value * pixelsPerTwip());
}

QRect twipsRect(double left, double top, double width, double height)
{
    return {twips(left), twips(top), twips(width), twips(height)};
}

QSize twipsSize(double width, double height)
{
    return {twips(width), twips(height)};
}

double pixelsToTwips(double pixels)
{
    return pixels / pixelsPerTwip();
}

}  // namespace vantorel
