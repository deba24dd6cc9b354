/*
 * setPlan stores the plan and schedules a repaint; each repaint fills the widget white, then draws
 * the plan with paintPlan.
 */
#include "ui/calculation/planwidget.h"

#include "report/planpainter.h"

#include <QPainter>

#include <utility>

namespace vantorel {

PlanWidget::PlanWidget(QWidget* parent)
    : QWidget(parent)
{
    // paintEvent covers every pixel, so Qt skips clearing the widget first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PlanWidget::setPlan(PlanGeometry plan)
{
    m_plan = std::move(plan);
    update();
}

void PlanWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    paintPlan(painter, m_plan, QRectF(rect()));
}

}  // namespace vantorel
