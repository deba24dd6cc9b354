#pragma once

#include "core/assessment.h"

#include <QWidget>

#include <array>
#include <vector>

class QGroupBox;
class QLabel;

namespace vantorel {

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

    QGroupBox* Frame6 = nullptr;
    QGroupBox* Frame7 = nullptr;
    QLabel* LblSumStrikes = nullptr;
    std::array<QLabel*, 4> lblDimCap{};  // lblDim1cap..lblDim4cap
    std::array<QLabel*, 4> lblSumDim{};  // lblSumDim1..lblSumDim4
    std::array<QLabel*, 5> factorValues{};  // LblSumFactorA..LblSumFactorE
    QLabel* LblSumArea = nullptr;
    QLabel* LblSumFactor = nullptr;
    QLabel* LblProb = nullptr;
    QLabel* lblRisk = nullptr;
    std::array<QLabel*, 2> Label11{};  // element 1 stands on the structure page
    QLabel* Label29 = nullptr;
    QLabel* lblResult = nullptr;

private:
    void createSummaryFrame();
    void createResultsFrame();
    QLabel* addRow(QGroupBox* frame, int top, const QString& captionName, const QString& caption,
                   const QString& valueName);
    void layOutValues();
    void nameValues();
    void centreOnDesignBox(QLabel* label, int left, int width, int top, double points);

    std::vector<QLabel*> m_captions;
    std::vector<QLabel*> m_values;
};

}  // namespace vantorel
