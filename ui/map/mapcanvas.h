#pragma once

#include <QFrame>
#include <QImage>
#include <memory>

#include "ui/map/mapraster.h"

class QPainter;

namespace vantorel {

// The canvas `Picture2`: a bordered box that shows the map from a retained raster.
// The picture is drawn once, at the screen's device pixel ratio (by the build, for
// the common ratios); painting the canvas decodes the rows in view and hands them to
// the painter, so moving the canvas never redraws the map.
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
    void drawPicture(QPainter& painter, const QRect& exposed);

    std::unique_ptr<MapRaster> m_raster;
    QImage m_strip;  // a few decoded rows on their way to the painter, kept between paints
};

}  // namespace vantorel
