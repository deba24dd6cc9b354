#pragma once

#include "core/assessment.h"
#include "core/inputs.h"

#include <QWidget>

#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace vantorel {

class Alerts;
class FilteredLineEdit;
class PictureBox;
class PointerHints;

// Tab 0: where the flash density comes from, the shape and its dimensions. Places are
// in the tab control's coordinates; the owner shifts the page's children afterwards.
// The page sets the order of its controls for the Tab key.
class StructureTab : public QWidget {
    Q_OBJECT
public:
    explicit StructureTab(Alerts& alerts, QWidget* parent = nullptr);

    // The page's part of the inputs: what ValidateStructure and CalculateResults read.
    StructurePage state() const;
    // Puts the page as `page` has it, as if the user had chosen it: the United Kingdom
    // or World list with their selected rows (-1 for none; choosing the United Kingdom
    // this way leaves the map alone), the shape, then the texts of the fields it shows.
    void setState(const StructurePage& page);
    // The page as at the start of an assessment's structure: the flat roof with its
    // fields empty; the flash density choice stays.
    void resetShape();

    // Continue, as a click on it: checks the page (ValidateStructure) and refuses as
    // a user meets it, or emits continued().
    void pressContinue();
    // Binds the pointer hints of the page's controls.
    void watchPointer(PointerHints& hints);

signals:
    // The user changed an input of the page.
    void changed();
    // Option1 was clicked; the map's scroll position is reset after the page's own steps.
    void unitedKingdomChosen();
    void mapRequested();
    // Continue found the page complete.
    void continued();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createFlashDensityFrame();
    void createStructureFrame();
    void setFocusOrder();
    void chooseUnitedKingdom();
    void chooseWorld();
    void showFlashDensityChoice(bool unitedKingdom);
    void selectListEntries(int ukRow, int worldRow);
    void selectShape(int index);
    void clearDimensions();
    std::array<FilteredLineEdit*, 4> dimensionFields() const { return {txtDim1, txtDim2, txtDim3, txtDim4}; }
    QWidget* focusTarget(FocusTarget target) const;
    static void tellCurrentEntry(QListWidget* list);

    Alerts& m_alerts;

    // The controls keep the program's names, which are also their objectNames.
    QGroupBox* Frame9 = nullptr;     // frame "Lightning flash density"
    QRadioButton* Option1 = nullptr;  // "United Kingdom": List1 and Label11(1) shown
    QRadioButton* Option2 = nullptr;  // "World": List2 and Label10 shown
    QListWidget* List1 = nullptr;     // UK flash densities read off the map (ukFlashDensities())
    QListWidget* List2 = nullptr;     // thunderstorm days a year for the world (worldThunderstormDays())
    // Label11(1): the explanation beside List1. Label11 is one control array with an
    // element on each page: element 0 is the results page's caption "Total weighting
    // factor" (ResultsTab::Label11).
    std::array<QLabel*, 2> Label11{};
    QLabel* Label10 = nullptr;        // the explanation beside List2, in Label11(1)'s place
    QPushButton* cmdMap = nullptr;    // "Show Map": opens the flash density map frmMap

    QGroupBox* Frame8 = nullptr;  // frame "Details of structure"
    QLabel* Label1 = nullptr;     // "Shape:", the caption of cboShape
    QComboBox* cboShape = nullptr;  // the shape list, in shapes() order
    // The dimension text boxes; what each holds, and whether it is shown, depends on the
    // shape (core/shapes.h). lblDimN is the caption beside txtDimN.
    FilteredLineEdit* txtDim1 = nullptr;
    FilteredLineEdit* txtDim2 = nullptr;
    FilteredLineEdit* txtDim3 = nullptr;
    FilteredLineEdit* txtDim4 = nullptr;
    QLabel* lblDim1 = nullptr;
    QLabel* lblDim2 = nullptr;
    QLabel* lblDim3 = nullptr;
    QLabel* lblDim4 = nullptr;
    // Picture1(0..4): the diagram of each shape beside the fields, one shown at a time
    // (the map window's Picture1 is another thing: its viewport).
    std::array<PictureBox*, kShapeCount> Picture1{};

    QPushButton* cmdContinue1 = nullptr;  // the page's Continue: ValidateStructure, then page A
};

}  // namespace vantorel
