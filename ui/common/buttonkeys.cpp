#include "ui/common/buttonkeys.h"

#include <QKeyEvent>
#include <QPushButton>

namespace vantorel {

namespace {

// Sits on the window: a push button that is not a dialog's auto-default button lets
// Enter pass up to its window, where this takes it.
class EnterPressesButton final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        const auto modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if (!enter || modifiers != Qt::NoModifier)
            return false;
        // Enter reached the window unhandled from the window's focus widget.
        auto* button = qobject_cast<QPushButton*>(static_cast<QWidget*>(watched)->focusWidget());
        if (!button || !button->isEnabled() || !button->isVisible())
            return false;
        // A held key presses once, not again with every repeat.
        if (!key->isAutoRepeat())
            button->click();
        return true;
    }
};

}  // namespace

void pressFocusedButtonOnEnter(QWidget* window)
{
    window->installEventFilter(new EnterPressesButton(window));
}

}  // namespace vantorel
