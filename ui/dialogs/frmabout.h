#pragma once

#include <QDialog>

class QGroupBox;
class QLabel;
class QPushButton;

namespace vantorel {

class PictureBox;

// "About Vantorel": name, version, what the program calculates and the copyright
// warning. Ok and the title-bar close both just hide it.
class FrmAbout : public QDialog {
    Q_OBJECT
public:
    explicit FrmAbout(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void createTitle();
    void createWarning();

    PictureBox* Image1 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* lblPublisher = nullptr;
    QPushButton* cmdAboutOk = nullptr;
    QGroupBox* Frame1 = nullptr;
    QLabel* Label5 = nullptr;
};

}  // namespace vantorel
