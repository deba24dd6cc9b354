#include "ui/common/centring.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace vantorel {

namespace {

const char* const kWatchName = "vantorel_frameWatch";

QMargins frameMargins(const QWidget* window)
{
    const QRect outer = window->frameGeometry();
    const QRect inner = window->geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

// The frame the window will get: its own once the window system has reported it,
// else that of another window on screen, else none (no window manager).
QMargins expectedMargins(const QWidget* window, bool& known)
{
    known = false;
    if (window->isVisible()) {
        const QMargins own = frameMargins(window);
        if (!own.isNull()) {
            known = true;
            return own;
        }
    }
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (other == window || !other->isVisible() || other->isMinimized()
            || (other->windowFlags() & Qt::FramelessWindowHint) || other->windowType() == Qt::Popup
            || other->windowType() == Qt::ToolTip)
            continue;
        const QMargins margins = frameMargins(other);
        if (!margins.isNull())
            return margins;
    }
    return {};
}

QRect targetArea(const QWidget* window, const QWidget* owner)
{
    if (owner && owner->isVisible() && !owner->isMinimized())
        return owner->frameGeometry();
    const QScreen* screen = owner ? owner->screen() : window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// Placed by its client area: move() takes the frame's corner only once the frame is
// known, and treats it as the client's corner before.
void place(QWidget* window, const QRect& area, const QMargins& margins)
{
    const QSize outer = window->size().grownBy(margins);
    const QPoint frameCorner(area.left() + (area.width() - outer.width()) / 2,
                             area.top() + (area.height() - outer.height()) / 2);
    window->setGeometry(QRect(frameCorner + QPoint(margins.left(), margins.top()), window->size()));
}

// Watches a window placed with an assumed frame until the window system reports the
// real one, and places it again if that differs.
class FrameWatch final : public QObject {
public:
    FrameWatch(QWidget* window, QRect area, QMargins assumed)
        : QObject(window), m_window(window), m_area(area), m_assumed(assumed)
    {
        setObjectName(QString::fromLatin1(kWatchName));
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowActivate: {
            const QMargins actual = frameMargins(m_window);
            if (!actual.isNull()) {
                if (actual != m_assumed) {
                    m_assumed = actual;
                    place(m_window, m_area, actual);
                }
                deleteLater();
            }
            break;
        }
        case QEvent::Hide:
            deleteLater();
            break;
        default:
            break;
        }
        return false;
    }

private:
    QWidget* m_window;
    QRect m_area;
    QMargins m_assumed;
};

}  // namespace

void centreByFrame(QWidget* window, const QWidget* owner)
{
    const QRect area = targetArea(window, owner);
    if (!area.isValid())
        return;
    delete window->findChild<QObject*>(QString::fromLatin1(kWatchName), Qt::FindDirectChildrenOnly);
    bool known = false;
    const QMargins margins = expectedMargins(window, known);
    place(window, area, margins);
    if (!known)
        new FrameWatch(window, area, margins);
}

}  // namespace vantorel
