/*
 * Gives assistive tools a replacement accessible object for line edits, registered through
 * installAccessibleFactoryOnce under the class name QLineEdit. The object answers the text
 * interface from what the field displays: a password field yields only its masks and a no-echo
 * field yields nothing. It reports a single attribute run over the whole text. Edits coming from
 * assistive tools pass the field's own checks (read-only, validator and, for replaceText, maximum
 * length). A FilteredLineEdit refuses them and does not offer the editable interface at all.
 */
#include "ui/common/lineeditaccessible.h"

#include "ui/common/accessibleparts.h"
#include "ui/common/filteredlineedit.h"

#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QLineEdit>
#include <QValidator>
#include <QVariant>

#include <algorithm>

namespace vantorel {

namespace {

class LineEditAccessible final : public QAccessibleWidget,
                                 public QAccessibleTextInterface,
                                 public QAccessibleEditableTextInterface {
public:
    explicit LineEditAccessible(QLineEdit* edit) : QAccessibleWidget(edit, QAccessible::EditableText) {}

    // A filtered field hides the editable interface, so a tool asking for it gets the base answer
    // and must fall back to typing.
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface && !filtered())
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // The value is the displayed text. When that is empty, the base text is used, and an empty
    // description falls back to the placeholder.
    QString text(QAccessible::Text kind) const override
    {
        QString text;
        if (kind == QAccessible::Value)
            text = shown();
        if (text.isEmpty())
            text = QAccessibleWidget::text(kind);
        if (text.isEmpty() && kind == QAccessible::Description)
            text = edit()->placeholderText();
        return text;
    }

    // Only the value is checked here. Other kinds go to the base, and a value is set only when the
    // field is writable, unfiltered and the validator does not call it Invalid.
    void setText(QAccessible::Text kind, const QString& text) override
    {
        if (kind != QAccessible::Value) {
            QAccessibleWidget::setText(kind, text);
            return;
        }
        if (!edit()->isReadOnly() && !filtered() && accepted(text))
            edit()->setText(text);
    }

    // Any echo mode other than Normal, NoEcho included, counts as a password field.
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = edit()->isReadOnly();
        state.editable = !edit()->isReadOnly();
        state.passwordEdit = edit()->echoMode() != QLineEdit::Normal;
        state.selectableText = true;
        return state;
    }

    // The text interface: what the field shows (a password field only its masks).
    QString text(int startOffset, int endOffset) const override
    {
        const QString whole = shown();
        // A start beyond the text gives nothing, while an end beyond it is clipped by mid. For
        // "Acme Ltd", 5 to 20 gives "Ltd".
        if (startOffset < 0 || endOffset < startOffset || startOffset > whole.size())
            return {};
        return whole.mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(shown().size()); }
    int cursorPosition() const override { return edit()->cursorPosition(); }
    void setCursorPosition(int position) override { edit()->setCursorPosition(position); }

    // Both offsets are zeroed first, so a caller asking when nothing is selected, or for an index
    // other than 0, gets 0 and 0.
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
        if (selectionIndex != 0 || !edit()->hasSelectedText())
            return;
        *startOffset = edit()->selectionStart();
        *endOffset = edit()->selectionEnd();
    }
    int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex == 0)
            edit()->deselect();
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        // A line edit has at most one selection, so only index 0 is acted on; the length is end
        // minus start.
        if (selectionIndex == 0)
            edit()->setSelection(startOffset, endOffset - startOffset);
    }

    // Measured from the caret, the one place in the text whose position the field tells.
    QRect characterRect(int offset) const override
    {
        const QString whole = shown();
        if (offset < 0 || offset >= whole.size())
            return {};
        const QFontMetrics metrics(edit()->font());
        const QRect caret = edit()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const int caretAt = edit()->cursorPosition();
        // Offsets are taken relative to the caret. With the caret at x 40 after 3 characters, an
        // advance of 35 for the first 5 characters and of 21 for the first 3, offset 5 starts at
        // 40 + 35 - 21 = 54. The rectangle's width is that one character's advance.
        const int x = caret.x() + metrics.horizontalAdvance(whole.left(offset))
                      - metrics.horizontalAdvance(whole.left(caretAt));
        const QRect local(x, caret.y(), metrics.horizontalAdvance(whole.mid(offset, 1)), caret.height());
        return {edit()->mapToGlobal(local.topLeft()), local.size()};
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        const QPoint local = edit()->mapFromGlobal(point);
        // A point outside the field gives -1.
        if (!edit()->rect().contains(local))
            return -1;
        return edit()->cursorPositionAt(local);
    }
    void scrollToSubstring(int startIndex, int endIndex) override
    {
        // Moving the caret to the end and then to the start makes the field scroll to show each in
        // turn; the caret is left at startIndex.
        edit()->setCursorPosition(endIndex);
        edit()->setCursorPosition(startIndex);
    }

    // One run without attributes over the whole text, whatever the offset.
    QString attributes(int, int* startOffset, int* endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

    // The editable text interface, as Qt offers it: within the field's validator and
    // length.
    void deleteText(int startOffset, int endOffset) override { replaceText(startOffset, endOffset, QString()); }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int startOffset, int endOffset, const QString& text) override
    {
        const QString whole = edit()->text();
        if (edit()->isReadOnly() || filtered() || startOffset < 0 || endOffset < startOffset || endOffset > whole.size())
            return;
        // The change is tried on a copy first: replacing 1 to 3 of "2024" with "x" gives "2x4".
        // The field changes only if the copy fits maxLength and passes the validator.
        const QString changed = QString(whole).replace(startOffset, endOffset - startOffset, text);
        if (changed.size() <= edit()->maxLength() && accepted(changed))
            edit()->setText(changed);
    }

private:
    QLineEdit* edit() const { return static_cast<QLineEdit*>(widget()); }

    // A filtered field takes text from outside only by its own rule (a paste), so
    // assistive tools change it by typing, as the keyboard does.
    bool filtered() const { return qobject_cast<FilteredLineEdit*>(edit()) != nullptr; }

    // Follows the echo mode: the plain text for Normal, nothing for NoEcho, and the displayed
    // text, i.e. the masks, for the password modes.
    QString shown() const
    {
        switch (edit()->echoMode()) {
        case QLineEdit::Normal: return edit()->text();
        case QLineEdit::NoEcho: return {};
        default: return edit()->displayText();
        }
    }

    // Taken by value because validate may rewrite its argument. Intermediate passes as well as
    // Acceptable, and a field without a validator takes any text.
    bool accepted(QString text) const
    {
        int position = 0;
        return !edit()->validator() || edit()->validator()->validate(text, position) != QValidator::Invalid;
    }
};

// Any other class name, or an object that is not a QLineEdit, gives nullptr, which leaves the
// lookup to other factories.
QAccessibleInterface* lineEditAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String("QLineEdit"))
        if (auto* edit = qobject_cast<QLineEdit*>(object))
            return new LineEditAccessible(edit);
    return nullptr;
}

}  // namespace

void readLineEditsWhole()
{
    installAccessibleFactoryOnce<lineEditAccessible>();
}

}  // namespace vantorel
