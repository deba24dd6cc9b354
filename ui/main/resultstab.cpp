#include "ui/main/resultstab.h"

#include "core/tables.h"
#include "files/coretext.h"
#include "ui/common/fonts.h"
#include "ui/common/twips.h"
#include "ui/main/pointerhints.h"

#include <QGroupBox>
#include <QLabel>
#include <QStyle>

#include <algorithm>

namespace vantorel {

namespace {

void setTextColour(QLabel* label, const QColor& colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

constexpr int kCaptionLeft = 240;
constexpr int kValueLeft = 5040;

}  // namespace

ResultsTab::ResultsTab(QWidget* parent) : QWidget(parent)
{
    createSummaryFrame();
    createResultsFrame();
    layOutValues();
}

QLabel* ResultsTab::addRow(QGroupBox* frame, int top, const QString& captionName, const QString& caption,
                           const QString& valueName)
{
    auto* captionLabel = new QLabel(caption, frame);
    captionLabel->setObjectName(captionName);
    captionLabel->move(twips(kCaptionLeft), twips(top));
    captionLabel->adjustSize();
    m_captions.push_back(captionLabel);

    auto* value = new QLabel(frame);
    value->setObjectName(valueName);
    value->move(twips(kValueLeft), twips(top));
    setTextColour(value, QColor(0, 0, 255));
    m_values.push_back(value);
    // Assistive tools tie the value to its caption.
    captionLabel->setBuddy(value);
    return value;
}

void ResultsTab::createSummaryFrame()
{
    Frame6 = new QGroupBox(QStringLiteral("Summary"), this);
    Frame6->setObjectName(QStringLiteral("Frame6"));
    Frame6->setGeometry(twipsRect(240, 840, 7935, 2895));

    LblSumStrikes = addRow(Frame6, 360, QStringLiteral("Label20"), QStringLiteral("Number of strikes to ground"),
                           QStringLiteral("LblSumStrikes"));
    for (int i = 0; i < 4; ++i) {
        lblSumDim[i] = addRow(Frame6, 600 + 240 * i, QStringLiteral("lblDim%1cap").arg(i + 1), QString(),
                              QStringLiteral("lblSumDim%1").arg(i + 1));
        lblDimCap[i] = m_captions.back();
    }
    const auto& tables = factorTables();
    for (int i = 0; i < 5; ++i) {
        const FactorTable& table = tables[std::size_t(i)];
        factorValues[i] = addRow(Frame6, 1560 + 240 * i, qs(table.summaryCaptionLabel), qs(table.summaryCaption),
                                  qs(table.summaryValueLabel));
    }
}

void ResultsTab::createResultsFrame()
{
    Frame7 = new QGroupBox(QStringLiteral("Results"), this);
    Frame7->setObjectName(QStringLiteral("Frame7"));
    Frame7->setGeometry(twipsRect(240, 3840, 7935, 2055));

    LblSumArea = addRow(Frame7, 360, QStringLiteral("Label28"), QStringLiteral("Collection area"),
                        QStringLiteral("LblSumArea"));
    LblSumFactor = addRow(Frame7, 600, QStringLiteral("Label11(0)"), QStringLiteral("Total weighting factor"),
                          QStringLiteral("LblSumFactor"));
    Label11[0] = m_captions.back();
    LblProb = addRow(Frame7, 840, QStringLiteral("Label27"), QStringLiteral("Probability of being struck"),
                     QStringLiteral("LblProb"));
    lblRisk = addRow(Frame7, 1080, QStringLiteral("Label26"), QStringLiteral("Overall risk factor"),
                     QStringLiteral("lblRisk"));

    Label29 = new QLabel(Frame7);
    Label29->setObjectName(QStringLiteral("Label29"));
    lblResult = new QLabel(Frame7);
    lblResult->setObjectName(QStringLiteral("lblResult"));
    Label29->setBuddy(lblResult);
}

// The announcement on reaching the page: each result with its caption, and the verdict
// with the sentence above it. On the page itself each value keeps its own text as its
// name, tied to its caption, so a screen reader going over the page reads the caption
// and the value once each.
QString ResultsTab::spokenResults() const
{
    QStringList parts = {Frame7->title()};
    for (QLabel* value : {LblSumArea, LblSumFactor, LblProb, lblRisk}) {
        const auto at = std::find(m_values.begin(), m_values.end(), value);
        const QString caption = m_captions[std::size_t(at - m_values.begin())]->text();
        if (!value->text().isEmpty())
            parts << caption + QStringLiteral(": ") + value->text();
    }
    if (!lblResult->text().isEmpty())
        parts << Label29->text() + QLatin1Char(' ') + lblResult->text();
    return parts.join(QStringLiteral(". "));
}

void ResultsTab::layOutValues()
{
    // The value column stands at its design place unless a caption in the substituted
    // font reaches it; then it moves right just enough to keep a gap.
    int column = twips(kValueLeft);
    for (QLabel* caption : m_captions) {
        caption->adjustSize();
        column = std::max(column, caption->geometry().right() + 1 + twips(120));
    }
    for (QLabel* value : m_values) {
        value->move(column, value->y());
        value->adjustSize();
    }
}

// Keeps a single-line label centred on the middle of its design box, shrinking its font
// where the substituted one would push it past the frame's edges.
void ResultsTab::centreOnDesignBox(QLabel* label, int left, int width, int top, double points)
{
    const int centre = twips(left + width / 2.0);
    const int margin = Frame7->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + twips(60);
    const int room = 2 * std::min(centre - margin, Frame7->width() - margin - centre);
    QFont font = sansSerifFont(points);
    label->setFont(font);
    label->adjustSize();
    while (label->width() > room && font.pointSizeF() > 6) {
        font.setPointSizeF(font.pointSizeF() - 0.25);
        label->setFont(font);
        label->adjustSize();
    }
    label->move(centre - label->width() / 2, twips(top));
}

void ResultsTab::showSheet(const ResultSheet& sheet)
{
    LblSumStrikes->setText(qs(sheet.strikesText));
    for (int i = 0; i < 4; ++i) {
        lblDimCap[i]->setText(qs(sheet.dimCaption[std::size_t(i)]));
        lblSumDim[i]->setText(qs(sheet.dimValue[std::size_t(i)]));
        // A row the shape does not use is empty, and hidden: assistive tools would read
        // an empty label in the frame by the frame's title ("Summary"). Nothing is drawn
        // either way.
        lblDimCap[i]->setHidden(lblDimCap[i]->text().isEmpty());
        lblSumDim[i]->setHidden(lblSumDim[i]->text().isEmpty());
    }
    for (int i = 0; i < 5; ++i)
        factorValues[i]->setText(qs(sheet.factorText[std::size_t(i)]));
    LblSumArea->setText(qs(sheet.areaText));
    LblSumFactor->setText(qs(sheet.totalFactorText));
    LblProb->setText(qs(sheet.probabilityText));
    lblRisk->setText(qs(sheet.riskText));
    layOutValues();

    QColor colour = palette().color(QPalette::WindowText);
    if (sheet.verdictColour == VerdictColour::Red)
        colour = QColor(255, 0, 0);
    else if (sheet.verdictColour == VerdictColour::Blue)
        colour = QColor(0, 0, 255);
    Label29->setText(qs(sheet.thresholdSentence));
    lblResult->setText(qs(sheet.verdictText));
    setTextColour(Label29, colour);
    setTextColour(lblResult, colour);
    centreOnDesignBox(Label29, 3645, 720, 1320, 9.75);
    centreOnDesignBox(lblResult, 3555, 945, 1680, 12);
}

void ResultsTab::watchPointer(PointerHints& hints)
{
    // The backgrounds clear the panel.
    hints.watch(Frame6, {HintSource::Empty});
    hints.watch(Frame7, {HintSource::Empty});
}

}  // namespace vantorel
