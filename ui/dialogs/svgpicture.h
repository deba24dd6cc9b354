#pragma once

#include <QSvgRenderer>
#include <QWidget>

namespace vantorel {

// A picture box that shows a vector picture stretched to its whole size.
class SvgPicture : public QWidget {
    Q_OBJECT
public:
    explicit SvgPicture(const QString& resource, QWidget* parent = nullptr);

    QSvgRenderer& renderer() { return m_renderer; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSvgRenderer m_renderer;
};

}  // namespace vantorel
