/*
 * Registers an accessibility factory that answers only for a MapCanvas carrying the kDescribed
 * property and for QLabel direct children of such a canvas. It presents the canvas as a Graphic
 * whose children are its labels sorted by position, and each label as static text.
 * describeMapMarkers must run after the markers exist: it sets the flag and discards any
 * interfaces Qt has already cached, so the factory's take their place. Child lists are sorted
 * afresh on every query, so moved markers reorder without further notice.
 */
#include "ui/map/mapaccessible.h"

#include "ui/common/accessibleparts.h"
#include "ui/map/mapcanvas.h"

#include <QAccessibleWidget>
#include <QLabel>
#include <QPointer>

#include <algorithm>

namespace vantorel {

namespace {

// Set by describeMapMarkers; without it the factory builds nothing, so other canvases and labels
// keep Qt's default interfaces.
const char* const kDescribed = "vantorelMarkersDescribed";

// Null for an unparented label, a label on any other parent, or a canvas not yet flagged.
MapCanvas* canvasOf(const QWidget* marker)
{
    auto* canvas = qobject_cast<MapCanvas*>(marker ? marker->parentWidget() : nullptr);
    return canvas && canvas->property(kDescribed).toBool() ? canvas : nullptr;
}

// The markers in reading order: by their top, then their left.
QList<QLabel*> markersInReadingOrder(const MapCanvas* canvas)
{
    QList<QLabel*> markers = canvas->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    // stable_sort keeps creation order for markers at the same point; markers at (50,10) and
    // (20,10) come out with x 20 first, both ahead of one at y 11.
    std::stable_sort(markers.begin(), markers.end(), [](const QLabel* a, const QLabel* b) {
        return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
    });
    return markers;
}

class MapCanvasAccessible final : public QAccessibleWidget {
public:
    explicit MapCanvasAccessible(MapCanvas* canvas) : QAccessibleWidget(canvas, QAccessible::Graphic) {}

    int childCount() const override { return int(markersInReadingOrder(canvas()).size()); }

    QAccessibleInterface* child(int index) const override
    {
        const QList<QLabel*> markers = markersInReadingOrder(canvas());
        return index >= 0 && index < markers.size() ? QAccessible::queryAccessibleInterface(markers[index]) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!child)
            return -1;
        // A child that is not a QLabel, or not among the markers, gives -1 from indexOf.
        return int(markersInReadingOrder(canvas()).indexOf(qobject_cast<QLabel*>(child->object())));
    }

private:
    MapCanvas* canvas() const { return static_cast<MapCanvas*>(widget()); }
};

class MapMarkerAccessible final : public QAccessibleWidget {
public:
    explicit MapMarkerAccessible(QLabel* marker) : QAccessibleWidget(marker, QAccessible::StaticText) {}

    QString text(QAccessible::Text kind) const override
    {
        QString text = QAccessibleWidget::text(kind);
        // Only an empty name is filled from the label's text, so an accessible name set on the
        // marker still wins.
        if (kind == QAccessible::Name && text.isEmpty())
            text = static_cast<QLabel*>(widget())->text();
        return text;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        // Scrolled out of the view: on the canvas, but not on the screen.
        if (widget()->visibleRegion().isEmpty())
            state.invisible = true;
        return state;
    }

    QList<std::pair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override
    {
        auto found = QAccessibleWidget::relations(match);
        // Each marker reports its parent canvas as the widget it labels.
        if (match.testFlag(QAccessible::Labelled)) {
            if (QAccessibleInterface* map = QAccessible::queryAccessibleInterface(widget()->parentWidget()))
                found.append({map, QAccessible::Labelled});
        }
        return found;
    }
};

QAccessibleInterface* mapAccessible(const QString& className, QObject* object)
{
    // Qt queries factories with each class name up the object's hierarchy; answering only for the
    // exact class keeps base-class queries from building a second interface.
    if (!object || !object->isWidgetType() || className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    if (auto* canvas = qobject_cast<MapCanvas*>(object); canvas && canvas->property(kDescribed).toBool())
        return new MapCanvasAccessible(canvas);
    if (auto* marker = qobject_cast<QLabel*>(object); marker && canvasOf(marker))
        return new MapMarkerAccessible(marker);
    return nullptr;
}

// An interface Qt made before the factory could answer gives way to the factory's.
template <typename Wanted>
void replaceMadeInterface(QObject* object)
{
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(object);
    // An interface of the wanted type is kept; any other is removed from Qt's cache so that the
    // next query goes through the factory.
    if (made && !dynamic_cast<Wanted*>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

}  // namespace

void describeMapMarkers(MapCanvas* canvas)
{
    installAccessibleFactoryOnce<mapAccessible>();
    // The flag must be set before the cached interfaces are deleted, or the next queries would
    // find no flag and rebuild Qt's defaults.
    canvas->setProperty(kDescribed, true);
    replaceMadeInterface<MapCanvasAccessible>(canvas);
    for (QLabel* marker : canvas->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
        replaceMadeInterface<MapMarkerAccessible>(marker);
}

}  // namespace vantorel
