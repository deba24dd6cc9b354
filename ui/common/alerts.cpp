#include "ui/common/alerts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>

namespace vantorel {

int captionWidth(const QString& caption)
{
    // Window managers draw captions in their own, often bold, font, beside the window's
    // icon and its buttons; the allowance covers an icon and three buttons.
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    const QFontMetrics metrics(font);
    return metrics.horizontalAdvance(caption) + 6 * metrics.height();
}

namespace {

// A message box is only as wide as its text, so a short message ("Choose an option")
// under a longer title had its caption cut ("Weig...or A"). The box is widened until
// its caption shows whole.
void fitCaption(QMessageBox& box)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    grid->addItem(new QSpacerItem(captionWidth(box.windowTitle()), 0, QSizePolicy::Fixed, QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

}  // namespace

void SystemAlerts::beep()
{
    QApplication::beep();
}

void SystemAlerts::warning(QWidget* parent, const QString& title, const QString& message)
{
    QMessageBox box(QMessageBox::Warning, title, message, QMessageBox::Ok, parent);
    fitCaption(box);
    box.exec();
}

SaveAnswer SystemAlerts::askToSave(QWidget* parent, const QString& title, const QString& question)
{
    QMessageBox box(QMessageBox::Warning, title, question,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    fitCaption(box);
    switch (box.exec()) {
    case QMessageBox::Save: return SaveAnswer::Save;
    case QMessageBox::Discard: return SaveAnswer::Discard;
    default: return SaveAnswer::Cancel;
    }
}

bool SystemAlerts::askToOverwrite(QWidget* parent, const QString& title, const QString& question)
{
    QMessageBox box(QMessageBox::Warning, title, question, QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

bool SystemAlerts::offerInstead(QWidget* parent, const QString& title, const QString& message,
                                const QString& instead)
{
    QMessageBox box(QMessageBox::Warning, title, message, QMessageBox::Cancel, parent);
    QPushButton* other = box.addButton(instead, QMessageBox::AcceptRole);
    box.setDefaultButton(other);
    box.setEscapeButton(QMessageBox::Cancel);
    box.exec();
    return box.clickedButton() == other;
}

}  // namespace vantorel
