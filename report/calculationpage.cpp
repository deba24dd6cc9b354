#include "report/calculationpage.h"

#include "files/coretext.h"
#include "report/pagesurface.h"
#include "report/planpainter.h"

#include <QPainter>
#include <QStringList>

#include <algorithm>

namespace vantorel {

namespace {

using namespace Qt::Literals::StringLiterals;

const QString CrLf = u"\r\n"_s;

// The right edge of the letterhead: the report prints nothing wider.
constexpr double kRightEdge = 10845;
// A plan smaller than this goes on the next page.
constexpr double kLeastPlanHeight = 3600;
constexpr double kGreatestPlanHeight = 6000;
constexpr double kStepGap = 90;

// The text from `column`, broken between words before the right edge; further lines
// stand at `continuation`.
void printWrapped(PageSurface& s, const QString& text, int column, int continuation)
{
    QString line;
    int at = column;
    for (const QString& word : text.split(u' ')) {
        const QString longer = line.isEmpty() ? word : line + u' ' + word;
        if (!line.isEmpty() && s.columnX(at) + s.textWidth(longer) > kRightEdge) {
            s.print({Tab{at}, line});
            line = word;
            at = continuation;
        } else {
            line = longer;
        }
    }
    s.print({Tab{at}, line});
}

}  // namespace

CalculationWorking workingOf(const Results& r, char decimalSeparator)
{
    return {BuildCalculationSheet(r, decimalSeparator), BuildPlan(r, decimalSeparator)};
}

void composeCalculationPage(PageSurface& s, const CalculationWorking& working, double bodyLimit,
                            const std::function<void()>& nextPage)
{
    s.setFontName(u"Arial"_s);
    s.setFontSize(13);
    s.setFontBold(true);
    // The title on the page's second line, as the report's stands on its third, or
    // below a heading that takes more room.
    s.setCurrentX(0);
    s.setCurrentY(std::max(s.currentY(), s.lineHeight()));
    s.print({Tab{9}, u"Calculation"_s, CrLf});
    s.setFontSize(9);
    for (const CalculationStep& step : working.sheet.steps) {
        s.setFontBold(true);
        s.print({Tab{10}, qs(step.heading)});
        s.setFontBold(false);
        for (const std::string& line : stepLines(step))
            printWrapped(s, qs(line), 15, 18);
        s.setCurrentY(s.currentY() + kStepGap);
    }
    s.setCurrentY(s.currentY() + kStepGap);
    for (const std::string& note : working.sheet.footNotes)
        printWrapped(s, qs(note), 10, 10);

    s.setCurrentY(s.currentY() + kStepGap);
    const double headingHeight = s.lineHeight();
    if (working.plan.drawn && bodyLimit - s.currentY() - headingHeight < kLeastPlanHeight) {
        nextPage();
        s.setFontName(u"Arial"_s);
        s.setFontSize(9);
    }
    s.setFontBold(true);
    s.print({Tab{10}, u"Plan of the collection area"_s});
    s.setFontBold(false);
    if (!working.plan.drawn) {
        printWrapped(s, qs(working.plan.note), 15, 15);
        return;
    }
    const double left = s.columnX(15);
    const double top = s.currentY();
    const double width = kRightEdge - left;
    const double height = std::clamp(bodyLimit - top, 0.0, kGreatestPlanHeight);
    const PlanGeometry& plan = working.plan;
    s.paintDrawing(QRectF(left, top, width, height),
                   [&plan](QPainter& painter, const QRectF& target) { paintPlan(painter, plan, target); });
    s.setCurrentX(0);
    s.setCurrentY(top + height);
}

}  // namespace vantorel
