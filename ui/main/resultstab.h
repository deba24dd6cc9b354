#pragma once

#include "core/assessment.h"

#include <QWidget>

#include <array>
#include <vector>

class QGroupBox;
class QLabel;

namespace vantorel {

class PointerHints;

// Tab 6: the Summary and Results frames showing the last calculation. Places are in
// the tab control's coordinates; the owner shifts the page's children afterwards.
class ResultsTab : public QWidget {
    Q_OBJECT
public:
    explicit ResultsTab(QWidget* parent = nullptr);

    void showSheet(const ResultSheet& sheet);
    // What a screen reader says on reaching the page: the Results frame's rows, each
    // with its caption, and the verdict with the sentence above it.
    QString spokenResults() const;

    // Binds the pointer hints of the page's frames.
    void watchPointer(PointerHints& hints);

private:
    void createSummaryFrame();
    void createResultsFrame();
    QLabel* addRow(QGroupBox* frame, int top, const QString& captionName, const QString& caption,
                   const QString& valueName);
    void layOutValues();
    void centreOnDesignBox(QLabel* label, int left, int width, int top, double points);

    // The program's names, also the objectNames. Each value label has a caption label
    // before it (Label20, lblDimNcap, Label21..Label25, Label28, Label11(0), Label27,
    // Label26), which assistive tools tie to it.
    QGroupBox* Frame6 = nullptr;  // frame "Summary": the inputs of the calculation
    QGroupBox* Frame7 = nullptr;  // frame "Results"
    QLabel* LblSumStrikes = nullptr;     // Ng, "Number of strikes to ground"
    std::array<QLabel*, 4> lblDimCap{};  // lblDim1cap..lblDim4cap: the dimensions' captions
    std::array<QLabel*, 4> lblSumDim{};  // lblSumDim1..lblSumDim4: the dimensions
    std::array<QLabel*, 5> factorValues{};  // LblSumFactorA..LblSumFactorE: the factors
    QLabel* LblSumArea = nullptr;    // Ac, "Collection area"
    QLabel* LblSumFactor = nullptr;  // totalfactor, "Total weighting factor"
    QLabel* LblProb = nullptr;       // Po, "Probability of being struck"
    QLabel* lblRisk = nullptr;       // "1 in N", "Overall risk factor"
    // Label11(0): the caption "Total weighting factor". Element 1 is the explanation
    // beside List1 on the structure page (StructureTab::Label11).
    std::array<QLabel*, 2> Label11{};
    QLabel* Label29 = nullptr;    // the sentence on the 1 in 100,000 threshold, over the verdict
    QLabel* lblResult = nullptr;  // the verdict, red or blue

    std::vector<QLabel*> m_captions;
    std::vector<QLabel*> m_values;
};

}  // namespace vantorel
