/*
 * Speaks texts through screen-reader events, with one Announcer per window. announce speaks at
 * once or queues the text behind a single-shot timer, the filter on the window shortens that wait
 * when the window activates, and speakWaiting reads the queue out in order.
 */
#include "ui/common/announcer.h"

#include "ui/common/accessibleparts.h"

#include <QAccessibleWidget>
#include <QEvent>

#include <utility>

namespace vantorel {

namespace {

// How long a text waits after its window became active, or at most while it does not.
constexpr int kAfterActivationMs = 250;
constexpr int kLongestWaitMs = 1000;

// Gives Announcer widgets the Notification role; for any other class it returns null, so Qt's own
// interface applies.
QAccessibleInterface* announcerAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String(Announcer::staticMetaObject.className()) && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Notification);
    return nullptr;
}

}  // namespace

Announcer::Announcer(QWidget* parent) : QWidget(parent)
{
    installAccessibleFactoryOnce<announcerAccessible>();
    setObjectName(QStringLiteral("announcer"));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(0, 0, 0, 0);
    m_wait.setSingleShot(true);
    connect(&m_wait, &QTimer::timeout, this, &Announcer::speakWaiting);
    window()->installEventFilter(this);
}

void Announcer::announce(const QString& text)
{
    // While texts are waiting, a new one joins them rather than jumping ahead of them.
    if (window()->isActiveWindow() && m_waiting.isEmpty()) {
        speak(text);
        return;
    }
    // A text that is already waiting is not queued twice.
    if (!m_waiting.contains(text))
        m_waiting << text;
    if (!m_wait.isActive())
        m_wait.start(window()->isActiveWindow() ? 0 : kLongestWaitMs);
}

bool Announcer::eventFilter(QObject* watched, QEvent* event)
{
    // Restarting replaces whatever wait was left, so queued texts come 250 ms after activation.
    if (watched == window() && event->type() == QEvent::WindowActivate && !m_waiting.isEmpty())
        m_wait.start(kAfterActivationMs);
    return QWidget::eventFilter(watched, event);
}

void Announcer::speakWaiting()
{
    const QStringList texts = std::exchange(m_waiting, {});
    for (const QString& text : texts)
        speak(text);
}

void Announcer::speak(const QString& text)
{
    setAccessibleName(text);
    // Hidden and shown again for the screen reader only: the widget has no size, so
    // there is nothing on screen to change.
    QAccessibleEvent hidden(this, QAccessible::ObjectHide);
    QAccessible::updateAccessibility(&hidden);
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
    QAccessibleEvent alert(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

void announce(QWidget* from, const QString& text)
{
    QWidget* window = from->window();
    Announcer* announcer = nullptr;
    // Only an announcer whose own window is this one counts; one inside a nested window is
    // skipped.
    for (Announcer* found : window->findChildren<Announcer*>()) {
        if (found->window() == window) {
            announcer = found;
            break;
        }
    }
    if (!announcer) {
        announcer = new Announcer(window);
        announcer->show();
    }
    announcer->announce(text);
}

}  // namespace vantorel
