#pragma once

#include <QString>

class QWidget;

namespace vantorel {

enum class SaveAnswer { Save, Discard, Cancel };

// The beep and the warning box of a refusal, behind an interface so that tests can
// record the order: beep, message, emptied field, focus; and the question about
// unsaved changes.
class Alerts {
public:
    virtual ~Alerts() = default;
    virtual void beep() = 0;
    // Modal warning box with the warning icon and one OK button; returns when closed.
    virtual void warning(QWidget* parent, const QString& title, const QString& message) = 0;
    // Modal question with Save, Discard and Cancel; closing the box answers Cancel.
    virtual SaveAnswer askToSave(QWidget* parent, const QString& title, const QString& question) = 0;
    // Modal question with Yes and No, before writing over a file; No and closing the
    // box answer false.
    virtual bool askToOverwrite(QWidget* parent, const QString& title, const QString& question) = 0;
    // Modal warning that offers another way: a button `instead` ("Export PDF...") and
    // Cancel; true when `instead` was pressed, false on Cancel or closing the box.
    virtual bool offerInstead(QWidget* parent, const QString& title, const QString& message,
                              const QString& instead) = 0;
};

// The width a window needs for its caption to show whole on the title bar.
int captionWidth(const QString& caption);

class SystemAlerts final : public Alerts {
public:
    void beep() override;
    void warning(QWidget* parent, const QString& title, const QString& message) override;
    SaveAnswer askToSave(QWidget* parent, const QString& title, const QString& question) override;
    bool askToOverwrite(QWidget* parent, const QString& title, const QString& question) override;
    bool offerInstead(QWidget* parent, const QString& title, const QString& message,
                      const QString& instead) override;
};

}  // namespace vantorel
