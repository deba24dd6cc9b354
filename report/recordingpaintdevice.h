#pragma once

#include <QFont>
#include <QLineF>
#include <QList>
#include <QPaintDevice>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <memory>

namespace vantorel {

// A paint device that draws nothing and records what a QPainter drew on it, in device
// units after the painter's transform, for tests of drawings. Its resolution is chosen
// (1440 dots per inch makes device units twips).
class RecordingPaintDevice final : public QPaintDevice {
public:
    enum class Kind { Line, Ellipse, Path, Polygon, Rect, Text };

    struct Item {
        Kind kind = Kind::Line;
        QLineF line;       // Line
        QRectF rect;       // Ellipse, Rect; the bounding box of a Path or Polygon
        QPainterPath path; // Path
        QString text;      // Text
        QPointF at;        // Text: the baseline's start
        QFont font;        // Text
        double penWidth = 0;
        Qt::PenStyle penStyle = Qt::SolidLine;
    };

    RecordingPaintDevice(QSizeF size, int dotsPerInch);
    ~RecordingPaintDevice() override;

    QPaintEngine* paintEngine() const override;
    const QList<Item>& items() const;
    QList<Item> items(Kind kind) const;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    class Engine;
    QSizeF m_size;
    int m_dpi;
    std::unique_ptr<Engine> m_engine;
};

}  // namespace vantorel
