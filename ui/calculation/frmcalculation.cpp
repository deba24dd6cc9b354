#include "ui/calculation/frmcalculation.h"

#include "ui/calculation/planwidget.h"
#include "ui/common/fonts.h"
#include "ui/common/twips.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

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
        std::vector<std::string> lines = step.given;
        lines.push_back(formulaLine(step));
        lines.push_back(step.substituted);
        lines.push_back(step.result);
        lines.insert(lines.end(), step.remarks.begin(), step.remarks.end());
        for (const std::string& line : lines) {
            if (!line.empty())
                out += QStringLiteral("<p style=\"margin:0px 0px 0px 18px\">%1</p>").arg(html(line));
        }
    }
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

    txtWorking = new QTextEdit(this);
    txtWorking->setObjectName(QStringLiteral("txtWorking"));
    txtWorking->setReadOnly(true);
    txtWorking->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    txtWorking->setLineWrapMode(QTextEdit::WidgetWidth);

    picPlan = new PlanWidget(this);
    picPlan->setObjectName(QStringLiteral("picPlan"));
    picPlan->setMinimumSize(twipsSize(4800, 4200));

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

    auto* panes = new QHBoxLayout;
    panes->addWidget(txtWorking, 3);
    panes->addWidget(picPlan, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdCopy);
    buttons->addWidget(cmdCalculationOk);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(panes, 1);
    layout->addLayout(buttons);
    resize(twipsSize(13200, 7800));
}

void FrmCalculation::showWorking(CalculationWorking working)
{
    m_working = std::move(working);
    txtWorking->setHtml(sheetHtml(m_working.sheet));
    picPlan->setPlan(m_working.plan);
}

void FrmCalculation::copySteps() const
{
    QGuiApplication::clipboard()->setText(QString::fromStdString(calculationSheetText(m_working.sheet)));
}

void FrmCalculation::keyPressEvent(QKeyEvent* event)
{
    // No cancel button: Escape leaves the window open.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace vantorel
