#pragma once

#include "core/assessment.h"
#include "tests/support/testdoubles.h"

#include <QPrinter>

#include <memory>

namespace vantorel::test {

// The worked example: flat roof 20 x 10 x 5 m, UK 0.6, factors 0.3, 1, 0.3, 1, 0.3.
inline void fillWorkedExample(Results& a, ResultSheet& sheet)
{
    a.page.ukEntry = 9;  // 0.6
    a.page.dimText = {"20", "10", "5", ""};
    a.choices = {0, 3, 0, 1, 0};
    a.stShape = 0;
    a.snDim1 = 20;
    a.snDim2 = 10;
    a.snDim3 = 5;
    a.Ng = 0.6f;
    a.Ac = 578.54f;
    a.P = 0.000347124f;
    a.factor_A = 0.3f;
    a.factor_B = 1;
    a.factor_C = 0.3f;
    a.factor_D = 1;
    a.factor_E = 0.3f;
    a.totalfactor = 0.027f;
    a.Po = 9.372348E-06f;
    a.Prob = 106697;
    a.Result = "PROTECTION IS NOT REQUIRED";
    sheet.dimCaption = {"Length (L) in metres", "Width (W) in metres", "Height (H) in metres", ""};
    sheet.dimValue = {"20", "10", "5", ""};
    sheet.thresholdSentence =
        "This value falls above the 1 in 100,000 threshold set by the British Standard,";
}

// A printer as the print dialog leaves it when the user prints `copies` copies to a
// PDF file.
inline std::unique_ptr<QPrinter> pdfPrinter(const QString& file, int copies = 1)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(file);
    printer->setCopyCount(copies);
    return printer;
}

}  // namespace vantorel::test
