#pragma once

#include <QFrame>
#include <QImage>
#include <memory>
#include <optional>
#include <QRegion>

#include "ui/map/mapraster.h"
#include "ui/map/rowsplitter.h"

class QBrush;
class QPainter;

namespace vantorel {

// A painter that draws straight into a window's backing store: an opaque 32-bit
// image in memory, scaled only by the pixel ratio, at whole device pixels.
struct BackingStoreTarget {
    QImage* image = nullptr;
    QPoint origin;        // the painter's (0, 0), in device pixels
    qreal ratio = 1;
    QRegion allowed;      // what the painter may touch, in device pixels

    // A region in the painter's coordinates as the device pixels it covers, within allowed.
    QRegion toDevice(const QRegion& logical) const;
};
std::optional<BackingStoreTarget> backingStoreTarget(QPainter& painter);

// Fills region (the painter's coordinates) with an opaque brush: straight into the
// backing store where the painter draws into one, else through the painter.
void fillOpaque(QPainter& painter, const QRegion& region, const QBrush& brush);

// The canvas `Picture2`: a bordered box that shows the map from a retained raster.
// The picture is drawn once, at the screen's device pixel ratio (by the build, for
// the common ratios); painting the canvas only copies from the raster, so moving
// the canvas never redraws the map.
class MapCanvas : public QFrame {
    Q_OBJECT
public:
    explicit MapCanvas(QWidget* parent = nullptr);
    ~MapCanvas() override;

    // Takes the picture at its natural size and sizes the canvas to it plus the
    // border. Parts not yet drawn are drawn when first painted; an unreadable picture
    // leaves the back colour.
    void setPicture(const QString& picturePath, QSize naturalSize,
                    MapRaster::Source source = MapRaster::Source::PrebuiltWhereAvailable,
                    bool holdBackground = false);

    MapRaster* raster() const { return m_raster.get(); }
    // Where the picture's top-left corner is, in the canvas's own coordinates.
    QPoint pictureOrigin() const { return contentsRect().topLeft(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool paintIntoBackingStore(QPainter& painter, const QRect& exposed);
    void paintThroughPainter(QPainter& painter, const QRect& exposed);

    std::unique_ptr<MapRaster> m_raster;
    RowSplitter m_rowSplitter;
};

}  // namespace vantorel
