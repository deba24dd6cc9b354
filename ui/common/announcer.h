#pragma once

#include <QStringList>
#include <QTimer>
#include <QWidget>

namespace vantorel {

// Speaks a text through assistive tools without taking the keyboard focus: an empty,
// zero-sized notification whose name is the text, shown afresh at each announcement,
// which is what makes a screen reader read a notification out. Nothing is drawn.
class Announcer : public QWidget {
    Q_OBJECT
public:
    explicit Announcer(QWidget* parent);

    // Said at once while the window is active. A screen reader passes over what an
    // inactive window says, and drops a notification that comes amid the burst of
    // events with which a window becomes active again (a file opened as a dialog
    // closes): then the text waits until the window is active and that burst is over,
    // or a second at most.
    void announce(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void speak(const QString& text);
    void speakWaiting();

    QStringList m_waiting;
    QTimer m_wait;
};

// Says `text` through the announcer of the window `from` is in, made there at the
// first call when the window has none.
void announce(QWidget* from, const QString& text);

}  // namespace vantorel
