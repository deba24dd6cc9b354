#pragma once

#include "core/assessment.h"
#include "core/inputs.h"
#include "files/recentfiles.h"
#include "io/filestamp.h"

#include <QMainWindow>

#include <array>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QStatusBar;

namespace vantorel {

class Alerts;
class Announcer;
class Clock;
class FactorTab;
class FileDialogs;
class FrmAbout;
class FrmCalculation;
class FrmDetails;
class FrmMap;
class PrintDialog;
class PointerHints;
class PrintSystem;
class FrameStyle;
class ResultsTab;
class StructureTab;
class PictureBox;
class WizardTabWidget;
struct CalculationWorking;

// frmMain (its objectName): the seven-page wizard of one assessment, with its buttons,
// menus and hints. The controls keep the program's names, which are also their
// objectNames: a kind prefix (cmd button, mnu menu entry, txt text box, lbl label,
// cbo drop-down list) and a role, or the kind and a number (Frame9, Label11, Option14).
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // The beep and warning box, the clock and the print dialog are the outside world's;
    // tests pass recording ones.
    MainWindow(Alerts& alerts, const Clock& clock, PrintDialog& printDialog, QWidget* parent = nullptr);
    ~MainWindow() override;

    // What the user has given, as the pages and the details dialog hold it: what the
    // window would write to a file now.
    AssessmentInputs inputs() const;
    // The last calculation as it ran (the report, the Calculation window and Copy
    // describe it, whatever has been chosen since), and its texts.
    const Results& results() const { return m_results; }
    const ResultSheet& resultSheet() const { return m_sheet; }
    // The project details that head the report, as the details dialog confirmed them
    // or a file brought them; the assessment file keeps them.
    const ProjectDetails& projectDetails() const { return m_project; }
    void setProjectDetails(const ProjectDetails& details);

    // The secondary windows, created on first use and kept until the program ends.
    FrmMap* mapWindow();
    FrmDetails* detailsDialog();
    FrmAbout* aboutDialog();
    FrmCalculation* calculationWindow();
    bool hasMapWindow() const { return m_map != nullptr; }

    // The file choosers are the system's unless a test gives its own.
    void setFileDialogs(FileDialogs& dialogs);
    // What Print asks the print system (whether a queue takes jobs, whether the job
    // reached it); the system's unless a test gives its own, nothing asked when null.
    void setPrintSystem(std::unique_ptr<PrintSystem> system);
    // Reads an assessment file into the window without asking about unsaved changes
    // (the command line's file); a bad file is reported and changes nothing.
    bool openFile(const QString& path);
    // The attached file, empty while none is.
    QString filePath() const { return m_filePath; }

    // Whether the report carries the calculation; kept in the assessment file.
    bool includeCalculation() const { return m_includeCalculation; }
    void setIncludeCalculation(bool include);

signals:
    void includeCalculationChanged(bool include);
    // An input of the calculation was changed: the structure page or a factor choice.
    void inputsChanged();
    // The results were worked out, on reaching the results page.
    void resultsCalculated();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void createTabs();
    void createButtons();
    void createMenus();
    void createStatusBar(const Clock& clock);
    void createNotes();
    void describeNotes();
    void setFocusOrder();
    void watchPointer();
    void load();

    void goToPage(int page);
    void tabChanged(int tab);
    void cancel();
    void exitProgram();
    void calculateResults();
    FactorChoices factorChoices() const;
    void setHint(const QString& text);
    void hideNotes();
    void announceLater(std::function<QString()> text);
    void tellDone(const QString& text);
    void tellActive();
    void takeActivation();
    bool takesFocus(const QWidget* control) const;
    qsizetype orderIndex(const QWidget* widget) const;
    QWidget* nextInOrder(qsizetype from, bool forward, bool skipExit) const;
    void focusFirstControl();
    void keepFocusOnScreen();

    void printReport();
    void showProjectDetails();
    void showAbout();
    void showMap();
    void resetMap();
    void showCalculation();
    void showWhetherCalculationIsCurrent();
    CalculationWorking working() const;

    // The File menu's commands on assessment files (filecommands.cpp).
    void createFileActions();
    void createRecentFileActions();
    void watchForChanges();
    void newAssessment();
    void openAssessment();
    void openRecent(int index);
    bool save();
    bool saveAs();
    bool saveTo(const QString& path);
    bool mayOverwriteAttachedFile();
    void exportPdf();
    // Asks about unsaved changes, to an attached file or to a new assessment never
    // saved; false when the user chose to stay (Cancel, or a save that failed).
    bool maybeSave();
    void resetToStart();
    void setInputs(const AssessmentInputs& inputs);
    void walkToFurthestPage();
    void updateModified();
    void updateCaption();
    void updateRecentMenu();
    QString suggestedPath(const QString& suffix) const;

    Alerts& m_alerts;
    const Clock& m_clock;
    PrintDialog& m_printDialog;
    std::unique_ptr<PrintSystem> m_printSystem;
    FrmMap* m_map = nullptr;
    FrmDetails* m_details = nullptr;
    FrmAbout* m_about = nullptr;
    FrmCalculation* m_calculation = nullptr;
    Results m_results;  // the last calculation
    ResultSheet m_sheet;
    ProjectDetails m_project;
    PointerHints* m_pointerHints = nullptr;
    QList<QWidget*> m_focusOrder;
    bool m_placed = false;
    std::unique_ptr<FileDialogs> m_systemFileDialogs;
    FileDialogs* m_fileDialogs = nullptr;
    RecentFiles m_recentFiles;
    QString m_filePath;
    AssessmentInputs m_savedInputs;  // what the attached file holds; a new assessment while none is
    FileStamp m_savedStamp;      // the attached file as it was opened or last saved
    bool m_includeCalculation = false;
    FrameStyle* m_frameStyle = nullptr;
    Announcer* m_announcer = nullptr;  // what a screen reader should say without a focus change

    // The wizard's tab control: page 0 Structure, 1..5 the factors A..E, 6 Results
    // (kResultsPage).
    WizardTabWidget* SSTab1 = nullptr;
    int m_page = 0;  // the page the wizard is on, as goToPage left it
    StructureTab* m_structureTab = nullptr;
    std::array<FactorTab*, 5> m_factorTabs{};
    ResultsTab* m_resultsTab = nullptr;

    PictureBox* Image2 = nullptr;        // the publisher's logo at the bottom left
    QPushButton* cmdCancel = nullptr;    // shown once past the structure page: back to the start
    QPushButton* cmdPrint = nullptr;     // shown on reaching the results
    QPushButton* cmdExit = nullptr;
    QStatusBar* StatusBar1 = nullptr;    // the pointer hints, and today's date
    QLabel* m_hintPanel = nullptr;
    QLabel* m_datePanel = nullptr;

    QMenu* mnuFile = nullptr;
    QMenu* mnuOptions = nullptr;
    QMenu* mnuHelp = nullptr;
    QAction* mnuNew = nullptr;
    QAction* mnuOpen = nullptr;
    QAction* mnuSave = nullptr;
    QAction* mnuSaveAs = nullptr;
    QAction* mnuExportPdf = nullptr;
    std::array<QAction*, RecentFiles::kMaxCount> mnuRecent{};
    QAction* spaceRecent = nullptr;  // the separator between the recent files and Exit
    QAction* mnuPrint = nullptr;
    QAction* space1 = nullptr;       // the separator under Print
    QAction* mnuExit = nullptr;
    QAction* mnuProject = nullptr;
    QAction* mnuCalculation = nullptr;
    QAction* mnuIncludeCalculation = nullptr;
    QAction* mnuAbout = nullptr;
};

}  // namespace vantorel
