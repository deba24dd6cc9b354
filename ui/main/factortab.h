#pragma once

#include "core/assessment.h"
#include "core/tables.h"

#include <QWidget>

#include <vector>

class QGroupBox;
class QLabel;
class QPushButton;

namespace vantorel {

class WrappingRadioButton;

// One weighting-factor page (tabs 1 to 5), built from its factor table. Places are in
// the tab control's coordinates; the owner shifts the page's children afterwards.
class FactorTab : public QWidget {
    Q_OBJECT
public:
    // factorIndex 0..4 stands for A..E; the chosen factor is stored in the assessment.
    FactorTab(const FactorTable& table, int factorIndex, Assessment& assessment, QWidget* parent = nullptr);

    const FactorTable& table() const { return m_table; }
    // True once any option of the page has been chosen.
    bool hasChoice() const;
    // The chosen option's row from 0 at the top, -1 for none.
    int choice() const;
    // Chooses an option as a click would, without moving the focus; -1 takes the
    // choice away, as on a new assessment.
    void setChoice(int option);
    // A red remark inside the frame, hidden until pointer movement shows it; the page's `note`.
    QLabel* addNote(const QString& name, const QString& text, int left, int top, int width, int height);

    // The controls carry the program's names as objectNames, from the factor table:
    // the frame Frame1..Frame5, the options Option4..Option28, the value label
    // lblFactorA..LblFactorE and the Continue button cmdContinue2..cmdContinue6.
    QGroupBox* frame = nullptr;
    std::vector<WrappingRadioButton*> options;  // top to bottom, as the table lists them
    QLabel* valueLabel = nullptr;  // "Multiplying factor = " and the chosen factor; empty until chosen
    QPushButton* continueButton = nullptr;
    QLabel* note = nullptr;  // lblNote1 on page B, lblNote2 on page C; none on the others

signals:
    void continueClicked();

private:
    void choose(int option);
    void showChoice(int option);
    void describeContinue();

    const FactorTable& m_table;
    int m_factorIndex;
    Assessment& m_assessment;
};

}  // namespace vantorel
