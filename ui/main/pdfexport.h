#pragma once

#include <QString>

class QSvgRenderer;
class QWidget;

namespace vantorel {

struct Assessment;
struct CalculationWorking;
struct ResultSheet;
struct ProjectDetails;
class Clock;

// Writes the report that Print prints, one copy on A4 (followed by the calculation page
// when `working` is given), to a PDF file through the same report code and without the
// print dialog. The PDF's title is the project name (or
// "Structural Risk Assessment"), its creator the program. The file is replaced only
// once the whole report is written. Returns the empty text, or the reason it failed.
QString exportReportPdf(QWidget* parent, const QString& path, const Assessment& assessment,
                        const ResultSheet& sheet, const ProjectDetails& details, QSvgRenderer& logo,
                        const Clock& clock, const CalculationWorking* working = nullptr);

}  // namespace vantorel
