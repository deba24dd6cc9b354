/*
 * Walks a widget and all its descendants, giving each one whose tooltip starts with the mouse
 * wording an accessible description made of the remaining words, capitalised.
 */
#include "ui/common/accessibledescriptions.h"

#include <QWidget>

namespace vantorel {

namespace {

const QLatin1String kMouseWording("Left click to ");

void describe(QWidget* widget)
{
    const QString tooltip = widget->toolTip();
    // A description that is already set is kept, so a hand-written one or an earlier run is never
    // overwritten.
    if (!tooltip.startsWith(kMouseWording) || !widget->accessibleDescription().isEmpty())
        return;
    widget->setAccessibleDescription(descriptionWithoutMouseWording(tooltip));
}

}  // namespace

QString descriptionWithoutMouseWording(const QString& tooltip)
{
    if (!tooltip.startsWith(kMouseWording))
        return tooltip;
    QString description = tooltip.mid(kMouseWording.size());
    if (!description.isEmpty())
        description[0] = description[0].toUpper();
    return description;
}

void describeWithoutMouseWording(QWidget* root)
{
    describe(root);
    for (QWidget* widget : root->findChildren<QWidget*>())
        describe(widget);
}

}  // namespace vantorel
