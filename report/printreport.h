#pragma once

#include "core/inputs.h"
#include "io/filewriter.h"

#include <QPageSize>
#include <QString>

class QLocale;
class QPageLayout;
class QPrinter;

namespace vantorel {

struct Results;
struct CalculationWorking;
struct ResultSheet;
class Clock;
class PageSurface;
class PrintSystem;

// What one report reads, at the moment it prints. The logo is the report's own.
struct ReportSources {
    const Results& results;
    const ResultSheet& sheet;
    const ProjectDetails& details;
    const CalculationWorking* working = nullptr;  // when set, a page of it follows each copy
};

// The document's title, whichever way the report is made (a printer's job, a PDF file):
// the project name, or "Structural Risk Assessment" while there is none.
QString reportTitle(const ProjectDetails& details);

// Prints one report page on the printer for each copy it is set to (as the print dialog
// left it), each followed by the calculation page when the sources carry the working;
// with more than one page a copy and collation off, each page's copies come together
// (1, 1, 2, 2). Each page fits the printer's printable area. Returns the empty text once
// the job is handed over, else why it could not be: the print system turning the queue's
// jobs away (asked before anything is drawn, when `system` is given), the job not begun,
// drawn or handed over. Printed to a file, the file is written as writeReportPdf writes
// one. Nothing it reads is changed, and the printer keeps its copy count for the next report.
QString PrintReport(QPrinter& printer, const ReportSources& sources, const Clock& clock,
                    const PrintSystem* system = nullptr);

// Writes the report that Print prints, one copy on A4 (followed by the calculation page
// when the sources carry the working), as a PDF file at `path`, without the print dialog. The file
// appears only once the whole PDF is written: the drawing, the PDF writer's end, every
// write, the sync and the size are checked first. The PDF's title is the project name
// (or "Structural Risk Assessment"), its creator the program. Returns the empty text, or
// the reason it failed; `error`, when given, receives the system's error number (0 when
// the page itself could not be drawn).
QString writeReportPdf(const QString& path, const ReportSources& sources, const Clock& clock,
                       const WriteOptions& options = {}, int* error = nullptr);
// The same on another paper, with its usual margins.
QString writeReportPdf(const QString& path, const ReportSources& sources, const Clock& clock,
                       QPageSize::PageSizeId paper, const WriteOptions& options = {}, int* error = nullptr);

// The paper that people of this locale's country print on: US Letter in the Americas
// that use it, A4 elsewhere.
QPageSize::PageSizeId localPaper(const QLocale& locale);

// The order of the pages of several copies: each copy whole (1, 2, 1, 2), or each
// page's copies together (1, 1, 2, 2).
enum class Collation { Collated, Uncollated };

// Composes `copies` copies of the report on the surface and ends the document. Each
// page is laid out for the surface's printable area: as on A4 where it reaches below
// the footer's usual place, else with the footer at its foot, and drawn smaller where
// even so it would not fit, so that a copy is one page (two with the calculation).
// Returns false when the surface failed part-way (drawing stopped there).
bool composeReport(PageSurface& surface, const ReportSources& sources, int copies,
                   const Clock& clock, Collation collation = Collation::Collated);

}  // namespace vantorel
