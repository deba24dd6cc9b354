#include "ui/common/printdialog.h"

#include <QEvent>
#include <QPrintDialog>

namespace vantorel {

namespace {

// With a CUPS print system Qt offers a page range even when the range option is off,
// to be applied by the print server. Every copy of the report is one page, and a
// range would be ignored for a file anyway: the range group stays hidden whenever
// the dialog would show it.
class PageRangeHider final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ShowToParent)
            static_cast<QWidget*>(watched)->hide();
        return false;
    }
};

}  // namespace

void withoutPageRange(QPrintDialog& dialog)
{
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    if (auto* range = dialog.findChild<QWidget*>(QStringLiteral("gbPrintRange"))) {
        range->hide();
        range->installEventFilter(new PageRangeHider(&dialog));
    }
}

QPrinter* SystemPrintDialog::choose(QWidget* parent)
{
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrintDialog dialog(m_printer.get(), parent);
    dialog.setOption(QAbstractPrintDialog::PrintToFile);
    withoutPageRange(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return nullptr;
    return m_printer.get();
}

}  // namespace vantorel
