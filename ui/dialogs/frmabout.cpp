#include "ui/dialogs/frmabout.h"

#include "files/programinfo.h"
#include "ui/common/buttonkeys.h"
#include "ui/common/accessibledescriptions.h"
#include "ui/common/centring.h"
#include "ui/common/framestyle.h"
#include "ui/common/fonts.h"
#include "ui/common/twips.h"
#include "ui/common/picturebox.h"

#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

#include <algorithm>

namespace vantorel {

namespace {

const char* const kWarning =
    "This program is protected by copyright, and unauthorised copying or distribution "
    "of it, or of any part of it, is prohibited";

QLabel* redTitle(const QString& text, const char* name, double points, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    QFont font(QStringLiteral("Times New Roman"));
    font.setPointSizeF(points);
    font.setItalic(true);
    label->setFont(font);
    QPalette red = label->palette();
    red.setColor(QPalette::WindowText, QColor(255, 0, 0));
    label->setPalette(red);
    return label;
}

// A wrapping label of fixed width, as tall as its text needs (at least `height`).
void placeWrapped(QLabel* label, int left, int top, int width, int height)
{
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QRect box = twipsRect(left, top, width, height);
    box.setHeight(std::max(box.height(), label->heightForWidth(box.width())));
    label->setGeometry(box);
}

}  // namespace

FrmAbout::FrmAbout(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About Vantorel"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setWindowIcon(QIcon(QStringLiteral(":/icon.svg")));
    setFont(sansSerifFont(8.25));
    setFixedSize(twipsSize(5670, 4110));

    Image1 = new PictureBox(QStringLiteral(":/about-lightning.svg"), PictureBox::Fit::Stretch, this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(twipsRect(120, 120, 1770, 3870));

    createTitle();

    cmdAboutOk = new QPushButton(QStringLiteral("Ok"), this);
    cmdAboutOk->setObjectName(QStringLiteral("cmdAboutOk"));
    cmdAboutOk->setToolTip(QStringLiteral("Left click to close"));
    cmdAboutOk->setAutoDefault(false);
    cmdAboutOk->setDefault(false);
    cmdAboutOk->setGeometry(twipsRect(4440, 2160, 1100, 395));
    connect(cmdAboutOk, &QPushButton::clicked, this, &FrmAbout::hide);

    createWarning();
    pressFocusedButtonOnEnter(this);
    cmdAboutOk->setFocus();
    // The frame's caption sits on its line, as on the main window's pages.
    auto* frameStyle = new FrameStyle;
    frameStyle->setParent(this);
    Frame1->setStyle(frameStyle);
    describeWithoutMouseWording(this);
}

void FrmAbout::createTitle()
{
    Label4 = redTitle(QStringLiteral("Vantorel"), "Label4", 27.75, this);
    Label4->move(twips(2040), twips(120));
    Label4->adjustSize();

    Label6 = redTitle(QStringLiteral("V ") + programVersion(), "Label6", 14.25, this);
    // Keep the version clear of a product name that came out wider than drawn.
    Label6->move(std::max(twips(4560), Label4->geometry().right() + twips(90)), twips(360));
    Label6->adjustSize();
    // A screen reader names the dialog and then reads its longer texts; the title and
    // the version are too short to be among them, so the name carries the version.
    setAccessibleName(windowTitle() + QLatin1Char(' ') + Label6->text());

    Label1 = new QLabel(
        QStringLiteral("BS6651:1999 Lightning Protection Structural Risk Assessment Calculations"),
        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(sansSerifFont(9.75));
    placeWrapped(Label1, 2040, 840, 3165, 720);

    // The room between the description and the Warning frame, left of Ok.
    lblPublisher = new QLabel(QStringLiteral("Map data: Natural Earth"), this);
    lblPublisher->setObjectName(QStringLiteral("lblPublisher"));
    lblPublisher->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    lblPublisher->setGeometry(twipsRect(2040, 1680, 2280, 750));
}

void FrmAbout::createWarning()
{
    Frame1 = new QGroupBox(QStringLiteral("Warning"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(twipsRect(2040, 2640, 3495, 1335));

    // The warning stands over the frame rather than in it: Qt tells assistive tools that
    // whatever is inside a titled frame is labelled by it, and a screen reader leaves such
    // labels out when it reads a dialog, so the warning went unheard.
    Label5 = new QLabel(QString::fromUtf8(kWarning), this);
    Label5->setObjectName(QStringLiteral("Label5"));
    placeWrapped(Label5, 120, 240, 3255, 975);
    Label5->move(Label5->pos() + Frame1->pos());
}

void FrmAbout::keyPressEvent(QKeyEvent* event)
{
    // No cancel button: Escape leaves the dialog open.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void FrmAbout::showEvent(QShowEvent* event)
{
    // Over the main window at every opening; a restore from the task bar keeps its place.
    if (!event->spontaneous())
        centreByFrame(this, parentWidget());
    QDialog::showEvent(event);
}

}  // namespace vantorel
