/*
 * Gives assistive tools a replacement accessible object for radio buttons, registered through
 * installAccessibleFactoryOnce. The object names the button by its accessible name, or else by its
 * caption with mnemonic marks removed. It drops the label relation to a parent group box, reports
 * the button as checkable with its checked state, and offers a press action ahead of the base
 * actions.
 */
#include "ui/common/optionaccessible.h"

#include "ui/common/accessibleparts.h"

#include <QAccessibleWidget>
#include <QGroupBox>
#include <QRadioButton>

namespace vantorel {

namespace {

// The caption without the ampersand that marks a mnemonic ("&&" stands for one "&").
QString withoutMnemonic(const QString& caption)
{
    QString text;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // An ampersand skips to the next character, which is kept. "&Yes" gives "Yes", "A&&B"
        // gives "A&B", and a trailing "&" is kept because nothing follows it.
        if (caption[i] == u'&' && i + 1 < caption.size())
            ++i;
        text += caption[i];
    }
    return text;
}

class OptionAccessible final : public QAccessibleWidget {
public:
    explicit OptionAccessible(QRadioButton* option) : QAccessibleWidget(option, QAccessible::RadioButton) {}

    // Not QAccessibleWidget's name, which for a control in a titled frame is the title.
    QString text(QAccessible::Text kind) const override
    {
        if (kind != QAccessible::Name)
            return QAccessibleWidget::text(kind);
        const QString name = option()->accessibleName();
        return name.isEmpty() ? withoutMnemonic(option()->text()) : name;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = option()->isChecked();
        return state;
    }

    QList<std::pair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override
    {
        auto found = QAccessibleWidget::relations(match);
        // frame is null when the parent is not a group box, and then nothing is removed. Otherwise
        // only Label relations pointing at the frame go, and other relations to it stay.
        const QObject* frame = qobject_cast<QGroupBox*>(option()->parentWidget());
        found.removeIf([frame](const auto& relation) {
            return frame && relation.first && relation.first->object() == frame
                && relation.second.testFlag(QAccessible::Label);
        });
        return found;
    }

    // The press action comes first, so it is the one tools take as the default.
    QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }

    void doAction(const QString& action) override
    {
        if (action == pressAction()) {
            // A disabled button ignores the action, which is still reported as handled.
            if (option()->isEnabled())
                option()->click();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

private:
    QRadioButton* option() const { return static_cast<QRadioButton*>(widget()); }
};

QAccessibleInterface* optionAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String("QRadioButton"))
        if (auto* option = qobject_cast<QRadioButton*>(object))
            return new OptionAccessible(option);
    return nullptr;
}

}  // namespace

void nameOptionsByTheirOwnCaption()
{
    installAccessibleFactoryOnce<optionAccessible>();
}

}  // namespace vantorel
