#pragma once

#include "core/tables.h"

#include <QWidget>

#include <vector>

class QGroupBox;
class QLabel;
class QPushButton;

namespace vantorel {

class Alerts;
class PointerHints;
class WrappingRadioButton;
struct NoteRule;

// One weighting-factor page (tabs 1 to 5), built from its factor table. Places are in
// the tab control's coordinates; the owner shifts the page's children afterwards. The
// page sets the order of its controls for the Tab key: the options, then Continue.
class FactorTab : public QWidget {
    Q_OBJECT
public:
    // factorIndex 0..4 stands for A..E.
    FactorTab(const FactorTable& table, int factorIndex, Alerts& alerts, QWidget* parent = nullptr);

    const FactorTable& table() const { return m_table; }
    // The page's part of the inputs: the chosen option's row from 0 at the top, -1 for none.
    int choice() const;
    // Chooses an option as a click would, without moving the focus; -1 takes the
    // choice away, as on a new assessment.
    void setChoice(int option);

    // Continue, as a click on it: refuses with "Choose an option" until an option is
    // chosen, else emits continued().
    void pressContinue();
    // Hides the page's note (lblNote1 on page B, lblNote2 on page C), as at the start.
    void hideNote();
    // Binds the pointer hints of the page's controls, and the notes they show and hide.
    void watchPointer(PointerHints& hints);

signals:
    // The user chose an option.
    void changed();
    void continued();

private:
    void addNote(const NoteRule& rule);
    void choose(int option);
    void showChoice(int option);
    void describeContinue();

    const FactorTable& m_table;
    Alerts& m_alerts;
    // The controls carry the program's names as objectNames, from the factor table:
    // the frame Frame1..Frame5, the options Option4..Option28, the value label
    // lblFactorA..LblFactorE and the Continue button cmdContinue2..cmdContinue6.
    QGroupBox* frame = nullptr;
    std::vector<WrappingRadioButton*> options;  // top to bottom, as the table lists them
    QLabel* valueLabel = nullptr;  // "Multiplying factor = " and the chosen factor; empty until chosen
    QPushButton* continueButton = nullptr;
    QLabel* note = nullptr;  // lblNote1 on page B, lblNote2 on page C; none on the others
    const NoteRule* m_noteRule = nullptr;  // where the pointer shows and hides the note
};

}  // namespace vantorel
