#include "ui/common/filedialogs.h"

#include <QFileDialog>

namespace vantorel {

QString SystemFileDialogs::openFileName(QWidget* parent, const QString& caption, const QString& suggestion,
                                        const QString& filter)
{
    return QFileDialog::getOpenFileName(parent, caption, suggestion, filter);
}

QString SystemFileDialogs::saveFileName(QWidget* parent, const QString& caption, const QString& suggestion,
                                        const QString& filter, const QString& defaultSuffix)
{
    QFileDialog dialog(parent, caption, suggestion, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(defaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

}  // namespace vantorel
