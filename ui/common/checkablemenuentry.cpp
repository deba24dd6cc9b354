/*
 * Installs an accessibility factory that answers for checkable actions shown in a menu, so
 * assistive tools hear whether an entry is ticked and can toggle it. The factory declines
 * separators, submenu actions and actions in no menu. The interface finds its menu through the
 * action's associated objects at each query, and reports itself invalid once the action is gone or
 * belongs to no menu.
 */
#include "ui/common/checkablemenuentry.h"

#include "ui/common/accessibleparts.h"

#include <QAccessible>
#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QWindow>

namespace vantorel {

namespace {

// Drops each ampersand that marks a mnemonic and keeps the character after it, so "Sa&ve" gives
// "Save" and "&&" gives one "&"; a trailing ampersand stays.
QString withoutMnemonic(const QString& caption)
{
    QString text;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&' && i + 1 < caption.size())
            ++i;
        text += caption[i];
    }
    return text;
}

class CheckableMenuEntryAccessible final : public AccessibleLeafWithActions {
public:
    explicit CheckableMenuEntryAccessible(QAction* action) : m_action(action) {}

    bool isValid() const override { return m_action && menu(); }
    QObject* object() const override { return m_action; }
    QWindow* window() const override { return menu() ? menu()->window()->windowHandle() : nullptr; }
    // A menu entry still: the menu counts only those among its children.
    QAccessible::Role role() const override { return QAccessible::MenuItem; }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        QMenu* owner = menu();
        if (!m_action || !owner) {
            state.invalid = true;
            return state;
        }
        state.checkable = true;
        state.checked = m_action->isChecked();
        // An entry counts as invisible while its menu is closed, even when the action itself is
        // visible.
        state.invisible = !owner->isVisible() || !m_action->isVisible();
        state.disabled = !m_action->isEnabled();
        state.focusable = true;
        state.focused = owner->activeAction() == m_action;
        return state;
    }

    QRect rect() const override
    {
        QMenu* owner = menu();
        if (!m_action || !owner)
            return {};
        // actionGeometry is in the menu's own coordinates; shifting it by the menu's global origin
        // gives screen coordinates.
        return owner->actionGeometry(m_action).translated(owner->mapToGlobal(QPoint(0, 0)));
    }

    QString text(QAccessible::Text kind) const override
    {
        if (!m_action)
            return {};
        switch (kind) {
        case QAccessible::Name:
            return withoutMnemonic(m_action->text());
        case QAccessible::Accelerator:
            return m_action->shortcut().toString(QKeySequence::NativeText);
        case QAccessible::Description:
            // Only the unchecked state is put into words here; the checked state reaches tools
            // through the checked flag of state().
            return m_action->isChecked() ? QString() : QStringLiteral("not checked");
        default:
            return {};
        }
    }

    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(menu()); }

    QStringList actionNames() const override { return {toggleAction()}; }
    // As choosing the entry: it ticks or unticks, and the menu closes.
    void doAction(const QString& action) override
    {
        if (m_action && m_action->isEnabled() && action == toggleAction())
            m_action->trigger();
    }

private:
    QMenu* menu() const
    {
        if (!m_action)
            return nullptr;
        // The first menu among the associated objects is taken; the same action may also sit in
        // toolbars or other widgets.
        for (QObject* owner : m_action->associatedObjects()) {
            if (auto* found = qobject_cast<QMenu*>(owner))
                return found;
        }
        return nullptr;
    }

    // QPointer becomes null when the action is deleted, which makes isValid false instead of
    // leaving a dangling pointer.
    QPointer<QAction> m_action;
};

QAccessibleInterface* checkableMenuEntryAccessible(const QString& className, QObject* object)
{
    auto* action = qobject_cast<QAction*>(object);
    if (className != QLatin1String("QAction") || !action || !action->isCheckable() || action->isSeparator()
        || action->menu())
        return nullptr;
    for (QObject* owner : action->associatedObjects()) {
        if (qobject_cast<QMenu*>(owner))
            return new CheckableMenuEntryAccessible(action);
    }
    return nullptr;
}

}  // namespace

void tellStateOfCheckableMenuEntries()
{
    installAccessibleFactoryOnce<checkableMenuEntryAccessible>();
}

}  // namespace vantorel
