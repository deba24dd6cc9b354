#include "ui/common/filedialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace vantorel {

QString withSuffix(const QString& path, const QString& suffix)
{
    QString named = path;
    while (named.endsWith(u'.'))
        named.chop(1);
    if (!named.endsWith(u'.' + suffix, Qt::CaseInsensitive))
        named += u'.' + suffix;
    return named;
}

QString SystemFileDialogs::openFileName(QWidget* parent, const QString& caption, const QString& suggestion,
                                        const QString& filter)
{
    return QFileDialog::getOpenFileName(parent, caption, suggestion, filter);
}

QString SystemFileDialogs::saveFileName(QWidget* parent, const QString& caption, const QString& suggestion,
                                        const QString& filter, const QString& defaultSuffix,
                                        QString* chosenFilter)
{
    QFileDialog dialog(parent, caption, suggestion, filter);
    if (chosenFilter)
        dialog.selectNameFilter(*chosenFilter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The dialog would ask about the name as typed, and add no suffix to a name with a
    // dot in it; the question must be about the file that will be written.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    while (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        const QString path = withSuffix(dialog.selectedFiles().constFirst(), defaultSuffix);
        if (chosenFilter)
            *chosenFilter = dialog.selectedNameFilter();
        if (!QFileInfo::exists(path))
            return path;
        QMessageBox box(QMessageBox::Warning, caption,
                        QFileDialog::tr("%1 already exists.\nDo you want to replace it?")
                            .arg(QFileInfo(path).fileName()),
                        QMessageBox::Yes | QMessageBox::No, parent);
        box.setDefaultButton(QMessageBox::No);
        if (box.exec() == QMessageBox::Yes)
            return path;
        dialog.selectFile(QFileInfo(path).fileName());
    }
    return {};
}

}  // namespace vantorel
