#pragma once

#include <QFileIconProvider>
#include <QString>

class QWidget;

namespace vantorel {

// The file choosers of the File menu, behind an interface so that tests can answer them.
class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // The file chosen to read, or the empty text when cancelled.
    virtual QString openFileName(QWidget* parent, const QString& caption, const QString& suggestion,
                                 const QString& filter) = 0;
    // The file chosen to write, or the empty text when cancelled. The name comes back
    // as withSuffix() makes it, and the dialog asks before replacing that file. With
    // `chosenFilter`, the dialog starts on that filter and leaves there the one chosen.
    virtual QString saveFileName(QWidget* parent, const QString& caption, const QString& suggestion,
                                 const QString& filter, const QString& defaultSuffix,
                                 QString* chosenFilter = nullptr) = 0;
};

// The name of a file to write with its suffix: `suffix` ("vantorel", without the dot)
// is added unless the name already ends in it, in any case; trailing dots go first.
// "site v1.2" gives "site v1.2.vantorel", "Plan.VANTOREL" stays as it is.
QString withSuffix(const QString& path, const QString& suffix);

// The icons and types the file choosers show, found from each file's name alone. Qt's
// own provider reads a file to tell its type, and the dialog asks for it on the
// window's thread for each folder in a name as it is typed: a file that blocks when
// read (/proc/kmsg) froze the window.
class NameOnlyIconProvider final : public QFileIconProvider {
public:
    QIcon icon(IconType type) const override { return QFileIconProvider::icon(type); }
    QIcon icon(const QFileInfo& info) const override;
    QString type(const QFileInfo& info) const override;
};

class SystemFileDialogs final : public FileDialogs {
public:
    QString openFileName(QWidget* parent, const QString& caption, const QString& suggestion,
                         const QString& filter) override;
    QString saveFileName(QWidget* parent, const QString& caption, const QString& suggestion,
                         const QString& filter, const QString& defaultSuffix,
                         QString* chosenFilter = nullptr) override;

private:
    NameOnlyIconProvider m_icons;
};

}  // namespace vantorel
