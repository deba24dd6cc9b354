#pragma once

#include <QFrame>
#include <QImage>

class QSvgRenderer;

namespace vantorel {

// The canvas `Picture2`: a bordered box that shows the map from a retained image.
// The picture is drawn once, into that image, at the screen's device pixel ratio;
// painting the canvas only copies from it, so moving the canvas never redraws the map.
class MapCanvas : public QFrame {
    Q_OBJECT
public:
    explicit MapCanvas(QWidget* parent = nullptr);

    // Draws the picture at its natural size into the retained image and sizes the
    // canvas to it plus the border. An unreadable picture leaves the back colour.
    void setPicture(QSvgRenderer& renderer, QSize naturalSize);

    const QImage& retainedImage() const { return m_image; }
    // Where the picture's top-left corner is, in the canvas's own coordinates.
    QPoint pictureOrigin() const { return contentsRect().topLeft(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
};

}  // namespace vantorel
