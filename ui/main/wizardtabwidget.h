#pragma once

#include <QTabWidget>

namespace vantorel {

// The wizard's tab control: tabs of equal width filling one row of the given height,
// with captions wrapped onto a second line where they do not fit.
class WizardTabWidget : public QTabWidget {
    Q_OBJECT
public:
    WizardTabWidget(int headerHeight, QWidget* parent = nullptr);

    // Where a page's top-left corner falls in the tab control's own coordinates.
    QPoint pageOrigin() const;
};

}  // namespace vantorel
