#include "report/printdialog.h"

#include <QPrintDialog>

namespace vantorel {

QPrinter* SystemPrintDialog::choose(QWidget* parent)
{
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrintDialog dialog(m_printer.get(), parent);
    // Every copy is the whole report: a page range has nothing to choose from.
    dialog.setOption(QAbstractPrintDialog::PrintToFile);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    if (dialog.exec() != QDialog::Accepted)
        return nullptr;
    return m_printer.get();
}

}  // namespace vantorel
