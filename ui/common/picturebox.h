#pragma once

#include <QFrame>
#include <QSvgRenderer>

namespace vantorel {

// A picture box showing a vector picture, drawn afresh at every paint so that it stays
// crisp at any device pixel ratio. Assistive tools see it as a graphic described by
// the picture's own title.
class PictureBox : public QFrame {
    Q_OBJECT
public:
    enum class Fit { KeepAspect, Stretch };

    PictureBox(const QString& resource, Fit fit, QWidget* parent = nullptr);

    bool hasPicture() const { return m_renderer.isValid(); }
    QSvgRenderer& renderer() { return m_renderer; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSvgRenderer m_renderer;
    Fit m_fit;
};

// The title an SVG picture carries (its first <title>), with runs of white space made
// single; empty when it has none or cannot be read.
QString pictureTitle(const QString& resource);

}  // namespace vantorel
