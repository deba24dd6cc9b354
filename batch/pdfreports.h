#pragma once

#include "batch/reportnames.h"
#include "files/clock.h"

#include <string>

namespace vantorel {

struct Results;
struct StructureRow;

// Writes one report per assessed structure into a folder, the same page that Print
// gives for the same inputs (one copy, A4). Needs a QGuiApplication.
class PdfReports {
public:
    // `overwrite`: replace a report file that exists from before; otherwise leave it
    // and report an error.
    PdfReports(std::string folder, bool overwrite);

    // Creates the folder when missing; false with `error` set when it cannot be.
    bool prepare(std::string& error);

    // The report of an assessed row, named after `name` (a row's id, an assessment
    // file's name); `fileName` is set to its name inside the folder once it is written.
    // False with `error` set when it could not be written.
    bool write(const StructureRow& row, const Results& results, const std::string& name, std::string& fileName,
               std::string& error);

private:
    // Why the folder cannot be made, where the system said only "Permission denied":
    // the folder on the way that refuses, named.
    std::string refusingFolder() const;

    std::string m_folder;
    bool m_overwrite;
    ReportNames m_names;
    SystemClock m_clock;
    char m_decimalSeparator = '.';
};

}  // namespace vantorel
