#pragma once

// Pasting as a user does: through the field's own context menu.

#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

namespace vantorel::test {

// Opens the field's context menu and chooses Paste; false when the menu or its Paste
// entry is not there.
inline bool pasteThroughContextMenu(QLineEdit* field)
{
    const QPoint at = field->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, field->mapToGlobal(at));
    QApplication::sendEvent(field, &event);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu)
        return false;
    QAction* paste = nullptr;
    for (QAction* action : menu->actions()) {
        if (action->text().startsWith(QStringLiteral("&Paste")))
            paste = action;
    }
    if (paste && paste->isEnabled())
        paste->trigger();
    menu->close();
    return paste && paste->isEnabled();
}

}  // namespace vantorel::test
