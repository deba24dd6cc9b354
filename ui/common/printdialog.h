#pragma once

#include <QPrinter>
#include <QString>

#include <functional>
#include <memory>

class QPrintDialog;
class QWidget;

namespace vantorel {

// Where the report goes: the user picks a printer (or a PDF file) and the copies.
class PrintDialog {
public:
    virtual ~PrintDialog() = default;
    // Asks the print system for its printers before the dialog is shown, for a few
    // seconds at most, the window kept painted meanwhile. The empty text when it
    // answered, else why printing is not available.
    virtual QString lookUpPrinters(QWidget* parent) = 0;
    // The chosen printer with the copy count set, or nullptr when cancelled. `fileName`
    // is the file that printing to a file proposes.
    virtual QPrinter* choose(QWidget* parent, const QString& fileName) = 0;
};

// Takes every page-range choice out of a print dialog: each copy of the report is
// the whole report, one page.
void withoutPageRange(QPrintDialog& dialog);

// Qt's print dialog. Keeps its printer, so the next report offers the last choice;
// the printer is made at the first report, since setting one up loads the printing
// system, which start-up need not wait for.
class SystemPrintDialog final : public PrintDialog {
public:
    // `reachable` asks the print system whether it answers within the milliseconds
    // given, returning the empty text or why not; it runs on a thread of its own and
    // must keep to its time. Without it, the print system is taken to answer.
    using Reachable = std::function<QString(int milliseconds)>;
    explicit SystemPrintDialog(Reachable reachable = {});

    QString lookUpPrinters(QWidget* parent) override;
    QPrinter* choose(QWidget* parent, const QString& fileName) override;

private:
    Reachable m_reachable;
    std::unique_ptr<QPrinter> m_printer;
};

}  // namespace vantorel
