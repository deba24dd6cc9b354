/*
 * Builds project details of about a megabyte, for one or two copies, and checks what composeReport
 * recorded on a RecordingSurface. The steps must end with a NewPage and then EndDoc. Each copy
 * must be one page with its footer and verdict, and no text may reach below the footer. A long
 * address prints seven lines per copy, and the company prints in its own column. initTestCase
 * fills the assessment and sheet once, and each data row wraps them with fresh ProjectDetails.
 */
#include "report/printreport.h"
#include "report/recordingsurface.h"
#include "tests/report/reportfixture.h"
#include "report/fontsubstitutes.h"

#include <QFontMetricsF>
#include <QImage>
#include <QSet>
#include <QTest>

#include <algorithm>

using namespace vantorel;
using Step = RecordingSurface::Step;
using Kind = RecordingSurface::Kind;

namespace {

// Counted in QString characters, 1,048,576. It is the length of the company rows, and half of it
// is the size above which an address counts as long.
constexpr qsizetype kMegabyte = 1 << 20;
constexpr double kFooterY = 15000;
const QString kFooter = QStringLiteral("Vantorel V2.0 - Calden Software Ltd");

QString repeated(const QString& pattern, qsizetype size)
{
    // Repeats the pattern once more than fits whole, then cuts it to size: a 32-character pattern
    // with size 1,048,576 gives 32,769 copies cut to exactly 32,768.
    return pattern.repeated(size / pattern.size() + 1).left(size);
}

// A 20,000-line address of about a megabyte, its lines numbered.
QString longAddress()
{
    QStringList lines;
    for (int i = 1; i <= 20000; ++i)
        lines << QStringLiteral("Unit %1, Long Industrial Estate, Caldenbury CS1").arg(i, 5, 10, QLatin1Char('0'));
    // Each line has a five-digit zero-padded number, and the lines are joined with CR LF, so every
    // line starts with "Unit ".
    return lines.join(QStringLiteral("\r\n"));
}

double lineHeight(const Step& step)
{
    QImage device(1, 1, QImage::Format_RGB32);
    device.setDotsPerMeterX(47244);
    device.setDotsPerMeterY(47244);
    QFont font(step.fontName);
    font.setPointSizeF(step.fontSize);
    font.setBold(step.bold);
    // Measuring on a 1×1 image with a set resolution keeps the result independent of the screen.
    // Line spacing in device pixels becomes 1440ths of an inch through the image's logical DPI.
    return QFontMetricsF(font, &device).lineSpacing() * 1440.0 / device.logicalDpiY();
}

}  // namespace

// Project details far larger than a page: the report still ends, one page a copy, with
// its footer and nothing drawn over or below it; each value shows as much of itself as
// its lines hold, ending in "…".
class TestLargeText : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void megabyteDetailsPrintWithoutHarm_data();
    void megabyteDetailsPrintWithoutHarm();

private:
    Results assessment;
    ResultSheet sheet;
    test::FixedClock clock{QDate(2026, 3, 9)};
};

void TestLargeText::initTestCase()
{
    installFontSubstitutes();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    test::fillWorkedExample(assessment, sheet);
}

void TestLargeText::megabyteDetailsPrintWithoutHarm_data()
{
    QTest::addColumn<QString>("company");
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("copies");

    const QString megabyte = repeated(QStringLiteral("Acme Lightning Surveys and Sons "), kMegabyte);
    QTest::newRow("megabyte company") << megabyte << QStringLiteral("Mill Lane") << 1;
    QTest::newRow("20,000-line address") << QStringLiteral("Acme") << longAddress() << 1;
    QTest::newRow("both, two copies") << megabyte << longAddress() << 2;
}

void TestLargeText::megabyteDetailsPrintWithoutHarm()
{
    QFETCH(QString, company);
    QFETCH(QString, address);
    QFETCH(int, copies);
    ProjectDetails details;
    details.company = company.toStdString();
    details.address = address.toStdString();
    details.reference = "Q-17/3";

    RecordingSurface surface;
    QVERIFY(composeReport(surface, {assessment, sheet, details}, copies, clock));

    const QList<Step>& steps = surface.steps();
    QVERIFY(!steps.isEmpty());
    // The last page must be closed before the document ends. The EndDoc step's page equals copies,
    // so the page counter advanced exactly once per copy.
    QCOMPARE(steps.back().kind, Kind::EndDoc);
    QCOMPARE(steps[steps.size() - 2].kind, Kind::NewPage);
    QCOMPARE(steps.back().page, copies);

    // The footer at its place, or lower down where the page needs the room.
    const Step* footer = surface.find(kFooter);
    QVERIFY(footer);
    QVERIFY(footer->y >= kFooterY);
    QList<int> footerPages;
    QList<int> verdictPages;
    QList<int> addressLinesPerCopy(copies);
    for (const Step& step : steps) {
        if (step.kind != Kind::Text)
            continue;
        const QString where = QStringLiteral("'%1' at %2 on page %3").arg(step.text.left(40)).arg(step.y).arg(step.page);
        if (step.text == kFooter) {
            QCOMPARE(step.y, footer->y);
            footerPages.append(step.page);
            continue;
        }
        // A text's bottom, its y plus one line height, may touch the footer's top but not pass it.
        QVERIFY2(step.y + lineHeight(step) <= footer->y, qPrintable(where));
        if (step.text == QStringLiteral("PROTECTION IS NOT REQUIRED"))
            verdictPages.append(step.page);
        if (step.text.startsWith(QStringLiteral("Unit ")) && step.fontName == QStringLiteral("Arial"))
            ++addressLinesPerCopy[step.page];
    }
    QList<int> everyPage;
    for (int page = 0; page < copies; ++page)
        everyPage.append(page);
    // Exactly one footer and one verdict on each page, in page order: for two copies both lists
    // must be {0, 1}.
    QCOMPARE(footerPages, everyPage);
    QCOMPARE(verdictPages, everyPage);
    // The address keeps to its seven lines.
    if (address.size() > kMegabyte / 2) {
        for (int lines : addressLinesPerCopy)
            QCOMPARE(lines, 7);
    }

    // The company's text starts where it always does, beside its caption.
    const Step* caption = surface.find(QStringLiteral("Company name:"));
    QVERIFY(caption);
    // The company's first piece is found by its place: first page, the caption's y, right of it,
    // and with its first 20 characters starting the company text.
    const auto value = std::find_if(steps.begin(), steps.end(), [&](const Step& s) {
        return s.kind == Kind::Text && s.page == 0 && company.startsWith(s.text.left(20)) && s.y == caption->y
               && s.x > caption->x;
    });
    QVERIFY2(value != steps.end(), "company name not printed beside its caption");

    // At its column, in order, as much of it as three lines hold, the last ending in "…".
    const auto contact = std::find_if(value, steps.end(), [](const Step& s) {
        return s.text == QStringLiteral("Contact name:");
    });
    QVERIFY(contact != steps.end());
    QStringList pieces;
    for (auto step = value; step != contact; ++step) {
        // Only Arial 9-point text between the two captions counts as the company's, and every
        // piece must start at the first piece's x.
        if (step->kind == Kind::Text && step->fontName == QStringLiteral("Arial") && step->fontSize == 9) {
            QCOMPARE(step->x, value->x);
            pieces << step->text;
        }
    }
    const QString ellipsis = QString(QChar(0x2026));
    if (company.size() > 1000) {
        QCOMPARE(pieces.size(), 3);
        QVERIFY2(pieces.back().endsWith(ellipsis), qPrintable(pieces.back()));
        pieces.back().chop(1);
    }
    const QString printed = pieces.join(QString());
    // Joined with nothing between them and trimmed at both ends, the pieces must reproduce the
    // start of the company, so no characters may be lost at the line breaks.
    QVERIFY2(company.startsWith(printed.trimmed()), qPrintable(printed.left(200)));
}

QTEST_MAIN(TestLargeText)
#include "tst_largetext.moc"
