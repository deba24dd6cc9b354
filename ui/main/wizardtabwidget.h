#pragma once

#include <QTabWidget>

namespace vantorel {

// The wizard's tab control: tabs of equal width filling one row of the given height,
// with captions wrapped onto a second line where they do not fit. Assistive tools see
// each tab's enabled state and the current page's caption as the tab list's name.
class WizardTabWidget : public QTabWidget {
    Q_OBJECT
public:
    WizardTabWidget(int headerHeight, QWidget* parent = nullptr);

    // Where a page's top-left corner falls in the tab control's own coordinates.
    QPoint pageOrigin() const;

protected:
    void tabInserted(int index) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace vantorel
