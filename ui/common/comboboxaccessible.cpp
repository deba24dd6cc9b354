/*
 * Gives each non-editable QComboBox passed to speakChosenEntry() its own accessible interface,
 * through a factory. ComboBoxAccessible reports the current text in three places: as the value, as
 * the name when the box has no name of its own, and through a read-only text interface. Its
 * children are ComboBoxEntryAccessible leaves, made one per index on first request and kept
 * registered by id until the box's interface is destroyed. speakChosenEntry() ties these together:
 * it installs the factory, marks the box, discards any interface Qt already made for it, and turns
 * index changes into Focus events on the chosen child.
 */
#include "ui/common/comboboxaccessible.h"

#include "ui/common/accessibleparts.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QHash>
#include <QPointer>
#include <QWindow>

namespace vantorel {

namespace {

// The dynamic property that speakChosenEntry() sets and comboBoxAccessible() requires before it
// replaces Qt's interface.
const char* const kSpeaksChosenEntry = "vantorelSpeaksChosenEntry";

// One entry of the list, as a child of the box.
class ComboBoxEntryAccessible final : public AccessibleLeaf {
public:
    ComboBoxEntryAccessible(QComboBox* box, int index) : m_box(box), m_index(index) {}

    // The QPointer turns null when the box is deleted, and an index past the end means entries
    // were removed since this leaf was made; either way the leaf reports itself invalid.
    bool isValid() const override { return m_box && m_index < m_box->count(); }
    // No QObject stands behind an entry, so child() registers the interface by hand instead of Qt
    // finding it by object.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_box ? m_box->window()->windowHandle() : nullptr; }
    QAccessible::Role role() const override { return QAccessible::ListItem; }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        const bool chosen = m_index == m_box->currentIndex();
        state.selectable = true;
        state.focusable = true;
        state.selected = chosen;
        state.focused = chosen && m_box->hasFocus();
        // Only the chosen entry shows, in the box itself.
        state.invisible = !chosen || !m_box->isVisible();
        state.disabled = !m_box->isEnabled();
        return state;
    }

    QRect rect() const override
    {
        if (!isValid() || m_index != m_box->currentIndex())
            return {};
        // The chosen entry covers the whole box in screen coordinates: a 120x24 box whose top-left
        // maps to (100, 50) gives the rectangle (100, 50, 120, 24).
        return {m_box->mapToGlobal(QPoint(0, 0)), m_box->size()};
    }

    QString text(QAccessible::Text kind) const override
    {
        return isValid() && kind == QAccessible::Name ? m_box->itemText(m_index) : QString();
    }

    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_box.data()); }

    int index() const { return m_index; }

private:
    QPointer<QComboBox> m_box;
    int m_index;
};

// The box: its entries as children, and its chosen entry as its text.
class ComboBoxAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit ComboBoxAccessible(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    ~ComboBoxAccessible() override
    {
        for (QAccessible::Id id : std::as_const(m_entries))
            QAccessible::deleteAccessibleInterface(id);
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return box()->currentText();
        QString text = QAccessibleWidget::text(kind);
        if (kind == QAccessible::Name && text.isEmpty())
            text = box()->currentText();
        return text;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        // The list counts as open while its popup view is visible; a box without a view reports
        // itself collapsed.
        const bool open = box()->view() && box()->view()->isVisible();
        state.expanded = open;
        state.collapsed = !open;
        return state;
    }

    int childCount() const override { return box()->count(); }

    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= box()->count())
            return nullptr;
        // A stored id is reused, so the reader gets the same entry object each time; value() gives
        // a zero id for an index never asked for, which falls through to creating and registering
        // one.
        if (const QAccessible::Id id = m_entries.value(index))
            return QAccessible::accessibleInterface(id);
        auto* entry = new ComboBoxEntryAccessible(box(), index);
        m_entries.insert(index, QAccessible::registerAccessibleInterface(entry));
        return entry;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // Only a ListItem whose parent is this box's interface is one of its entries, which is why
        // the cast below can read its index.
        if (!child || child->role() != QAccessible::ListItem || child->parent() != this)
            return -1;
        return static_cast<const ComboBoxEntryAccessible*>(child)->index();
    }

    // Entries have no hit area of their own, so a point never resolves to one.
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QStringList actionNames() const override
    {
        return QStringList{showMenuAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override
    {
        if (action == showMenuAction()) {
            // A disabled box ignores the request, but the action still counts as handled and does
            // not reach the base class.
            if (box()->isEnabled())
                box()->showPopup();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

    // The text interface: the chosen entry, read only.
    QString text(int startOffset, int endOffset) const override
    {
        const QString shown = box()->currentText();
        // Offsets outside the text give nothing, and an end past the size is clipped by mid(): on
        // "Circle", (2, 99) gives "rcle".
        if (startOffset < 0 || endOffset < startOffset || startOffset > shown.size())
            return {};
        return shown.mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(box()->currentText().size()); }
    // There is no caret and no selection, so the editing calls below do nothing.
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    // The whole text is one run with no attributes.
    QString attributes(int, int* startOffset, int* endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

private:
    QComboBox* box() const { return static_cast<QComboBox*>(widget()); }

    // Maps an index to the id of its registered entry; it is mutable because the const child()
    // fills it on demand.
    mutable QHash<int, QAccessible::Id> m_entries;
};

QAccessibleInterface* comboBoxAccessible(const QString& className, QObject* object)
{
    auto* box = qobject_cast<QComboBox*>(object);
    // Editable boxes and boxes without the property return nullptr here, so Qt goes on to its
    // usual interface for them.
    if (className == QLatin1String("QComboBox") && box && !box->isEditable() && box->property(kSpeaksChosenEntry).toBool())
        return new ComboBoxAccessible(box);
    return nullptr;
}

}  // namespace

void speakChosenEntry(QComboBox* box)
{
    installAccessibleFactoryOnce<comboBoxAccessible>();
    // The property must be set before the query below, or the factory would refuse the box again.
    box->setProperty(kSpeaksChosenEntry, true);
    // An interface Qt made for the box before this one was asked for gives way to it.
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(box); !dynamic_cast<ComboBoxAccessible*>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    // While the list is open its own view has the focus and reports its entries; a
    // choice made in the closed box is reported here, once the box has its new entry.
    QObject::connect(box, &QComboBox::currentIndexChanged, box, [box](int index) {
        // A cleared box (index -1) has no entry to point at, and a box without focus is not being
        // read, so no event is sent.
        if (index < 0 || !box->hasFocus())
            return;
        // A Focus event carrying the entry's index as its child makes the reader ask child(index)
        // for that entry and speak its name.
        QAccessibleEvent chosen(box, QAccessible::Focus);
        chosen.setChild(index);
        QAccessible::updateAccessibility(&chosen);
    });
}

}  // namespace vantorel
