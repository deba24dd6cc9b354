/*
 * Keeps an option group to one Tab stop: the checked button, or the first while none is checked,
 * takes StrongFocus and the rest ClickFocus, recomputed for the whole group on every toggle.
 */
#include "ui/main/optiongroupfocus.h"

#include <QRadioButton>

#include <algorithm>

namespace vantorel {

namespace {

void updateTabStops(const QList<QRadioButton*>& group)
{
    const auto checked = std::find_if(group.begin(), group.end(), [](QRadioButton* b) { return b->isChecked(); });
    QRadioButton* stop = checked != group.end() ? *checked : group.front();
    for (QRadioButton* button : group)
        button->setFocusPolicy(button == stop ? Qt::StrongFocus : Qt::ClickFocus);
}

}  // namespace

void keepOneTabStop(const QList<QRadioButton*>& group)
{
    // Returns early because updateTabStops reads group.front().
    if (group.isEmpty())
        return;
    updateTabStops(group);
    for (QRadioButton* button : group)
        QObject::connect(button, &QRadioButton::toggled, button, [group] { updateTabStops(group); });
}

}  // namespace vantorel
