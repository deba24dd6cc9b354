#pragma once

#include "files/projectdetails.h"

#include <QDialog>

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

// "Project details": the particulars that head the printed report. Its controls are
// the only storage. Ok hides it, so the entries survive between openings; the
// title-bar close cancels the opening instead, putting back the entries it began with,
// so that nothing confirmed earlier (or read from a file) is lost.
class FrmDetails : public QDialog {
    Q_OBJECT
public:
    FrmDetails(Alerts& alerts, const Clock& clock, QWidget* parent = nullptr);

    // What the controls hold now; the address with "\r\n" between its lines.
    ProjectDetails projectDetails() const;
    // Fills the controls, as an opened assessment file does; the address may separate
    // its lines with "\r\n" or "\n".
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

    QGroupBox* Frame1 = nullptr;
    QLineEdit* txtCompany = nullptr;
    QLineEdit* txtContact = nullptr;
    FilteredLineEdit* txtTel = nullptr;
    FilteredLineEdit* txtFax = nullptr;
    QLineEdit* txtProject = nullptr;
    QPlainTextEdit* txtLocation = nullptr;
    QLineEdit* txtRef = nullptr;
    QLabel* Label5 = nullptr;
    QCheckBox* chkPrintLogo = nullptr;
    QPushButton* cmdDetailsOk = nullptr;

    ProjectDetails m_atOpening;  // what the entries were when the dialog was last opened
};

}  // namespace vantorel
