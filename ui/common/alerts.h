#pragma once

#include <QString>

class QWidget;

namespace vantorel {

// The beep and the warning box of a refusal, behind an interface so that tests can
// record the order: beep, message, emptied field, focus.
class Alerts {
public:
    virtual ~Alerts() = default;
    virtual void beep() = 0;
    // Modal warning box with the warning icon and one OK button; returns when closed.
    virtual void warning(QWidget* parent, const QString& title, const QString& message) = 0;
};

class SystemAlerts final : public Alerts {
public:
    void beep() override;
    void warning(QWidget* parent, const QString& title, const QString& message) override;
};

}  // namespace vantorel
