#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QMimeData;
class QWidget;

namespace vantorel {

// Takes one local file dragged anywhere onto a window, also over a text field that
// would otherwise take the file's name as text, and hands it on once it is dropped.
// Dragged text is left to the fields; anything else carrying addresses (several files,
// a folder, a web address) is refused.
class FileDrop : public QObject {
    Q_OBJECT
public:
    // Watches `window` and every widget in it that takes drops of its own. `open` runs
    // after the drop has finished, so that it may ask questions.
    FileDrop(QWidget* window, std::function<void(const QString& path)> open);

    // The one local file, not a folder, that `data` carries; empty when it carries
    // anything else.
    static QString droppedFile(const QMimeData* data);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(const QString& path)> m_open;
};

}  // namespace vantorel
