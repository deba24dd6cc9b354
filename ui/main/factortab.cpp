#include "ui/main/factortab.h"

#include "core/numbertext.h"
#include "files/coretext.h"
#include "files/decimalseparator.h"
#include "ui/common/accessibledescriptions.h"
#include "ui/common/fonts.h"
#include "ui/common/twips.h"
#include "ui/main/wrappingradiobutton.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace vantorel {

FactorTab::FactorTab(const FactorTable& table, int factorIndex, Assessment& assessment, QWidget* parent)
    : QWidget(parent), m_table(table), m_factorIndex(factorIndex), m_assessment(assessment)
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
    connect(continueButton, &QPushButton::clicked, this, &FactorTab::continueClicked);
    describeContinue();
}

bool FactorTab::hasChoice() const
{
    return !valueLabel->text().isEmpty();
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
    m_assessment.factor(m_factorIndex) = 0;
    valueLabel->clear();
    valueLabel->resize(0, 0);
    describeContinue();
}

QLabel* FactorTab::addNote(const QString& name, const QString& text, int left, int top, int width, int height)
{
    note = new QLabel(text, frame);
    note->setObjectName(name);
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QPalette palette = note->palette();
    palette.setColor(QPalette::WindowText, QColor(255, 0, 0));
    note->setPalette(palette);
    const QRect box = twipsRect(left, top, width, height);
    note->setGeometry(box.x(), box.y(), box.width(), note->heightForWidth(box.width()));
    note->hide();
    return note;
}

void FactorTab::choose(int option)
{
    showChoice(option);
    continueButton->setFocus();
}

void FactorTab::showChoice(int option)
{
    float& factor = m_assessment.factor(m_factorIndex);
    factor = m_table.options[std::size_t(option)].value;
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
