#include "ui/dialogs/frmdetails.h"

#include "files/coretext.h"

#include "files/clock.h"
#include "ui/common/alerts.h"
#include "ui/common/filteredlineedit.h"
#include "ui/common/buttonkeys.h"
#include "ui/common/accessibledescriptions.h"
#include "ui/common/centring.h"
#include "ui/common/framestyle.h"
#include "ui/common/fonts.h"
#include "ui/common/twips.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>

#include <algorithm>
#include <limits>
#include <memory>
#include <utility>
#include <type_traits>

namespace vantorel {

namespace {

// Right edge of the text boxes inside Frame1, in twips.
constexpr int kFieldsRight = 1320 + 3015;

QLabel* placeLabel(QLabel* label, const char* name, int left, int top)
{
    label->setObjectName(QString::fromLatin1(name));
    label->move(twips(left), twips(top));
    label->adjustSize();
    return label;
}

template <typename Edit>
Edit* placeField(Edit* edit, const char* name, int left, int top, int width, int height,
                 const char* tooltip)
{
    edit->setObjectName(QString::fromLatin1(name));
    edit->setToolTip(QString::fromUtf8(tooltip));
    QRect box = twipsRect(left, top, width, height);
    // A single-line box a little taller than laid out if its font needs it, and with
    // no length limit, so that long pasted details reach the report whole.
    if constexpr (std::is_base_of_v<QLineEdit, Edit>) {
        box.setHeight(std::max(box.height(), edit->sizeHint().height()));
        edit->setMaxLength(std::numeric_limits<int>::max());
    }
    edit->setGeometry(box);
    return edit;
}

}  // namespace

FrmDetails::FrmDetails(Alerts& alerts, const Clock& clock, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDetails"));
    setWindowTitle(QStringLiteral("Project details"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setWindowIcon(QIcon(QStringLiteral(":/icon.svg")));
    setFont(sansSerifFont(8.25));
    setFixedSize(twipsSize(4710, 5535));

    createFrame(alerts, clock);
    createButtons();
    setTabOrders();
    pressFocusedButtonOnEnter(this);
    txtCompany->setFocus();
    // The frame's caption sits on its line, as on the main window's pages.
    auto* frameStyle = new FrameStyle;
    frameStyle->setParent(this);
    Frame1->setStyle(frameStyle);
    describeWithoutMouseWording(this);
}

void FrmDetails::createFrame(Alerts& alerts, const Clock& clock)
{
    Frame1 = new QGroupBox(QStringLiteral("Project details"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(twipsRect(120, 120, 4455, 4455));

    // Each caption is its box's buddy, which names the box for assistive tools.
    QLabel* const Label6 = placeLabel(new QLabel(QStringLiteral("Company"), Frame1), "Label6", 120, 360);
    txtCompany = placeField(new QLineEdit(Frame1), "txtCompany", 1320, 360, 3015, 285,
                            "Enter the company name.");
    Label6->setBuddy(txtCompany);
    QLabel* const Label1 = placeLabel(new QLabel(QStringLiteral("Contact"), Frame1), "Label1", 120, 720);
    txtContact = placeField(new QLineEdit(Frame1), "txtContact", 1320, 720, 3015, 285,
                            "Enter the contact name.");
    Label1->setBuddy(txtContact);
    QLabel* const Label7 = placeLabel(new QLabel(QStringLiteral("Telephone"), Frame1), "Label7", 120, 1080);
    txtTel = placeField(new FilteredLineEdit(FilteredLineEdit::Kind::Phone, alerts, Frame1),
                        "txtTel", 1320, 1080, 3015, 285,
                        "Enter the company telephone number and STD code.");
    Label7->setBuddy(txtTel);
    QLabel* const Label8 = placeLabel(new QLabel(QStringLiteral("Fax"), Frame1), "Label8", 120, 1440);
    txtFax = placeField(new FilteredLineEdit(FilteredLineEdit::Kind::Phone, alerts, Frame1),
                        "txtFax", 1320, 1440, 3015, 285,
                        "Enter the company fax number and STD code.");
    Label8->setBuddy(txtFax);
    QLabel* const Label2 = placeLabel(new QLabel(QStringLiteral("Project name"), Frame1), "Label2", 120, 1800);
    txtProject = placeField(new QLineEdit(Frame1), "txtProject", 1320, 1800, 3015, 285,
                            "Enter the project name.");
    Label2->setBuddy(txtProject);
    QLabel* const Label3 = placeLabel(new QLabel(QStringLiteral("Project address"), Frame1), "Label3", 120, 2160);
    txtLocation = placeField(new QPlainTextEdit(Frame1), "txtLocation", 1320, 2160, 3015, 1365,
                             "Enter the address of the project.");
    Label3->setBuddy(txtLocation);
    txtLocation->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the next field, as in the single-line boxes.
    txtLocation->setTabChangesFocus(true);
    QLabel* const Label9 = placeLabel(new QLabel(QStringLiteral("Project ref"), Frame1), "Label9", 120, 3600);
    txtRef = placeField(new QLineEdit(Frame1), "txtRef", 1320, 3600, 3015, 285,
                        "Enter a referance or quotation number for the project.");
    Label9->setBuddy(txtRef);
    placeLabel(new QLabel(QStringLiteral("Date"), Frame1), "Label4", 120, 3960);
    const std::pair<QLineEdit*, QLabel*> oneLine[] = {{txtCompany, Label6}, {txtContact, Label1},
                                                      {txtTel, Label7},     {txtFax, Label8},
                                                      {txtProject, Label2}, {txtRef, Label9}};
    for (const auto& [field, caption] : oneLine)
        keepWithinLength(field, caption->text(), alerts);

    Label5 = new QLabel(QLocale().toString(clock.today(), QLocale::LongFormat), Frame1);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setToolTip(QStringLiteral("Todays date."));
    Label5->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Label5->setLineWidth(1);
    Label5->setAutoFillBackground(true);
    QPalette white = Label5->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    Label5->setPalette(white);
    // A long date in a wide font grows the box towards the fields' right edge
    // rather than being cut off.
    QRect dateBox = twipsRect(1320, 3960, 1575, 255);
    const int fitting = Label5->sizeHint().width() + twips(60);
    dateBox.setWidth(std::clamp(fitting, dateBox.width(), twips(kFieldsRight - 1320)));
    dateBox.setHeight(std::max(dateBox.height(), Label5->sizeHint().height()));
    Label5->setGeometry(dateBox);
}

void FrmDetails::keepWithinLength(QLineEdit* field, const QString& caption, Alerts& alerts)
{
    // What the box held before an edit that made it too long: that edit is undone whole,
    // never cut to fit, and said; a typed character only beeps.
    // Counted as the files and tables count them (characterCount), so that what the
    // box takes a file keeps.
    const auto length = [](const QString& text) { return characterCount(text.toStdString()); };
    auto accepted = std::make_shared<QString>(field->text());
    connect(field, &QLineEdit::textChanged, field, [accepted, length](const QString& text) {
        if (length(text) <= kMaxDetailLength)
            *accepted = text;
    });
    connect(field, &QLineEdit::textEdited, this, [this, field, caption, accepted, length, &alerts](const QString& text) {
        const std::ptrdiff_t now = length(text);
        if (now <= kMaxDetailLength)
            return;
        const std::ptrdiff_t added = now - length(*accepted);
        field->setText(*accepted);
        alerts.beep();
        if (added > 1)
            alerts.warning(this, windowTitle(),
                           QStringLiteral("%1 holds at most %2 characters: the %3 characters were not taken.")
                               .arg(caption)
                               .arg(kMaxDetailLength)
                               .arg(added));
    });
}

void FrmDetails::createButtons()
{
    chkPrintLogo = new QCheckBox(QStringLiteral("Print Calden logo"), this);
    chkPrintLogo->setObjectName(QStringLiteral("chkPrintLogo"));
    chkPrintLogo->setToolTip(QStringLiteral("Deselect this item if printing on headed paper."));
    chkPrintLogo->setChecked(true);
    QRect box = twipsRect(240, 4680, 1575, 255);
    box.setSize(box.size().expandedTo(chkPrintLogo->sizeHint()));
    chkPrintLogo->setGeometry(box);

    cmdDetailsOk = new QPushButton(QStringLiteral("Ok"), this);
    cmdDetailsOk->setObjectName(QStringLiteral("cmdDetailsOk"));
    cmdDetailsOk->setToolTip(QStringLiteral("Left click to close"));
    // Neither default nor cancel button: Enter in a field must not close the dialog
    // (Enter on the focused button itself still presses it).
    cmdDetailsOk->setAutoDefault(false);
    cmdDetailsOk->setDefault(false);
    cmdDetailsOk->setGeometry(twipsRect(3480, 5040, 1100, 375));
    connect(cmdDetailsOk, &QPushButton::clicked, this, &FrmDetails::accept);
}

void FrmDetails::setTabOrders()
{
    QWidget* const order[] = {txtCompany, txtContact, txtTel, txtFax, txtProject,
                              txtLocation, txtRef, chkPrintLogo, cmdDetailsOk};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

std::optional<ProjectDetails> FrmDetails::edit(const ProjectDetails& details)
{
    setProjectDetails(details);
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return projectDetails();
}

ProjectDetails FrmDetails::projectDetails() const
{
    ProjectDetails details;
    details.company = txtCompany->text().toStdString();
    details.contact = txtContact->text().toStdString();
    details.telephone = txtTel->text().toStdString();
    details.fax = txtFax->text().toStdString();
    details.projectName = txtProject->text().toStdString();
    details.address = txtLocation->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")).toStdString();
    details.reference = txtRef->text().toStdString();
    details.printLogo = chkPrintLogo->isChecked();
    return details;
}

void FrmDetails::setProjectDetails(const ProjectDetails& details)
{
    txtCompany->setText(qs(details.company));
    txtContact->setText(qs(details.contact));
    txtTel->setText(qs(details.telephone));
    txtFax->setText(qs(details.fax));
    txtProject->setText(qs(details.projectName));
    txtLocation->setPlainText(qs(details.address).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    txtRef->setText(qs(details.reference));
    chkPrintLogo->setChecked(details.printLogo);
}

void FrmDetails::keyPressEvent(QKeyEvent* event)
{
    // No cancel button: Escape leaves the dialog open.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void FrmDetails::showEvent(QShowEvent* event)
{
    // Over the main window at every opening; a restore from the task bar keeps its place.
    if (!event->spontaneous()) {
        centreByFrame(this, parentWidget());
        m_atOpening = projectDetails();
    }
    QDialog::showEvent(event);
}

void FrmDetails::reject()
{
    // Closing by the title bar cancels this opening only: throwing the entries away
    // would lose details confirmed earlier with Ok or read from a file, and keeping
    // the edits would let a cancelled opening count.
    setProjectDetails(m_atOpening);
    QDialog::reject();
}

}  // namespace vantorel
