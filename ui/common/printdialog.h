#pragma once

#include <QPrinter>

#include <memory>

class QPrintDialog;
class QWidget;

namespace vantorel {

// Where the report goes: the user picks a printer (or a PDF file) and the copies.
class PrintDialog {
public:
    virtual ~PrintDialog() = default;
    // The chosen printer with the copy count set, or nullptr when cancelled.
    virtual QPrinter* choose(QWidget* parent) = 0;
};

// Takes every page-range choice out of a print dialog: each copy of the report is
// the whole report, one page.
void withoutPageRange(QPrintDialog& dialog);

// Qt's print dialog. Keeps its printer, so the next report offers the last choice;
// the printer is made at the first report, since setting one up loads the printing
// system, which start-up need not wait for.
class SystemPrintDialog final : public PrintDialog {
public:
    QPrinter* choose(QWidget* parent) override;

private:
    std::unique_ptr<QPrinter> m_printer;
};

}  // namespace vantorel
