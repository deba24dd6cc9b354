#pragma once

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
    // The file chosen to write, or the empty text when cancelled. The dialog adds
    // defaultSuffix to a name without one and asks before replacing a file.
    virtual QString saveFileName(QWidget* parent, const QString& caption, const QString& suggestion,
                                 const QString& filter, const QString& defaultSuffix) = 0;
};

class SystemFileDialogs final : public FileDialogs {
public:
    QString openFileName(QWidget* parent, const QString& caption, const QString& suggestion,
                         const QString& filter) override;
    QString saveFileName(QWidget* parent, const QString& caption, const QString& suggestion,
                         const QString& filter, const QString& defaultSuffix) override;
};

}  // namespace vantorel
