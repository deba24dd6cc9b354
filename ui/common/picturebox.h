#pragma once

#include <QFrame>
#include <QSvgRenderer>

namespace vantorel {

// A picture box showing a vector picture, drawn afresh at every paint so that it stays
// crisp at any device pixel ratio.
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

}  // namespace vantorel
