#include "ui/common/alerts.h"

#include <QApplication>
#include <QMessageBox>

namespace vantorel {

void SystemAlerts::beep()
{
    QApplication::beep();
}

void SystemAlerts::warning(QWidget* parent, const QString& title, const QString& message)
{
    QMessageBox box(QMessageBox::Warning, title, message, QMessageBox::Ok, parent);
    box.exec();
}

}  // namespace vantorel
