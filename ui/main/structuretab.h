#pragma once

#include "core/assessment.h"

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

// Tab 0: where the flash density comes from, the shape and its dimensions. Places are
// in the tab control's coordinates; the owner shifts the page's children afterwards.
class StructureTab : public QWidget {
    Q_OBJECT
public:
    StructureTab(Assessment& assessment, Alerts& alerts, QWidget* parent = nullptr);

    // What ValidateStructure and CalculateResults read from the page.
    StructurePage state() const;

    void clearDimensions();
    // Selects the flat roof and sets up its fields, also when it was selected already.
    void selectFirstShape();

    // Puts the page as an opened file has it, as if the user had chosen it: the United
    // Kingdom or World lists with their selected rows (-1 for none). Selecting the
    // United Kingdom this way leaves the map alone.
    void showFlashDensityChoice(bool unitedKingdom);
    void selectListEntries(int ukRow, int worldRow);

    std::array<FilteredLineEdit*, 4> dimensionFields() const { return {txtDim1, txtDim2, txtDim3, txtDim4}; }
    QWidget* focusTarget(FocusTarget target) const;

    QGroupBox* Frame9 = nullptr;
    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    QListWidget* List1 = nullptr;
    QListWidget* List2 = nullptr;
    std::array<QLabel*, 2> Label11{};  // element 0 stands on the results page
    QLabel* Label10 = nullptr;
    QPushButton* cmdMap = nullptr;

    QGroupBox* Frame8 = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* cboShape = nullptr;
    FilteredLineEdit* txtDim1 = nullptr;
    FilteredLineEdit* txtDim2 = nullptr;
    FilteredLineEdit* txtDim3 = nullptr;
    FilteredLineEdit* txtDim4 = nullptr;
    QLabel* lblDim1 = nullptr;
    QLabel* lblDim2 = nullptr;
    QLabel* lblDim3 = nullptr;
    QLabel* lblDim4 = nullptr;
    std::array<PictureBox*, kShapeCount> Picture1{};  // the diagram of each shape, one shown at a time

    QPushButton* cmdContinue1 = nullptr;

signals:
    // Option1 was clicked; the map's scroll position is reset after the page's own steps.
    void unitedKingdomChosen();
    void mapRequested();
    void continueClicked();

private:
    void createFlashDensityFrame();
    void createStructureFrame();
    void chooseUnitedKingdom();
    void chooseWorld();
    void selectShape(int index);

    Assessment& m_assessment;
    Alerts& m_alerts;
};

}  // namespace vantorel
