#pragma once

#include <QClipboard>
#include <QLineEdit>

namespace vantorel {

class Alerts;

// A line edit with a key filter: a typed character that the field's rule refuses is
// discarded with a beep and no message. Text the program sets is set exactly as given.
// Text that arrives whole (a paste, a drop) is the field kind's matter:
// - Dimension: the key filter's characters, backspace, '.', '/' and the digits; Ctrl
//   shortcuts keep their editing meaning. The numpad's decimal key types the full stop
//   whatever the layout gives it. Text from outside is read by the one rule
//   for dimension text from outside (dimensionTextFromOutside): it goes in without the
//   spaces at its ends, or, holding anything else, is refused whole with the beep.
// - Phone (telephone and fax): backspace, space, brackets and the digits. A Ctrl-key
//   combination types its control character, which the filter refuses like any
//   other, except Ctrl+H, the backspace character; text that arrives without a key
//   press is accepted unchanged.
class FilteredLineEdit : public QLineEdit {
    Q_OBJECT
public:
    enum class Kind { Dimension, Phone };

    FilteredLineEdit(Kind kind, Alerts& alerts, QWidget* parent = nullptr);

    // Whether the filter of a kind lets a typed character through.
    static bool accepts(Kind kind, char16_t c);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Dimension fields: puts pasted text in at the cursor as the rule allows.
    void pasteFromOutside(QClipboard::Mode mode);

    Kind m_kind;
    Alerts& m_alerts;
};

}  // namespace vantorel
