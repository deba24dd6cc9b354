/*
 * Draws scroll bars through the proxied style, except that a groove is painted from a pixmap kept
 * in QPixmapCache. The pixmap's key covers each option field that can change the groove's look.
 * The first time a key is seen, a groove-only copy of the options is drawn at the origin into a
 * transparent pixmap. The style then draws the remaining parts over it.
 */
#include "ui/map/groovecachestyle.h"

#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QStyleOptionSlider>
#include <cmath>

namespace vantorel {

void GrooveCacheStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                          QPainter* painter, const QWidget* widget) const
{
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    const qreal ratio = painter->device()->devicePixelRatioF();
    // A kept drawing is copied pixel for pixel only at whole pixel ratios and unscaled.
    const bool keep = control == CC_ScrollBar && bar && (bar->subControls & SC_ScrollBarGroove)
                      && ratio == std::floor(ratio) && !painter->worldTransform().isScaling();
    if (!keep) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    // Everything the style's drawing of a groove may depend on.
    const QString key = QStringLiteral("vantorel-groove:%1:%2x%3@%4:%5:%6:%7:%8")
                            .arg(quintptr(baseStyle()))
                            .arg(bar->rect.width())
                            .arg(bar->rect.height())
                            .arg(ratio)
                            .arg(bar->palette.cacheKey())
                            .arg(uint(bar->state))
                            .arg(uint(bar->activeSubControls))
                            .arg(int(bar->orientation));
    QPixmap groove;
    if (!QPixmapCache::find(key, &groove)) {
        // The pixmap is sized in device pixels, so a 16 x 600 bar at ratio 2 gets 32 x 1200, and
        // with its ratio set it paints back at 16 x 600 logical pixels.
        groove = QPixmap((QSizeF(bar->rect.size()) * ratio).toSize());
        groove.setDevicePixelRatio(ratio);
        groove.fill(Qt::transparent);
        QStyleOptionSlider grooveOnly = *bar;
        // The groove is drawn at the pixmap's origin; the bar's own position is applied only when
        // the pixmap is drawn at its top-left.
        grooveOnly.rect.moveTo(0, 0);
        grooveOnly.subControls = SC_ScrollBarGroove;
        QPainter groovePainter(&groove);
        QProxyStyle::drawComplexControl(control, &grooveOnly, &groovePainter, widget);
        groovePainter.end();
        QPixmapCache::insert(key, groove);
    }
    painter->drawPixmap(bar->rect.topLeft(), groove);
    QStyleOptionSlider rest = *bar;
    // Clearing the groove bit keeps the style from painting it again over the copied pixmap.
    rest.subControls &= ~SC_ScrollBarGroove;
    QProxyStyle::drawComplexControl(control, &rest, painter, widget);
}

}  // namespace vantorel
