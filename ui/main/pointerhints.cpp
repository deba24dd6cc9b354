#include "ui/main/pointerhints.h"

#include "files/coretext.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QLabel>
#include <QSinglePointEvent>
#include <QWidget>

namespace vantorel {

namespace {

// Factor B: the steel framed rows (Option14, Option16) show the note on exposed metal,
// the concrete and brick rows below them (Option15, Option13) hide it.
constexpr std::array kNote1Shown = {0, 1};
constexpr std::array kNote1Hidden = {2, 3};
// Factor C: ordinary buildings (Option21) show the note on valuable plant, the row
// below (Option20) hides it.
constexpr std::array kNote2Shown = {0};
constexpr std::array kNote2Hidden = {1};

constexpr std::array kNotes = {
    NoteRule{"lblNote1", 1,
             "Structures of exposed metal which are continuous down to ground are excluded from "
             "the table as lightning protection beyond adequate earthing is not needed",
             3225, 3720, 4485, 585, kNote1Shown, kNote1Hidden},
    NoteRule{"lblNote2", 2,
             "Specially valuable plant or materials vunerable to fire or the results of fire",
             3210, 3720, 4215, 390, kNote2Shown, kNote2Hidden},
};

}  // namespace

std::span<const NoteRule> notes()
{
    return kNotes;
}

PointerHints::PointerHints(QObject* parent) : QObject(parent) {}

void PointerHints::watch(QWidget* control, const PointerRule& rule)
{
    QList<QWidget*> watched = {control};
    if (auto* list = qobject_cast<QAbstractScrollArea*>(control))
        watched << list->viewport();
    for (QWidget* widget : watched) {
        m_rules.insert(widget, rule);
        widget->installEventFilter(this);
        widget->setMouseTracking(true);
        // The control's own rule decides; its movement must not reach the frame behind.
        widget->setAttribute(Qt::WA_NoMousePropagation);
    }
}

bool PointerHints::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::Enter:
        if (m_rules.contains(watched))
            pointerMoved(static_cast<QWidget*>(watched), event);
        break;
    case QEvent::FocusIn:
        // An option that shows or hides a note under the pointer does the same while it
        // has the keyboard focus, once the keyboard has been moving the focus (as the
        // focus ring shows); a mouse user's notes follow the pointer alone.
        if (const auto rule = m_rules.constFind(watched); rule != m_rules.cend()) {
            const QWidget* window = static_cast<QWidget*>(watched)->window();
            if (window->testAttribute(Qt::WA_KeyboardFocusChange))
                applyNoteEffect(*rule);
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void PointerHints::pointerMoved(QWidget* control, QEvent* event)
{
    // A disabled control takes no pointer movement: the nearest enabled container with
    // a rule (the frame under it) has it, as if over its own background.
    if (!control->isEnabled()) {
        QWidget* under = control->parentWidget();
        while (under && !(under->isEnabled() && m_rules.contains(under)))
            under = under->parentWidget();
        if (under)
            apply(m_rules.value(under));
        return;
    }
    // A container reacts only to its own background: movement over a child without a
    // rule of its own (a label, an option) leaves everything as it was.
    const QPoint pos = static_cast<QSinglePointEvent*>(event)->position().toPoint();
    if (!control->childAt(pos))
        apply(m_rules.value(control));
}

void PointerHints::apply(const PointerRule& rule)
{
    switch (rule.hint) {
    case HintSource::None:
        break;
    case HintSource::Fixed:
        emit hintChanged(qs(rule.text));
        break;
    case HintSource::Empty:
        emit hintChanged(QString());
        break;
    case HintSource::Computed:
        emit hintChanged(rule.computed ? rule.computed() : QString());
        break;
    }
    applyNoteEffect(rule);
}

void PointerHints::applyNoteEffect(const PointerRule& rule)
{
    if (rule.note && rule.noteEffect != NoteEffect::None)
        rule.note->setVisible(rule.noteEffect == NoteEffect::Show);
}

}  // namespace vantorel
