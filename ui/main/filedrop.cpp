#include "ui/main/filedrop.h"

#include "files/nativename.h"
#include "io/filestamp.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace vantorel {

namespace {

// The file a local address names. The address carries the name's bytes percent-encoded;
// Qt reads them as UTF-8, turning any other byte into U+FFFD, so such a name is taken
// from its bytes instead.
QString localPath(const QUrl& url)
{
    const QByteArray bytes = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    if (!url.host().isEmpty() || QString::fromUtf8(bytes).toUtf8() == bytes)
        return url.toLocalFile();
    return nameFromNative(bytes);
}

}  // namespace

FileDrop::FileDrop(QWidget* window, std::function<void(const QString& path)> open)
    : QObject(window), m_open(std::move(open))
{
    window->setAcceptDrops(true);
    window->installEventFilter(this);
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (widget->acceptDrops())
            widget->installEventFilter(this);
    }
}

QString FileDrop::droppedFile(const QMimeData* data)
{
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1 || !urls.constFirst().isLocalFile())
        return {};
    const QString path = localPath(urls.constFirst());
    return fileStamp(nativeName(path).toStdString()).folder ? QString() : path;
}

bool FileDrop::eventFilter(QObject*, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return false;
    auto* drop = static_cast<QDropEvent*>(event);
    if (!drop->mimeData()->hasUrls())
        return false;
    const QString path = droppedFile(drop->mimeData());
    // Opening copies nothing, but a drag offered only as a move could have its source
    // removed by the program it came from: such a drag is refused.
    if (path.isEmpty() || !(drop->possibleActions() & Qt::CopyAction)) {
        drop->ignore();
        return true;
    }
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    if (type == QEvent::Drop)
        QMetaObject::invokeMethod(this, [this, path] { m_open(path); }, Qt::QueuedConnection);
    return true;
}

}  // namespace vantorel
