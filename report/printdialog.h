#pragma once

#include <QPrinter>

class QWidget;

namespace vantorel {

// Where the report goes: the user picks a printer (or a PDF file) and the copies.
class PrintDialog {
public:
    virtual ~PrintDialog() = default;
    // The chosen printer with the copy count set, or nullptr when cancelled.
    virtual QPrinter* choose(QWidget* parent) = 0;
};

// Qt's print dialog. Keeps its printer, so the next report offers the last choice.
class SystemPrintDialog final : public PrintDialog {
public:
    QPrinter* choose(QWidget* parent) override;

private:
    QPrinter m_printer{QPrinter::HighResolution};
};

}  // namespace vantorel
