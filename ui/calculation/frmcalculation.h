#pragma once

#include "report/calculationpage.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTextEdit;

namespace vantorel {

class PlanWidget;

// "Calculation": the steps of the last calculation as selectable text beside the plan
// of the collection area. Not modal; Ok, Escape and the title-bar close hide it.
class FrmCalculation : public QDialog {
    Q_OBJECT
public:
    explicit FrmCalculation(QWidget* parent = nullptr);

    // Shows this working from now on.
    void showWorking(CalculationWorking working);
    // Says at the top whether the inputs have changed since the calculation shown.
    void setOutOfDate(bool outOfDate);
    bool isOutOfDate() const;
    const CalculationWorking& working() const { return m_working; }
    // Puts the steps on the clipboard as plain text.
    void copySteps() const;
    // Sizes and moves the window to stand beside `main`, on the side with more room,
    // within the screen; where the screen has no room beside it, over its left side,
    // clear of the figures on its right.
    void placeBeside(const QWidget& main);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    CalculationWorking m_working;
    QLabel* lblOutOfDate = nullptr;  // the line saying the working is of an earlier calculation
    QTextEdit* txtWorking = nullptr;
    PlanWidget* picPlan = nullptr;
    QPushButton* cmdCopy = nullptr;
    QPushButton* cmdCalculationOk = nullptr;
};

}  // namespace vantorel
