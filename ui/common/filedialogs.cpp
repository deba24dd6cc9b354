/*
 * Implements the file choosers behind the FileDialogs interface, together with the icon provider
 * they use. Both dialogs are given m_icons, so browsing never opens a file to learn its type.
 * saveFileName() adds the default suffix itself and asks its own replace question about the
 * resulting name; when the user declines, it shows the dialog again.
 */
#include "ui/common/filedialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QMimeDatabase>

namespace vantorel {

// Trailing dots go before the test: with suffix "vantorel", "plan..." becomes "plan" and then
// "plan.vantorel".
QString withSuffix(const QString& path, const QString& suffix)
{
    QString named = path;
    while (named.endsWith(u'.'))
        named.chop(1);
    if (!named.endsWith(u'.' + suffix, Qt::CaseInsensitive))
        named += u'.' + suffix;
    return named;
}

namespace {

// The file types whose name patterns match the name, most likely first; none for a
// name without a known pattern.
QMimeType typeByName(const QFileInfo& info)
{
    // An unknown extension gives an empty list, and so an invalid type.
    const QList<QMimeType> types = QMimeDatabase().mimeTypesForFileName(info.fileName());
    return types.isEmpty() ? QMimeType() : types.constFirst();
}

}  // namespace

QIcon NameOnlyIconProvider::icon(const QFileInfo& info) const
{
    // Roots and folders take the stock icons without any type lookup.
    if (info.isRoot())
        return icon(Drive);
    if (info.isDir())
        return icon(Folder);
    const QMimeType type = typeByName(info);
    const QIcon generic = icon(File);
    if (!type.isValid())
        return generic;
    // Tries the theme icon for the type first, then its generic icon, then the plain file icon.
    return QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName(), generic));
}

QString NameOnlyIconProvider::type(const QFileInfo& info) const
{
    if (!info.isFile())
        return QFileIconProvider::type(info);  // a drive, folder or link: told without reading
    const QMimeType type = typeByName(info);
    // An unmatched file is described as application/octet-stream; the text shown is the type's
    // comment, or its name when the database has no comment for it.
    const QMimeType named = type.isValid() ? type : QMimeDatabase().mimeTypeForName(QStringLiteral("application/octet-stream"));
    return named.comment().isEmpty() ? named.name() : named.comment();
}

QString SystemFileDialogs::openFileName(QWidget* parent, const QString& caption, const QString& suggestion,
                                        const QString& filter)
{
    QFileDialog dialog(parent, caption, suggestion, filter);
    dialog.setIconProvider(&m_icons);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Only an existing file can be accepted; the first selected file is the result.
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QString SystemFileDialogs::saveFileName(QWidget* parent, const QString& caption, const QString& suggestion,
                                        const QString& filter, const QString& defaultSuffix,
                                        QString* chosenFilter)
{
    QFileDialog dialog(parent, caption, suggestion, filter);
    dialog.setIconProvider(&m_icons);
    // Selecting the filter before exec() makes the dialog open on it.
    if (chosenFilter)
        dialog.selectNameFilter(*chosenFilter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The dialog would ask about the name as typed, and add no suffix to a name with a
    // dot in it; the question must be about the file that will be written.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // Each pass shows the dialog again; a cancel or an empty choice ends the loop with the empty
    // text.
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
        // After No, the dialog opens again with the suffixed name already filled in for editing.
        dialog.selectFile(QFileInfo(path).fileName());
    }
    return {};
}

}  // namespace vantorel
