#include "ui/common/accessibledescriptions.h"

#include <QWidget>

namespace vantorel {

namespace {

const QLatin1String kMouseWording("Left click to ");

void describe(QWidget* widget)
{
    const QString tooltip = widget->toolTip();
    if (!tooltip.startsWith(kMouseWording) || !widget->accessibleDescription().isEmpty())
        return;
    QString description = tooltip.mid(kMouseWording.size());
    if (!description.isEmpty())
        description[0] = description[0].toUpper();
    widget->setAccessibleDescription(description);
}

}  // namespace

void describeWithoutMouseWording(QWidget* root)
{
    describe(root);
    for (QWidget* widget : root->findChildren<QWidget*>())
        describe(widget);
}

}  // namespace vantorel
