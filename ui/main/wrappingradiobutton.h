#pragma once

#include <QRadioButton>

namespace vantorel {

// An option button whose text wraps onto further lines within its width; the whole
// button, text included, takes the click.
class WrappingRadioButton : public QRadioButton {
    Q_OBJECT
public:
    using QRadioButton::QRadioButton;

    // Height the wrapped text needs at the button's present width.
    int heightForText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    QRect textRect() const;
};

}  // namespace vantorel
