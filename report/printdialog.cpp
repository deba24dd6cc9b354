#include "report/printdialog.h"

#include <QPrintDialog>

namespace vantorel {

QPrinter* SystemPrintDialog::choose(QWidget* parent)
{
    QPrintDialog dialog(&m_printer, parent);
    // Every copy is the whole report: a page range has nothing to choose from.
    dialog.setOption(QAbstractPrintDialog::PrintToFile);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    if (dialog.exec() != QDialog::Accepted)
        return nullptr;
    return &m_printer;
}

}  // namespace vantorel
