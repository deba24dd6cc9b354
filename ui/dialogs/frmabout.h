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

    // The program's names, also the objectNames.
    PictureBox* Image1 = nullptr;  // the photograph of lightning down the left side
    QLabel* Label4 = nullptr;      // the title "Vantorel", large and red
    QLabel* Label6 = nullptr;      // the version "V 2.0" beside it
    QLabel* Label1 = nullptr;      // what the program calculates
    QLabel* lblPublisher = nullptr;  // where the map's data comes from
    QPushButton* cmdAboutOk = nullptr;
    QGroupBox* Frame1 = nullptr;   // frame "Warning" (the details dialog has a Frame1 of its own)
    QLabel* Label5 = nullptr;      // the copyright warning inside it
};

}  // namespace vantorel
