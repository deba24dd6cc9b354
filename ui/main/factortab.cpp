#include "ui/main/factortab.h"

#include "core/numbertext.h"
#include "files/coretext.h"
#include "files/decimalseparator.h"
#include "ui/common/accessibledescriptions.h"
#include "ui/common/fonts.h"
#include "ui/common/twips.h"
#include "ui/common/alerts.h"
#include "ui/main/optiongroupfocus.h"
#include "ui/main/pointerhints.h"
#include "ui/main/wrappingradiobutton.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace vantorel {

FactorTab::FactorTab(const FactorTable& table, int factorIndex, Alerts& alerts, QWidget* parent)
    : QWidget(parent), m_table(table), m_alerts(alerts)
{
    frame = new QGroupBox(qs(table.frameCaption), this);
    frame->setObjectName(qs(table.frameName));
    frame->setGeometry(twipsRect(240, 840, 7935, 4575));

    for (std::size_t i = 0; i < table.options.size(); ++i) {
        const FactorOption& option = table.options[i];
        auto* button = new WrappingRadioButton(qs(option.text), frame);
        button->setObjectName(qs(option.control));
        button->setToolTip(QStringLiteral("Left click to choose the option"));
        const int top = 360 + 480 * int(i);
        button->setGeometry(twipsRect(360, top, option.width, 375));
        // A substituted font may need a few pixels more for two lines; grow about the
        // design line rather than clip.
        const int needed = button->heightForText();
        if (needed > button->height())
            button->setGeometry(button->x(), button->y() - (needed - button->height()) / 2, button->width(), needed);
        connect(button, &WrappingRadioButton::clicked, this, [this, i] { choose(int(i)); });
        connect(button, &QRadioButton::toggled, this, &FactorTab::changed);
        options.push_back(button);
    }

    valueLabel = new QLabel(frame);
    valueLabel->setObjectName(qs(table.labelName));
    valueLabel->setFont(sansSerifFont(9.75));
    QPalette palette = valueLabel->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 255));
    valueLabel->setPalette(palette);
    valueLabel->move(twips(360), twips(3960));
    valueLabel->resize(0, 0);
    if (factorIndex == 0) {
        // Factor A's label alone is drawn on the active-border colour.
        valueLabel->setBackgroundRole(QPalette::Midlight);
        valueLabel->setAutoFillBackground(true);
    }

    continueButton = new QPushButton(tr("Continue"), this);
    continueButton->setObjectName(qs(table.continueName));
    continueButton->setToolTip(qs(table.continueTooltip));
    continueButton->setGeometry(twipsRect(7080, 5520, table.continueWidth, 375));
    connect(continueButton, &QPushButton::clicked, this, &FactorTab::pressContinue);
    describeContinue();

    for (const NoteRule& rule : notes()) {
        if (rule.factor == factorIndex)
            addNote(rule);
    }
    QList<QWidget*> order(options.begin(), options.end());
    order << continueButton;
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    keepOneTabStop(QList<QRadioButton*>(options.begin(), options.end()));
}

void FactorTab::pressContinue()
{
    if (choice() < 0) {
        m_alerts.beep();
        m_alerts.warning(window(), qs(m_table.pageCaption), qs(kChooseAnOption));
        continueButton->setFocus();
        return;
    }
    emit continued();
}

void FactorTab::hideNote()
{
    if (note)
        note->hide();
}

void FactorTab::watchPointer(PointerHints& hints)
{
    // The frame's background hides the page's note, if it has one.
    hints.watch(frame, {HintSource::Empty, {}, {}, note, note ? NoteEffect::Hide : NoteEffect::None});
    hints.watch(continueButton, {HintSource::Fixed, m_table.continueHint});
    if (!m_noteRule)
        return;
    for (int row : m_noteRule->shownOver)
        hints.watch(options.at(std::size_t(row)), {HintSource::None, {}, {}, note, NoteEffect::Show});
    for (int row : m_noteRule->hiddenOver)
        hints.watch(options.at(std::size_t(row)), {HintSource::None, {}, {}, note, NoteEffect::Hide});
}

int FactorTab::choice() const
{
    for (std::size_t i = 0; i < options.size(); ++i) {
        if (options[i]->isChecked())
            return int(i);
    }
    return -1;
}

void FactorTab::setChoice(int option)
{
    if (option >= 0 && option < int(options.size())) {
        options[std::size_t(option)]->setChecked(true);
        showChoice(option);
        return;
    }
    // One exclusive option stays checked unless exclusivity is lifted for a moment.
    for (WrappingRadioButton* button : options) {
        button->setAutoExclusive(false);
        button->setChecked(false);
        button->setAutoExclusive(true);
    }
    valueLabel->clear();
    valueLabel->resize(0, 0);
    describeContinue();
}

void FactorTab::addNote(const NoteRule& rule)
{
    m_noteRule = &rule;
    note = new QLabel(qs(rule.text), frame);
    note->setObjectName(qs(rule.name));
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QPalette palette = note->palette();
    palette.setColor(QPalette::WindowText, QColor(255, 0, 0));
    note->setPalette(palette);
    const QRect box = twipsRect(rule.left, rule.top, rule.width, rule.height);
    note->setGeometry(box.x(), box.y(), box.width(), note->heightForWidth(box.width()));
    note->hide();
    // A note shows while the keyboard focus is on an option that shows it; a screen
    // reader hears it as part of that option's description.
    for (int row : rule.shownOver) {
        WrappingRadioButton* option = options.at(std::size_t(row));
        describeWithoutMouseWording(option);
        const QString described = option->accessibleDescription();
        option->setAccessibleDescription(described.isEmpty() ? note->text() : described + QStringLiteral(". ") + note->text());
    }
}

void FactorTab::choose(int option)
{
    showChoice(option);
    continueButton->setFocus();
}

void FactorTab::showChoice(int option)
{
    const float factor = m_table.options[std::size_t(option)].value;
    valueLabel->setText(qs(kFactorLabelPrefix) + QString::fromStdString(numberText(factor, localDecimalSeparator())));
    valueLabel->adjustSize();
    describeContinue();
}

// A choice moves the focus on to Continue, and the value label changes away from it.
// Continue's description carries the chosen factor, so a screen reader says it after
// "Continue" as part of the focus's move; a separate announcement would cut that short.
void FactorTab::describeContinue()
{
    const QString purpose = descriptionWithoutMouseWording(continueButton->toolTip());
    const QString value = valueLabel->text();
    continueButton->setAccessibleDescription(value.isEmpty() ? purpose : value + QStringLiteral(". ") + purpose);
}

}  // namespace vantorel
