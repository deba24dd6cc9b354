#pragma once

#include "core/plangeometry.h"

#include <QWidget>

namespace vantorel {

// The plan on screen, painted by the same code as on the page.
class PlanWidget : public QWidget {
    Q_OBJECT
public:
    explicit PlanWidget(QWidget* parent = nullptr);

    void setPlan(PlanGeometry plan);
    const PlanGeometry& plan() const { return m_plan; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PlanGeometry m_plan;
};

}  // namespace vantorel
