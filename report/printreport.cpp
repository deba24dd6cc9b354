#include "report/printreport.h"

#include "core/assessment.h"
#include "report/calculationpage.h"
#include "report/printersurface.h"
#include "report/reportconfig.h"
#include "files/clock.h"
#include "files/coretext.h"
#include "files/decimalseparator.h"
#include "files/programinfo.h"
#include "files/savefile.h"

#include <QCursor>
#include <QGuiApplication>
#include <QLocale>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>
#include <QScopeGuard>
#include <QStringList>
#include <QSvgRenderer>

#include <algorithm>

namespace vantorel {

namespace {

using namespace Qt::Literals::StringLiterals;

const QString CrLf = u"\r\n"_s;

constexpr QRectF kLogoRect(9000, 500, 1845, 2385);
constexpr double kLetterheadX = 9000;
constexpr double kLetterheadY = 3200;
constexpr double kLetterheadGap = 25;
constexpr double kFooterX = 3000;
constexpr double kFooterY = 15000;
// Body text must end this far above the footer, else it goes on on the next page.
constexpr double kBodyLimit = kFooterY - 240;
// Values wrap this far left of the logo and the letterhead lines below it.
constexpr double kLetterheadClearance = 120;

// A surface that lays pages out as another does and draws nothing: it counts them.
class PageCounter final : public PageSurface {
public:
    explicit PageCounter(const PageSurface& like) : PageSurface(like.decimalSeparator()), m_like(like) {}
    double pageWidth() const override { return m_like.pageWidth(); }
    int pages() const { return m_pages; }

protected:
    const QPaintDevice& metricsDevice() const override { return m_like.measuringDevice(); }
    bool drawText(double, double, const QString&) override { return true; }
    bool drawPicture(QSvgRenderer&, const QRectF&) override { return true; }
    bool drawDrawing(const QRectF&, const Drawing&) override { return true; }
    bool finishPage() override
    {
        ++m_pages;
        return true;
    }
    bool finishDocument() override { return true; }

private:
    const PageSurface& m_like;
    int m_pages = 0;
};

class ReportPage {
public:
    ReportPage(PageSurface& surface, const ReportSources& sources, const Clock& clock)
        : s(surface), sources(sources), a(sources.assessment), sheet(sources.sheet), details(sources.details),
          working(sources.working), clock(clock)
    {
    }

    // One copy: the body, with the letterhead on its first page and the footer on
    // every page. A copy that carries the calculation numbers its pages, so that a
    // page that comes apart can be put back.
    void compose()
    {
        today = QLocale().toString(clock.today(), QLocale::LongFormat);
        pageOfCopy = 0;
        pagesOfCopy = working && numbered ? pagesOfOneCopy() : 0;
        firstPageOfCopy = true;
        if (details.printLogo)
            s.setKeepOut({letterheadArea()});
        s.setBodyLimit(kBodyLimit, [this] { endPage(); });
        body();
        s.clearBodyLimit();
        endPage();
        if (working)
            calculationPage();
    }

private:
    void body()
    {
        s.setFontName(u"Arial"_s);                                                    // 1
        s.setFontSize(13);
        s.setFontBold(true);
        s.print({CrLf});
        s.print({Tab{9}, u"Lightning Protection Calculations - Structural Risk Assessment "_s,
                 CrLf, CrLf});                                                        // 2
        s.setFontSize(9);                                                             // 3
        s.print({Tab{10}, u"Project Details"_s, CrLf});
        s.setFontBold(false);                                                         // 4
        s.print({Tab{15}, u"Company name:"_s, Tab{45}, Wrapped{details.company}});
        s.print({Tab{15}, u"Contact name:"_s, Tab{45}, Wrapped{details.contact}});    // 5
        s.print({Tab{15}, u"Tel:"_s, Tab{45}, Wrapped{details.telephone}});           // 6
        s.print({Tab{15}, u"Fax:"_s, Tab{45}, Wrapped{details.fax}});                 // 7
        s.print({Tab{15}, u"Project name:"_s, Tab{45}, Wrapped{details.projectName}}); // 8
        s.print({Tab{15}, u"Project address:"_s});                                    // 9
        addressLines();                                                               // 10
        s.print({u"\r"_s});                                                           // 11
        s.print({Tab{15}, u"Project reference:"_s, Tab{45}, Wrapped{details.reference}}); // 12
        s.print({Tab{15}, u"Date:"_s, Tab{45}, Wrapped{today}, CrLf, CrLf});        // 13
        s.setFontBold(true);                                                          // 14
        s.print({Tab{10}, u"1. Collection area of the structure (Ac)"_s, CrLf});
        s.setFontBold(false);                                                         // 15-18
        for (std::size_t i = 0; i < 4; ++i) {
            const bool last = i == 3;
            if (last) {
                s.print({Tab{15}, qs(sheet.dimCaption[i]), Tab{45}, qs(sheet.dimValue[i]),
                         CrLf});
            } else {
                s.print({Tab{15}, qs(sheet.dimCaption[i]), Tab{45}, qs(sheet.dimValue[i])},
                        LineEnd::Continues);
            }
        }
        s.print({Tab{15}, u"Ac = "_s, a.Ac, u" square metres"_s, CrLf});              // 19
        s.setFontBold(true);                                                          // 20
        s.print({Tab{10},
                 u"2. Number of flashes to ground per kilometre square per year (Ng)"_s, CrLf});
        s.setFontBold(false);                                                         // 21
        s.print({Tab{15}, u"Ng = "_s, a.Ng, CrLf});
        s.setFontBold(true);                                                          // 22
        s.print({Tab{10}, u"3. Probable number of strikes to the structure per year (p)"_s,
                 CrLf});
        s.setFontBold(false);                                                         // 23
        s.print({Tab{15}, u"p = Ac x Ng x 1E-6"_s, CrLf});
        s.print({Tab{15}, u"p = "_s, a.P, CrLf});                                     // 24
        s.setFontBold(true);                                                          // 25
        s.print({Tab{10}, u"4. Weighting Factors"_s, CrLf});
        s.setFontBold(false);                                                         // 26
        s.print({Tab{15}, u"A - Use of Structure:"_s, Tab{60}, a.factor_A});
        s.print({Tab{15}, u"B - Type of construction:"_s, Tab{60}, a.factor_B});      // 27
        s.print({Tab{15}, u"C - Contents or consequential effects:"_s, Tab{60},
                 a.factor_C});                                                        // 28
        s.print({Tab{15}, u"D - Degree of isolation:"_s, Tab{60}, a.factor_D});       // 29
        s.print({Tab{15}, u"E - Type of terrain:"_s, Tab{60}, a.factor_E, CrLf});     // 30
        s.print({Tab{15}, u"Overall weighting factor = AxBxCxDxE = "_s, a.totalfactor,
                 CrLf});                                                              // 31
        s.setFontBold(true);                                                          // 32
        s.print({Tab{10}, u"5. Overall risk factor (po)"_s, CrLf});
        s.setFontBold(false);                                                         // 33
        s.print({Tab{15}, u"po = probability of being struck x overall weighting factor"_s,
                 CrLf});
        s.print({Tab{15}, u"po = "_s, a.Po, CrLf});                                   // 34
        s.setFontBold(true);                                                          // 35
        s.print({Tab{10}, u"6. Calculation Results"_s, CrLf});
        s.setFontBold(false);                                                         // 36
        s.print({Tab{15}, u"Overall risk factor = "_s, a.Po, CrLf});
        s.print({Tab{15}, u"Risk expressed as a probability of 1 in "_s, a.Prob, CrLf}); // 37
        s.print({Tab{15}, qs(sheet.thresholdSentence), CrLf});                        // 38
        s.setFontSize(14);                                                            // 39
        s.print({Tab{15}, qs(a.Result)});
    }

    // Each address line at column 45, the first beside its caption, which the line
    // above has just ended. A CR is dropped only where it ends a line, so bare line
    // feeds (pasted text) break lines too.
    void addressLines()
    {
        const QString& address = details.address;
        if (address.isEmpty())
            return;
        s.setCurrentX(0);
        s.setCurrentY(s.currentY() - s.lineHeight());
        qsizetype start = 0;
        for (qsizetype lf = address.indexOf(u'\n'); lf >= 0; lf = address.indexOf(u'\n', start)) {
            QString line = address.mid(start, lf - start);
            if (line.endsWith(u'\r'))
                line.chop(1);
            s.print({Tab{45}, Wrapped{line}});
            start = lf + 1;
        }
        if (start < address.size())
            s.print({Tab{45}, Wrapped{address.mid(start)}});
    }

    // The logo's box and the letterhead lines below it, up to the right edge: the
    // values beside them wrap before reaching it.
    QRectF letterheadArea()
    {
        s.setFontName(u"Times New Roman"_s);
        s.setFontSize(10);
        s.setFontBold(false);
        const auto lines = double(LetterheadLines.size());
        const double bottom = kLetterheadY + lines * s.lineHeight() + (lines - 1) * kLetterheadGap;
        const double right = std::max(s.pageWidth(), kLogoRect.right());
        return QRectF(QPointF(kLogoRect.left() - kLetterheadClearance, kLogoRect.top()),
                      QPointF(right, bottom));
    }

    void letterhead()
    {
        // The Calden logo, portrait, stretched into its box.
        QSvgRenderer logo(u":/logo-portrait.svg"_s);
        s.paintPicture(logo, kLogoRect);
        s.setCurrentX(kLetterheadX);
        s.setCurrentY(kLetterheadY);
        s.setFontSize(10);
        s.setFontName(u"Times New Roman"_s);
        s.setFontBold(false);
        s.print({QString::fromUtf8(LetterheadLines[0])});
        for (std::size_t i = 1; i < LetterheadLines.size(); ++i) {
            s.setCurrentX(kLetterheadX);
            s.setCurrentY(s.currentY() + kLetterheadGap);
            s.print({QString::fromUtf8(LetterheadLines[i])});
        }
    }

    void footer()
    {
        s.setCurrentX(kFooterX);
        s.setCurrentY(kFooterY);
        s.setFontSize(8);
        s.setFontName(u"Arial"_s);
        s.setFontBold(false);
        s.print({QString::fromUtf8(FooterLine)});
        ++pageOfCopy;
        if (pagesOfCopy > 0) {
            // On the footer's line, ending where the letterhead does.
            const QString number = u"Page %1 of %2"_s.arg(pageOfCopy).arg(pagesOfCopy);
            s.setCurrentX(kLogoRect.right() - s.textWidth(number));
            s.setCurrentY(kFooterY);
            s.print({number});
        }
    }

    int pagesOfOneCopy() const
    {
        PageCounter counter(s);
        ReportPage dry(counter, sources, clock);
        dry.numbered = false;
        dry.compose();
        return counter.pages();
    }

    // Each calculation page starts with what ties it to its report: the project and
    // the date.
    void calculationHeading()
    {
        QStringList parts;
        if (!details.projectName.isEmpty())
            parts << u"Project name: "_s + details.projectName;
        if (!details.reference.isEmpty())
            parts << u"Project reference: "_s + details.reference;
        parts << u"Date: "_s + today;
        s.setFontName(u"Arial"_s);
        s.setFontSize(9);
        s.setFontBold(false);
        s.print({Tab{10}, Wrapped{parts.join(u"   ·   "_s)}});
    }

    // The working on pages of its own after the report, under the same footer.
    void calculationPage()
    {
        const auto nextPage = [this] {
            footer();
            s.newPage();
            calculationHeading();
        };
        calculationHeading();
        s.setBodyLimit(kBodyLimit, nextPage);
        // The footer stands below the limit: it must not set the limit off.
        composeCalculationPage(s, *working, kBodyLimit, [&] {
            s.clearBodyLimit();
            nextPage();
            s.setBodyLimit(kBodyLimit, nextPage);
        });
        s.clearBodyLimit();
        footer();
        s.newPage();
    }

    void endPage()
    {
        if (firstPageOfCopy && details.printLogo)
            letterhead();
        firstPageOfCopy = false;
        s.setKeepOut({});
        footer();
        s.newPage();
    }

    PageSurface& s;
    const ReportSources& sources;
    const Assessment& a;
    const ResultSheet& sheet;
    const ProjectDetails& details;
    const CalculationWorking* working;
    const Clock& clock;
    bool firstPageOfCopy = true;
    bool numbered = true;  // false while only counting the pages
    QString today;         // taken anew for each copy
    int pageOfCopy = 0;
    int pagesOfCopy = 0;   // 0: the pages are not numbered
};

}  // namespace

bool composeReport(PageSurface& surface, const ReportSources& sources, int copies,
                   const Clock& clock)
{
    ReportPage page(surface, sources, clock);
    for (int copy = 0; copy < copies && !surface.failed(); ++copy)
        page.compose();
    surface.endDoc();
    return !surface.failed();
}

namespace {

// The report on a printer or a PDF writer, its numbers with the user's decimal separator.
bool composeOn(QPagedPaintDevice& device, const ReportSources& sources, int copies, const Clock& clock)
{
    PrinterSurface surface(device, localDecimalSeparator());
    return composeReport(surface, sources, copies, clock);
}

}  // namespace

QString reportTitle(const ProjectDetails& details)
{
    const QString name = details.projectName.trimmed();
    return name.isEmpty() ? QStringLiteral("Structural Risk Assessment") : name;
}

void PrintReport(QPrinter& printer, const ReportSources& sources, const Clock& clock)
{
    // We print every copy ourselves; the printer must not multiply them again.
    const int copies = std::max(1, printer.copyCount());
    printer.setCopyCount(1);
    const auto restoreCopies = qScopeGuard([&] { printer.setCopyCount(copies); });
    // Printed to a file from the dialog, the PDF would otherwise have no title.
    printer.setDocName(reportTitle(sources.details));

    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restoreCursor = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
    composeOn(printer, sources, copies, clock);
}

}  // namespace vantorel

namespace vantorel {

QString writeReportPdf(const QString& path, const ReportSources& sources, const Clock& clock,
                       const WriteOptions& options, int* error)
{
    FileWriterDevice file(path, options);
    bool written = file.open(QIODevice::WriteOnly);
    if (written) {
        QPdfWriter pdf(&file);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setTitle(reportTitle(sources.details));
        pdf.setCreator(programName() + u' ' + programVersion());
        // The surface ends the PDF writer's document, and says whether it could.
        written = composeOn(pdf, sources, 1, clock);
        if (!written && file.error() == 0) {
            file.discard();
            if (error)
                *error = 0;
            return u"the report could not be drawn"_s;
        }
    }
    if (written)
        written = file.commit();
    if (error)
        *error = file.error();
    return written ? QString() : file.reason();
}

}  // namespace vantorel
