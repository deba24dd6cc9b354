#include "ui/common/filteredlineedit.h"

#include "core/outsidetext.h"
#include "ui/common/alerts.h"
#include "ui/common/announcer.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>

#include <optional>

namespace vantorel {

namespace {

// The characters a key press types: printable ones, and Enter and Escape, which a
// filtered field answers with a beep instead of their usual meaning.
bool reachesFilter(QChar c)
{
    return c.isPrint() || c == u'\r' || c == u'\n' || c == QChar(0x1b);
}

// The control character a Ctrl-key combination types (Ctrl+A is 1, Ctrl+H the
// backspace 8, Ctrl+[ Escape 27, Ctrl+Enter a line feed), whatever the platform puts in
// the event's text; none for keys that type nothing, such as Ctrl+Left.
std::optional<char16_t> controlCharacter(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (modifiers != Qt::ControlModifier)
        return std::nullopt;
    const int key = event.key();
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return char16_t(key - Qt::Key_A + 1);
    switch (key) {
    case Qt::Key_BracketLeft: return char16_t(27);
    case Qt::Key_Backslash: return char16_t(28);
    case Qt::Key_BracketRight: return char16_t(29);
    case Qt::Key_Return:
    case Qt::Key_Enter: return char16_t(10);
    case Qt::Key_Backspace: return char16_t(127);
    default: return std::nullopt;
    }
}

// The numpad's decimal key, whichever mark the layout gives it: the full stop, the
// comma or the Arabic decimal separator.
bool isNumpadDecimalKey(const QKeyEvent& event)
{
    if (!(event.modifiers() & Qt::KeypadModifier) ||
        (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    const QString text = event.text();
    return event.key() == Qt::Key_Period || event.key() == Qt::Key_Comma || text == u"." || text == u"," ||
           text == QChar(0x066B);
}

// Dimension text from outside as the field takes it, or nothing when the rule refuses it.
std::optional<QString> dimensionFromOutside(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    const DimensionText checked = dimensionTextFromOutside(std::string_view(utf8.constData(), std::size_t(utf8.size())));
    if (!checked.readable)
        return std::nullopt;
    return QString::fromLatin1(checked.text.data(), qsizetype(checked.text.size()));
}

}  // namespace

FilteredLineEdit::FilteredLineEdit(Kind kind, Alerts& alerts, QWidget* parent)
    : QLineEdit(parent), m_kind(kind), m_alerts(alerts)
{
    // Composed input would reach the field past the key filter; these fields take
    // digits and a few signs, which every keyboard types directly.
    setAttribute(Qt::WA_InputMethodEnabled, false);
}

bool FilteredLineEdit::accepts(Kind kind, char16_t c)
{
    switch (kind) {
    case Kind::Dimension: return isDimensionKey(c);
    case Kind::Phone: return c == 8 || c == 32 || c == 40 || c == 41 || (c >= 48 && c <= 57);
    }
    return false;
}

bool FilteredLineEdit::event(QEvent* event)
{
    // In a phone field a Ctrl-key combination types a character for the filter, so no
    // shortcut may take it first.
    if (event->type() == QEvent::ShortcutOverride && m_kind == Kind::Phone
        && controlCharacter(*static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    return QLineEdit::event(event);
}

void FilteredLineEdit::keyPressEvent(QKeyEvent* event)
{
    if (m_kind == Kind::Dimension && event->matches(QKeySequence::Paste)) {
        event->accept();
        pasteFromOutside(QClipboard::Clipboard);
        return;
    }
    if (m_kind == Kind::Phone) {
        if (const std::optional<char16_t> code = controlCharacter(*event)) {
            event->accept();
            if (accepts(m_kind, *code))
                backspace();  // the one control character the filter lets through
            else
                m_alerts.beep();
            return;
        }
    }
    // The numpad's decimal key types the layout's decimal mark, a comma on a German
    // keyboard; the field's numbers take the full stop, so that key types one here
    // whatever the layout. The comma of the main keyboard stays refused below.
    if (m_kind == Kind::Dimension && isNumpadDecimalKey(*event)) {
        event->accept();
        if (!isReadOnly())
            insert(QStringLiteral("."));
        return;
    }
    // In a dimension field the editing shortcuts (copy, select all, undo, ...) keep
    // working; a paste is read above.
    const bool shortcut = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const QString text = event->text();
    if (!shortcut && !text.isEmpty() && reachesFilter(text.front())) {
        for (const QChar c : text) {
            if (!accepts(m_kind, c.unicode())) {
                event->accept();
                m_alerts.beep();
                // A screen reader echoes the key as if typed; it is told the key went nowhere.
                if (c.isPrint())
                    announce(this, tr("%1 not entered").arg(c == u' ' ? tr("Space") : QString(c)));
                return;
            }
        }
    }
    QLineEdit::keyPressEvent(event);
}

void FilteredLineEdit::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu();
    if (!menu)
        return;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The menu's Paste of a dimension field reads the text by the rule. Qt 6.4 joins
    // the entry to paste() by the signal's name, so only a disconnect by name finds it;
    // the one by member pointer is for a Qt that joins it that way.
    if (m_kind == Kind::Dimension) {
        for (QAction* action : menu->actions()) {
            if (disconnect(action, &QAction::triggered, this, &QLineEdit::paste)
                || disconnect(action, SIGNAL(triggered()), this, SLOT(paste())))
                connect(action, &QAction::triggered, this, [this] { pasteFromOutside(QClipboard::Clipboard); });
        }
    }
    menu->popup(event->globalPos());
}

void FilteredLineEdit::dropEvent(QDropEvent* event)
{
    const QMimeData* data = event->mimeData();
    if (m_kind != Kind::Dimension || event->source() == this || !data || !data->hasText()) {
        QLineEdit::dropEvent(event);
        return;
    }
    const std::optional<QString> text = dimensionFromOutside(data->text());
    if (!text) {
        event->ignore();
        m_alerts.beep();
        // The drop ends here: the field stops showing where it would have gone.
        QDragLeaveEvent leave;
        QLineEdit::dragLeaveEvent(&leave);
        return;
    }
    if (*text == data->text()) {
        QLineEdit::dropEvent(event);
        return;
    }
    // The same drop with the spaces at the ends left out.
    QMimeData trimmed;
    trimmed.setText(*text);
    QDropEvent drop(event->position(), event->possibleActions(), &trimmed, event->buttons(), event->modifiers());
    QLineEdit::dropEvent(&drop);
    event->setDropAction(drop.dropAction());
    event->setAccepted(drop.isAccepted());
}

void FilteredLineEdit::mouseReleaseEvent(QMouseEvent* event)
{
    // The middle button pastes the selection where the system has one.
    if (m_kind == Kind::Dimension && event->button() == Qt::MiddleButton && !isReadOnly()
        && QGuiApplication::clipboard()->supportsSelection()) {
        event->accept();
        deselect();
        pasteFromOutside(QClipboard::Selection);
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void FilteredLineEdit::pasteFromOutside(QClipboard::Mode mode)
{
    if (isReadOnly())
        return;
    const QString clip = QGuiApplication::clipboard()->text(mode);
    if (clip.isEmpty() && !hasSelectedText())
        return;
    const std::optional<QString> text = dimensionFromOutside(clip);
    if (!text) {
        m_alerts.beep();
        return;
    }
    insert(*text);
}

}  // namespace vantorel
