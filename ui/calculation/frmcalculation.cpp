#include "ui/calculation/frmcalculation.h"

#include "ui/calculation/planwidget.h"
#include "ui/common/announcer.h"
#include "ui/common/buttonkeys.h"
#include "ui/common/fonts.h"
#include "ui/common/twips.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace vantorel {

namespace {

QString html(const std::string& text)
{
    return QString::fromStdString(text).toHtmlEscaped();
}

// Bold headings over their lines, indented as in the plain text.
QString sheetHtml(const CalculationSheet& sheet)
{
    QString out;
    for (const CalculationStep& step : sheet.steps) {
        out += QStringLiteral("<p style=\"margin-top:8px; margin-bottom:2px\"><b>%1</b></p>").arg(html(step.heading));
        for (const std::string& line : stepLines(step))
            out += QStringLiteral("<p style=\"margin:0px 0px 0px 18px\">%1</p>").arg(html(line));
    }
    for (std::size_t i = 0; i < sheet.footNotes.size(); ++i)
        out += QStringLiteral("<p style=\"margin-top:%1px; margin-bottom:0px\">%2</p>")
                   .arg(i == 0 ? 10 : 0)
                   .arg(html(sheet.footNotes[i]));
    return out;
}

}  // namespace

FrmCalculation::FrmCalculation(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCalculation"));
    setWindowTitle(QStringLiteral("Calculation"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    setWindowIcon(QIcon(QStringLiteral(":/icon.svg")));
    setFont(sansSerifFont());
    setModal(false);

    lblOutOfDate = new QLabel(
        QStringLiteral("The inputs have changed since this calculation; it is brought up to date when Results is "
                       "reached again"),
        this);
    lblOutOfDate->setObjectName(QStringLiteral("lblOutOfDate"));
    lblOutOfDate->setWordWrap(true);
    lblOutOfDate->hide();

    txtWorking = new QTextEdit(this);
    txtWorking->setObjectName(QStringLiteral("txtWorking"));
    txtWorking->setReadOnly(true);
    txtWorking->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    txtWorking->setLineWrapMode(QTextEdit::WidgetWidth);
    // No caption stands over the steps; a screen reader names the box by this.
    txtWorking->setAccessibleName(QStringLiteral("Steps of the calculation"));

    picPlan = new PlanWidget(this);
    picPlan->setObjectName(QStringLiteral("picPlan"));
    picPlan->setMinimumSize(twipsSize(4800, 3600));

    cmdCopy = new QPushButton(QStringLiteral("Copy"), this);
    cmdCopy->setObjectName(QStringLiteral("cmdCopy"));
    cmdCopy->setToolTip(QStringLiteral("Left click to copy the calculation as text"));
    cmdCopy->setFixedSize(twipsSize(1095, 375));
    connect(cmdCopy, &QPushButton::clicked, this, &FrmCalculation::copySteps);

    cmdCalculationOk = new QPushButton(QStringLiteral("Ok"), this);
    cmdCalculationOk->setObjectName(QStringLiteral("cmdCalculationOk"));
    cmdCalculationOk->setToolTip(QStringLiteral("Left click to close"));
    cmdCalculationOk->setFixedSize(twipsSize(1095, 375));
    connect(cmdCalculationOk, &QPushButton::clicked, this, &FrmCalculation::hide);
    for (QPushButton* button : {cmdCopy, cmdCalculationOk}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }

    // The steps above the plan, as on the printed page.
    auto* panes = new QSplitter(Qt::Vertical, this);
    panes->setObjectName(QStringLiteral("splitWorking"));
    panes->setChildrenCollapsible(false);
    panes->addWidget(txtWorking);
    panes->addWidget(picPlan);
    panes->setStretchFactor(0, 3);
    panes->setStretchFactor(1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdCopy);
    buttons->addWidget(cmdCalculationOk);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblOutOfDate);
    layout->addWidget(panes, 1);
    layout->addLayout(buttons);
    resize(twipsSize(9600, 11400));
    pressFocusedButtonOnEnter(this);
}

void FrmCalculation::placeBeside(const QWidget& main)
{
    const QRect beside = main.frameGeometry();
    const QScreen* screen = main.screen();
    if (!screen)
        return;
    const QRect room = screen->availableGeometry();
    // The frame adds a little around the client area; keep clear of it too.
    const int gap = twips(120);
    const int least = minimumSizeHint().width();
    const int leftRoom = beside.left() - gap - room.left();
    const int rightRoom = room.right() - beside.right() - gap;
    const int height = std::clamp(room.height() - 2 * gap, minimumSizeHint().height(), twips(11400));
    int width = 0;
    int left = 0;
    if (std::max(leftRoom, rightRoom) - 2 * gap >= least) {
        // Beside it, on the side with more room.
        width = std::min(std::max(leftRoom, rightRoom) - 2 * gap, twips(9600));
        left = rightRoom >= leftRoom ? beside.right() + gap : beside.left() - gap - width;
    } else {
        // No room beside it: as narrow as it goes, at the screen's left edge, over the
        // main window's captions rather than its figures, which stand on its right.
        width = std::max(least, leftRoom);
        left = room.left();
    }
    resize(width, height);
    const int top = std::clamp(beside.top(), room.top(), std::max(room.top(), room.bottom() - height - gap));
    move(std::clamp(left, room.left(), std::max(room.left(), room.right() - width)), top);
}

void FrmCalculation::showWorking(CalculationWorking working)
{
    m_working = std::move(working);
    txtWorking->setHtml(sheetHtml(m_working.sheet));
    picPlan->setPlan(m_working.plan);
}

void FrmCalculation::setOutOfDate(bool outOfDate)
{
    lblOutOfDate->setVisible(outOfDate);
}

bool FrmCalculation::isOutOfDate() const
{
    return !lblOutOfDate->isHidden();
}

void FrmCalculation::copySteps() const
{
    QGuiApplication::clipboard()->setText(QString::fromStdString(calculationSheetText(m_working.sheet)));
    // The clipboard shows nothing on screen; a screen reader is told the copy was made.
    announce(cmdCopy, QStringLiteral("The calculation was copied as text"));
}

void FrmCalculation::keyPressEvent(QKeyEvent* event)
{
    // Escape does what the title bar's close button does: the window hides and keeps
    // its working. It has nothing typed that Escape could lose.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace vantorel
