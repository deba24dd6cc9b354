#pragma once

#include "core/inputs.h"

#include <QDialog>

#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace vantorel {

class Alerts;
class Clock;
class FilteredLineEdit;

// "Project details": edits the particulars that head the printed report, which the
// main window keeps. Ok hides it and confirms the entries, so they survive between
// openings; the title-bar close cancels the opening instead, putting back the entries
// it began with, so that nothing confirmed earlier (or read from a file) is lost.
class FrmDetails : public QDialog {
    Q_OBJECT
public:
    FrmDetails(Alerts& alerts, const Clock& clock, QWidget* parent = nullptr);

    // Shows the dialog modally with `details` in its fields: what Ok confirmed, or
    // nothing when the title-bar close cancelled the opening.
    std::optional<ProjectDetails> edit(const ProjectDetails& details);

    // What the controls hold now; the address with "\r\n" between its lines.
    ProjectDetails projectDetails() const;
    // Fills the controls; the address may separate its lines with "\r\n" or "\n".
    void setProjectDetails(const ProjectDetails& details);

public slots:
    // The title-bar close: the entries go back to what they were at this opening.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void createFrame(Alerts& alerts, const Clock& clock);
    void createButtons();
    void setTabOrders();
    // Refuses an edit that would make the one-line box hold more than kMaxDetailLength
    // characters, naming the box by its caption.
    void keepWithinLength(QLineEdit* field, const QString& caption, Alerts& alerts);

    // The program's names, also the objectNames; the captions beside the fields are
    // Label6, Label1, Label7, Label8, Label2, Label3, Label9 and Label4, top to bottom.
    QGroupBox* Frame1 = nullptr;  // frame "Project details" round the fields
    QLineEdit* txtCompany = nullptr;
    QLineEdit* txtContact = nullptr;
    FilteredLineEdit* txtTel = nullptr;
    FilteredLineEdit* txtFax = nullptr;
    QLineEdit* txtProject = nullptr;
    QPlainTextEdit* txtLocation = nullptr;  // the project address, several lines
    QLineEdit* txtRef = nullptr;
    QLabel* Label5 = nullptr;  // today's date in the long format, as the report prints it
    QCheckBox* chkPrintLogo = nullptr;  // "Print Calden logo": the letterhead and logo on the report
    QPushButton* cmdDetailsOk = nullptr;

    ProjectDetails m_atOpening;  // what the entries were when the dialog was last opened
};

}  // namespace vantorel
