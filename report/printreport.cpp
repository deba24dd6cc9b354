#include "report/printreport.h"

#include "core/assessment.h"
#include "core/calculationsheet.h"
#include "report/calculationpage.h"
#include "report/printersurface.h"
#include "report/printsystem.h"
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
#include <QPageLayout>
#include <QPdfWriter>
#include <QPrinter>
#include <QScopeGuard>
#include <QStringList>
#include <QSvgRenderer>

#include <algorithm>
#include <functional>
#include <array>

namespace vantorel {

namespace {

using namespace Qt::Literals::StringLiterals;

const QString CrLf = u"\r\n"_s;

constexpr QRectF kLogoRect(9000, 500, 1845, 2385);
constexpr double kLetterheadX = 9000;
constexpr double kLetterheadY = 3200;
constexpr double kLetterheadGap = 25;
constexpr double kFooterX = 3000;
// Where the footer stands when the printable area reaches below it (A4); on a
// shorter one it moves up to the area's foot.
constexpr double kFooterY = 15000;
// Body text must end this far above the footer, else it goes on on the next page.
constexpr double kFooterGap = 240;
// Values wrap this far left of the logo and the letterhead lines below it.
constexpr double kLetterheadClearance = 120;
// The lines that each value of the project details may take, and the address: the
// block above the calculation stays so small that the report is one page.
constexpr int kValueLines = 3;
constexpr int kAddressLines = 7;
// Nothing is drawn smaller than this to fit a page; a page that does not fit even
// so goes on on the next.
constexpr double kLeastScale = 0.25;

// A surface that lays pages out as another does and draws nothing: it counts the
// pages and measures how far right and down the drawing reaches.
class PageMeasure final : public PageSurface {
public:
    explicit PageMeasure(const PageSurface& like) : PageSurface(like.decimalSeparator()), m_like(like) {}
    QSizeF printableSize() const override { return m_like.printableSize(); }
    int pages() const { return m_pages; }
    double right() const { return m_right; }
    double bottom() const { return m_bottom; }

protected:
    const QPaintDevice& metricsDevice() const override { return m_like.measuringDevice(); }
    bool drawText(double x, double y, const QString& text) override
    {
        reach(QRectF(x, y, textWidth(text), lineHeight()));
        return true;
    }
    bool drawPicture(QSvgRenderer&, const QRectF& rect) override
    {
        reach(rect);
        return true;
    }
    bool drawDrawing(const QRectF& rect, const Drawing&) override
    {
        reach(rect);
        return true;
    }
    bool finishPage() override
    {
        ++m_pages;
        return true;
    }
    bool finishDocument() override { return true; }

private:
    void reach(const QRectF& rect)
    {
        m_right = std::max(m_right, rect.right());
        m_bottom = std::max(m_bottom, rect.bottom());
    }

    const PageSurface& m_like;
    int m_pages = 0;
    double m_right = 0;
    double m_bottom = 0;
};

// How one page is placed on the printable area: its scale, and the footer's line
// (in the page's own twips).
struct PageFit {
    double scale = 1;
    double footerY = kFooterY;
};

// The pages of one copy: the report, then the working when the sources carry it.
enum class PageKind { Report, Calculation };

class ReportPage {
public:
    ReportPage(PageSurface& surface, const ReportSources& sources, const QString& today)
        : s(surface), sources(sources), a(sources.results), sheet(sources.sheet), details(sources.details),
          working(sources.working), today(today)
    {
    }

    QList<PageKind> kinds() const
    {
        QList<PageKind> kinds{PageKind::Report};
        if (working)
            kinds << PageKind::Calculation;
        return kinds;
    }

    // Works out where each kind of page goes on the surface's printable area, and how
    // the pages of a copy are numbered. Called once, before the first copy.
    void layOut()
    {
        for (PageKind kind : kinds())
            fits[std::size_t(kind)] = fitted(kind);
        if (!working) {
            pagesOfCopy = 0;
            return;
        }
        // A page that does not fit even at the smallest scale goes on on further
        // pages: count them, so that every page is numbered.
        pagesOfCopy = 0;
        for (PageKind kind : kinds()) {
            PageMeasure measure(s);
            ReportPage dry(measure, sources, today);
            dry.fits = fits;
            dry.pagesOfCopy = 2;
            dry.composePage(kind);
            firstPageOf[std::size_t(kind)] = pagesOfCopy;
            pagesOfCopy += measure.pages();
        }
    }

    // One page of a copy, with the letterhead on the report's first page and the
    // footer on every page. A copy that carries the calculation numbers its pages,
    // so that a page that comes apart can be put back.
    void composePage(PageKind kind)
    {
        const PageFit fit = fits[std::size_t(kind)];
        s.setPageScale(fit.scale);
        footerY = fit.footerY;
        pageOfCopy = firstPageOf[std::size_t(kind)];
        if (kind == PageKind::Calculation) {
            calculationPage();
            return;
        }
        firstPageOfCopy = true;
        if (details.printLogo)
            s.setKeepOut({letterheadArea()});
        s.setBodyLimit(bodyLimit(), [this] { endPage(); });
        body();
        s.clearBodyLimit();
        endPage();
    }

private:
    double bodyLimit() const { return footerY - kFooterGap; }

    // Where the page goes on the printable area, changing as little as it can: as laid
    // out, with the footer moved up to the area's foot if the area ends above it; else
    // with the footer at the foot even below its usual place; else drawn at the largest
    // scale at which it fits, its footer at the foot.
    PageFit fitted(PageKind kind) const
    {
        const auto footerAt = [&](double scale, bool atFoot) {
            PageMeasure measure(s);
            measure.setPageScale(scale);
            measure.setFontName(u"Arial"_s);
            measure.setFontSize(8);
            measure.setFontBold(false);
            const double foot = measure.pageHeight() - measure.lineHeight();
            return PageFit{scale, atFoot ? foot : std::min(kFooterY, foot)};
        };
        const auto fits = [&](const PageFit& fit) {
            PageMeasure measure(s);
            measure.setPageScale(fit.scale);
            ReportPage dry(measure, sources, today);
            dry.fits[std::size_t(kind)] = fit;
            dry.pagesOfCopy = working ? 2 : 0;
            dry.composePage(kind);
            // Half a twip for rounding; nothing printable is that small.
            constexpr double slack = 0.5;
            return measure.pages() == 1 && measure.right() <= measure.pageWidth() + slack
                   && measure.bottom() <= measure.pageHeight() + slack;
        };
        if (s.printableSize().isEmpty())
            return {};
        for (const bool atFoot : {false, true}) {
            const PageFit fit = footerAt(1, atFoot);
            if (fits(fit))
                return fit;
        }
        PageFit least = footerAt(kLeastScale, true);
        if (!fits(least))
            return least;
        double low = kLeastScale;
        double high = 1;
        for (int step = 0; step < 12; ++step) {
            const double middle = (low + high) / 2;
            const PageFit fit = footerAt(middle, true);
            if (fits(fit)) {
                low = middle;
                least = fit;
            } else {
                high = middle;
            }
        }
        return least;
    }

    void body()
    {
        // The title.
        s.setFontName(u"Arial"_s);
        s.setFontSize(13);
        s.setFontBold(true);
        s.print({CrLf});
        s.print({Tab{9}, u"Lightning Protection Calculations - Structural Risk Assessment "_s, CrLf, CrLf});

        // The project's particulars, each value wrapped at column 45.
        s.setFontSize(9);
        s.print({Tab{10}, u"Project Details"_s, CrLf});
        s.setFontBold(false);
        s.print({Tab{15}, u"Company name:"_s, Tab{45}, Wrapped{qs(details.company), kValueLines}});
        s.print({Tab{15}, u"Contact name:"_s, Tab{45}, Wrapped{qs(details.contact), kValueLines}});
        s.print({Tab{15}, u"Tel:"_s, Tab{45}, Wrapped{qs(details.telephone), kValueLines}});
        s.print({Tab{15}, u"Fax:"_s, Tab{45}, Wrapped{qs(details.fax), kValueLines}});
        s.print({Tab{15}, u"Project name:"_s, Tab{45}, Wrapped{qs(details.projectName), kValueLines}});
        s.print({Tab{15}, u"Project address:"_s});
        addressLines();
        s.print({u"\r"_s});
        s.print({Tab{15}, u"Project reference:"_s, Tab{45}, Wrapped{qs(details.reference), kValueLines}});
        s.print({Tab{15}, u"Date:"_s, Tab{45}, Wrapped{today, kValueLines}, CrLf, CrLf});

        // The collection area: a line for each dimension of the shape, four in all.
        heading(kAreaHeading);
        for (std::size_t i = 0; i < 4; ++i) {
            const bool last = i == 3;
            // The typed dimension may be long: it wraps like the project's values.
            const Wrapped value{qs(sheet.dimValue[i]), kValueLines};
            if (last) {
                s.print({Tab{15}, qs(sheet.dimCaption[i]), Tab{45}, value, CrLf});
            } else {
                s.print({Tab{15}, qs(sheet.dimCaption[i]), Tab{45}, value}, LineEnd::Continues);
            }
        }
        s.print({Tab{15}, u"Ac = "_s, a.Ac, u" square metres"_s, CrLf});

        heading(kFlashDensityHeading);
        s.print({Tab{15}, u"Ng = "_s, a.Ng, CrLf});

        heading(kStrikesHeading);
        s.print({Tab{15}, u"p = Ac x Ng x 1E-6"_s, CrLf});
        s.print({Tab{15}, u"p = "_s, a.P, CrLf});

        heading("4. Weighting Factors");
        s.print({Tab{15}, u"A - Use of Structure:"_s, Tab{60}, a.factor_A});
        s.print({Tab{15}, u"B - Type of construction:"_s, Tab{60}, a.factor_B});
        s.print({Tab{15}, u"C - Contents or consequential effects:"_s, Tab{60}, a.factor_C});
        s.print({Tab{15}, u"D - Degree of isolation:"_s, Tab{60}, a.factor_D});
        s.print({Tab{15}, u"E - Type of terrain:"_s, Tab{60}, a.factor_E, CrLf});
        s.print({Tab{15}, u"Overall weighting factor = AxBxCxDxE = "_s, a.totalfactor, CrLf});

        heading(kOverallRiskHeading);
        s.print({Tab{15}, u"po = probability of being struck x overall weighting factor"_s, CrLf});
        s.print({Tab{15}, u"po = "_s, a.Po, CrLf});

        heading("6. Calculation Results");
        s.print({Tab{15}, u"Overall risk factor = "_s, a.Po, CrLf});
        s.print({Tab{15}, u"Risk expressed as a probability of 1 in "_s, a.Prob, CrLf});
        s.print({Tab{15}, qs(sheet.thresholdSentence), CrLf});

        // The verdict, larger.
        s.setFontSize(14);
        s.print({Tab{15}, qs(a.Result)});
    }

    // A numbered heading in bold at column 10; the lines under it are not bold.
    void heading(std::string_view text)
    {
        s.setFontBold(true);
        s.print({Tab{10}, qs(text), CrLf});
        s.setFontBold(false);
    }

    // Each address line at column 45, the first beside its caption, which the line
    // above has just ended. A CR is dropped only where it ends a line, so bare line
    // feeds (pasted text) break lines too. The address takes at most kAddressLines
    // lines: the lines beyond join the last one, which ends in "…" where they no longer fit.
    void addressLines()
    {
        const QString address = qs(details.address);
        if (address.isEmpty())
            return;
        s.setCurrentX(0);
        s.setCurrentY(s.currentY() - s.lineHeight());
        QStringList lines;
        qsizetype start = 0;
        while (start < address.size() && lines.size() < kAddressLines) {
            qsizetype lf = address.indexOf(u'\n', start);
            if (lf < 0)
                lf = address.size();
            QString line = address.mid(start, lf - start);
            if (line.endsWith(u'\r'))
                line.chop(1);
            lines << line;
            start = lf + 1;
        }
        // The lines beyond, without the empty ones, join the last line; more than a
        // line's worth of them could never show, and the wrapping elides the rest.
        constexpr qsizetype kMostJoined = 4096;
        QString rest;
        while (start < address.size() && rest.size() <= kMostJoined) {
            qsizetype lf = address.indexOf(u'\n', start);
            if (lf < 0)
                lf = address.size();
            QStringView line = QStringView(address).mid(start, lf - start);
            if (line.endsWith(u'\r'))
                line.chop(1);
            start = lf + 1;
            if (line.isEmpty())
                continue;
            if (!rest.isEmpty())
                rest += u", "_s;
            rest += line;
        }
        if (!rest.isEmpty())
            lines.back() += (lines.back().isEmpty() ? QString() : u", "_s) + rest;
        s.print({Tab{45}, Wrapped{lines.join(CrLf), kAddressLines}});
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
        s.setCurrentY(footerY);
        s.setFontSize(8);
        s.setFontName(u"Arial"_s);
        s.setFontBold(false);
        s.print({QString::fromUtf8(FooterLine)});
        ++pageOfCopy;
        if (pagesOfCopy > 0) {
            // On the footer's line, ending where the letterhead does.
            const QString number = u"Page %1 of %2"_s.arg(pageOfCopy).arg(pagesOfCopy);
            s.setCurrentX(kLogoRect.right() - s.textWidth(number));
            s.setCurrentY(footerY);
            s.print({number});
        }
    }

    // Each calculation page starts with what ties it to its report: the project and
    // the date.
    void calculationHeading()
    {
        QStringList parts;
        if (!details.projectName.empty())
            parts << u"Project name: "_s + qs(details.projectName);
        if (!details.reference.empty())
            parts << u"Project reference: "_s + qs(details.reference);
        parts << u"Date: "_s + today;
        s.setFontName(u"Arial"_s);
        s.setFontSize(9);
        s.setFontBold(false);
        s.print({Tab{10}, Wrapped{parts.join(u"   ·   "_s), kValueLines}});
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
        s.setBodyLimit(bodyLimit(), nextPage);
        // The footer stands below the limit: it must not set the limit off.
        composeCalculationPage(s, *working, bodyLimit(), [&] {
            s.clearBodyLimit();
            nextPage();
            s.setBodyLimit(bodyLimit(), nextPage);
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
    const Results& a;
    const ResultSheet& sheet;
    const ProjectDetails& details;
    const CalculationWorking* working;
    const QString today;
    std::array<PageFit, 2> fits{};        // by PageKind
    std::array<int, 2> firstPageOf{};    // pages of the copy before the first of each kind
    double footerY = kFooterY;
    bool firstPageOfCopy = true;
    int pageOfCopy = 0;
    int pagesOfCopy = 0;  // 0: the pages are not numbered
};

}  // namespace

bool composeReport(PageSurface& surface, const ReportSources& sources, int copies, const Clock& clock,
                   Collation collation)
{
    // One date for the whole report, so that its copies and their pages agree.
    const QString today = QLocale().toString(clock.today(), QLocale::LongFormat);
    ReportPage page(surface, sources, today);
    page.layOut();
    const QList<PageKind> kinds = page.kinds();
    if (collation == Collation::Collated || kinds.size() == 1) {
        for (int copy = 0; copy < copies; ++copy) {
            for (PageKind kind : kinds)
                page.composePage(kind);
        }
    } else {
        for (PageKind kind : kinds) {
            for (int copy = 0; copy < copies; ++copy)
                page.composePage(kind);
        }
    }
    surface.endDoc();
    return !surface.failed();
}

namespace {

// The report on a printer or a PDF writer, its numbers with the user's decimal separator.
// Returns the empty text, or which step failed.
QString composeOn(QPagedPaintDevice& device, const ReportSources& sources, int copies, const Clock& clock,
                  Collation collation)
{
    PrinterSurface surface(device, localDecimalSeparator());
    if (composeReport(surface, sources, copies, clock, collation))
        return {};
    switch (surface.failure()) {
    case PrinterSurface::Failure::Start:
        return u"the print job could not be started"_s;
    case PrinterSurface::Failure::Finish:
        return u"the print job could not be handed over"_s;
    case PrinterSurface::Failure::Draw:
    case PrinterSurface::Failure::None:
        break;
    }
    return u"the report could not be drawn"_s;
}

// The PDF file of the report, on the paper and margins that `setUp` gives the writer.
QString writePdf(const QString& path, const ReportSources& sources, const Clock& clock,
                 const std::function<void(QPdfWriter&)>& setUp, int copies, Collation collation,
                 const WriteOptions& options, int* error)
{
    FileWriterDevice file(path, options);
    bool written = file.open(QIODevice::WriteOnly);
    if (written) {
        QPdfWriter pdf(&file);
        setUp(pdf);
        pdf.setTitle(reportTitle(sources.details));
        pdf.setCreator(programName() + u' ' + programVersion());
        // The surface ends the PDF writer's document, and says whether it could.
        written = composeOn(pdf, sources, copies, clock, collation).isEmpty();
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

}  // namespace

QString reportTitle(const ProjectDetails& details)
{
    const QString name = qs(details.projectName).trimmed();
    return name.isEmpty() ? QStringLiteral("Structural Risk Assessment") : name;
}

QString PrintReport(QPrinter& printer, const ReportSources& sources, const Clock& clock,
                    const PrintSystem* system)
{
    const int copies = std::max(1, printer.copyCount());
    const Collation collation = printer.collateCopies() ? Collation::Collated : Collation::Uncollated;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restoreCursor = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });

    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        // Printed to a file: written, checked and put in place as Export PDF writes.
        const QPageLayout layout = printer.pageLayout();
        const QString reason = writePdf(
            printer.outputFileName(), sources, clock, [&](QPdfWriter& pdf) { pdf.setPageLayout(layout); },
            copies, collation, {}, nullptr);
        return reason;
    }

    const QString queue = printer.printerName();
    if (system) {
        // Asked before anything is drawn: Qt's printer would take the pages and drop them.
        const QString refusal = system->refusal(queue);
        if (!refusal.isEmpty())
            return refusal;
    }
    const int jobBefore = system ? system->newestJob(queue) : -1;

    // We print every copy ourselves; the printer must not multiply them again.
    printer.setCopyCount(1);
    const auto restoreCopies = qScopeGuard([&] { printer.setCopyCount(copies); });
    printer.setDocName(reportTitle(sources.details));
    const QString failed = composeOn(printer, sources, copies, clock, collation);
    if (!failed.isEmpty())
        return failed;
    if (system) {
        // Read at once: any later question to the print system replaces what it said.
        const QString turnedAway = system->handOverError();
        if (!turnedAway.isEmpty()) {
            const int jobAfter = system->newestJob(queue);
            if (jobAfter < 0 || jobAfter <= jobBefore)
                return turnedAway;
        }
    }
    return {};
}

QString writeReportPdf(const QString& path, const ReportSources& sources, const Clock& clock,
                       const WriteOptions& options, int* error)
{
    return writeReportPdf(path, sources, clock, QPageSize::A4, options, error);
}

QString writeReportPdf(const QString& path, const ReportSources& sources, const Clock& clock,
                       QPageSize::PageSizeId paper, const WriteOptions& options, int* error)
{
    return writePdf(
        path, sources, clock, [paper](QPdfWriter& pdf) { pdf.setPageSize(QPageSize(paper)); }, 1,
        Collation::Collated, options, error);
}

QPageSize::PageSizeId localPaper(const QLocale& locale)
{
    // Where Letter is the paper in the shops.
    static constexpr QLocale::Territory kLetter[] = {
        QLocale::UnitedStates, QLocale::Canada,   QLocale::Mexico,    QLocale::PuertoRico,
        QLocale::Philippines,  QLocale::Chile,    QLocale::Colombia,  QLocale::Venezuela,
        QLocale::CostaRica,    QLocale::Guatemala, QLocale::Panama,   QLocale::DominicanRepublic,
        QLocale::ElSalvador,   QLocale::Nicaragua, QLocale::Belize,
    };
    const auto territory = locale.territory();
    return std::find(std::begin(kLetter), std::end(kLetter), territory) != std::end(kLetter) ? QPageSize::Letter
                                                                                             : QPageSize::A4;
}

}  // namespace vantorel
