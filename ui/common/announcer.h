#pragma once

#include <QWidget>

namespace vantorel {

// Speaks a text through assistive tools without taking the keyboard focus: an empty,
// zero-sized notification whose name is the text, shown afresh at each announcement,
// which is what makes a screen reader read a notification out. Nothing is drawn.
class Announcer : public QWidget {
    Q_OBJECT
public:
    explicit Announcer(QWidget* parent);

    void announce(const QString& text);
};

}  // namespace vantorel
