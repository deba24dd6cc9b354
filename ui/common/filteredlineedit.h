#pragma once

#include <QLineEdit>

namespace vantorel {

class Alerts;

// A line edit that accepts only the characters its rule allows. A refused typed
// character is discarded with a beep and no message; pasted or dropped text loses its
// refused characters, with one beep.
class FilteredLineEdit : public QLineEdit {
    Q_OBJECT
public:
    using CharRule = bool (*)(char16_t);

    FilteredLineEdit(CharRule rule, Alerts& alerts, QWidget* parent = nullptr);

    // Dimension fields: backspace, '.', '/' and the digits (codes 8 and 46 to 57).
    static bool dimensionChar(char16_t c);
    // Telephone and fax: backspace, space, brackets and the digits.
    static bool phoneChar(char16_t c);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    CharRule m_rule;
    Alerts& m_alerts;
};

}  // namespace vantorel
