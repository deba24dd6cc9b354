#pragma once

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QStringList>

namespace vantorel {

// Installs an accessibility factory the first time it is asked for; later calls do
// nothing. Each control that brings its own interface asks as it is made.
template <QAccessible::InterfaceFactory factory>
void installAccessibleFactoryOnce()
{
    static const bool installed = (QAccessible::installFactory(factory), true);
    Q_UNUSED(installed);
}

// What every accessible object without children of its own answers alike (an entry of
// a list, a menu entry, a tab), and whose text assistive tools cannot change.
class AccessibleLeaf : public QAccessibleInterface {
public:
    void setText(QAccessible::Text, const QString&) override {}
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
};

// The same with actions, which assistive tools take without key bindings.
class AccessibleLeafWithActions : public AccessibleLeaf, public QAccessibleActionInterface {
public:
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

}  // namespace vantorel
