#include "ui/main/wizardtabwidget.h"

#include "ui/common/accessibleparts.h"
#include "ui/common/announcer.h"

#include <QAccessibleWidget>
#include <QEvent>
#include <QHash>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QStackedWidget>
#include <QStyleOptionTab>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>
#include <QWheelEvent>

namespace vantorel {

namespace {

constexpr int kCaptionFlags = Qt::AlignCenter | Qt::TextWordWrap;

class WrappingTabBar final : public QTabBar {
public:
    WrappingTabBar(int height, QWidget* parent) : QTabBar(parent), m_height(height)
    {
        setUsesScrollButtons(false);
        setElideMode(Qt::ElideNone);
        setDrawBase(false);
    }

protected:
    QSize tabSizeHint(int) const override
    {
        const QWidget* owner = parentWidget();
        const int available = (owner ? owner->width() : width()) - 2;
        return {count() > 0 ? available / count() : available, m_height};
    }

    QSize minimumTabSizeHint(int index) const override { return tabSizeHint(index); }

    // The page changes by a click on an enabled tab or by a command, never by a turn
    // of the wheel over the tabs.
    void wheelEvent(QWheelEvent* event) override { event->accept(); }

    // The arrow key toward a page not reached yet moves nothing; a screen reader is
    // told why, where the eye sees the greyed tab.
    void keyPressEvent(QKeyEvent* event) override
    {
        const int next = currentIndex() + 1;
        if (event->key() == Qt::Key_Right && event->modifiers() == Qt::NoModifier && next < count()
            && !isTabEnabled(next))
            announce(this, WizardTabWidget::tr("%1 is not open yet: Continue on this page opens it").arg(tabText(next)));
        QTabBar::keyPressEvent(event);
    }

    // The style draws the tab shapes; the captions are drawn here, wrapped.
    void initStyleOption(QStyleOptionTab* option, int tabIndex) const override
    {
        QTabBar::initStyleOption(option, tabIndex);
        option->text.clear();
    }

    void paintEvent(QPaintEvent* event) override
    {
        QTabBar::paintEvent(event);
        QPainter painter(this);
        painter.setFont(font());
        const int shift = style()->pixelMetric(QStyle::PM_TabBarTabShiftVertical, nullptr, this);
        for (int i = 0; i < count(); ++i) {
            QRect area = tabRect(i).adjusted(4, 2, -4, -2);
            if (i != currentIndex())
                area.translate(0, shift);
            QPalette colours = palette();
            colours.setCurrentColorGroup(isTabEnabled(i) ? QPalette::Active : QPalette::Disabled);
            style()->drawItemText(&painter, area, kCaptionFlags, colours, isTabEnabled(i), tabText(i),
                                  QPalette::WindowText);
        }
    }

private:
    int m_height;
};

// One tab as assistive tools see it. Qt's own tab interface reports every tab as
// enabled, so a screen reader would offer the wizard's unreachable pages.
class WizardTabAccessible final : public AccessibleLeafWithActions {
public:
    WizardTabAccessible(QTabBar* bar, int index) : m_bar(bar), m_index(index) {}

    bool isValid() const override { return m_bar && m_index < m_bar->count(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_bar ? m_bar->window()->windowHandle() : nullptr; }
    QAccessible::Role role() const override { return QAccessible::PageTab; }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.disabled = !m_bar->isTabEnabled(m_index) || !m_bar->isEnabled();
        state.invisible = !m_bar->isVisible();
        state.selectable = !state.disabled;
        state.selected = m_index == m_bar->currentIndex();
        state.focusable = m_bar->focusPolicy() != Qt::NoFocus;
        state.focused = state.selected && m_bar->hasFocus();
        return state;
    }

    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect tab = m_bar->tabRect(m_index);
        return {m_bar->mapToGlobal(tab.topLeft()), tab.size()};
    }

    QString text(QAccessible::Text kind) const override
    {
        if (!isValid() || kind != QAccessible::Name)
            return {};
        return m_bar->tabText(m_index);
    }

    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_bar.data()); }

    QStringList actionNames() const override { return {pressAction()}; }
    // As a click: a disabled tab cannot be chosen.
    void doAction(const QString& action) override
    {
        if (isValid() && action == pressAction() && m_bar->isTabEnabled(m_index))
            m_bar->setCurrentIndex(m_index);
    }

    int index() const { return m_index; }

private:
    QPointer<QTabBar> m_bar;
    int m_index;
};

// The tab strip: a tab list named after the current page, whose children are the tabs.
class WizardTabBarAccessible final : public QAccessibleWidget {
public:
    explicit WizardTabBarAccessible(QTabBar* bar) : QAccessibleWidget(bar, QAccessible::PageTabList) {}

    ~WizardTabBarAccessible() override
    {
        for (QAccessible::Id id : std::as_const(m_tabs))
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return bar()->count(); }

    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= bar()->count())
            return nullptr;
        if (const QAccessible::Id id = m_tabs.value(index))
            return QAccessible::accessibleInterface(id);
        auto* tab = new WizardTabAccessible(bar(), index);
        m_tabs.insert(index, QAccessible::registerAccessibleInterface(tab));
        return tab;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!child || child->role() != QAccessible::PageTab || child->parent() != this)
            return -1;
        return static_cast<const WizardTabAccessible*>(child)->index();
    }

    QAccessibleInterface* childAt(int x, int y) const override
    {
        const int index = bar()->tabAt(bar()->mapFromGlobal(QPoint(x, y)));
        return index >= 0 ? child(index) : nullptr;
    }

    QAccessibleInterface* focusChild() const override
    {
        return bar()->hasFocus() ? child(bar()->currentIndex()) : nullptr;
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name && bar()->currentIndex() >= 0)
            return bar()->tabText(bar()->currentIndex());
        return QAccessibleWidget::text(kind);
    }

private:
    QTabBar* bar() const { return static_cast<QTabBar*>(widget()); }

    mutable QHash<int, QAccessible::Id> m_tabs;
};

// A page, named after its tab: arriving on it, a screen reader says which page it is
// ("Weighting factor B panel").
class WizardPageAccessible final : public QAccessibleWidget {
public:
    WizardPageAccessible(QWidget* page, QTabWidget* tabs) : QAccessibleWidget(page, QAccessible::Pane), m_tabs(tabs) {}

    QString text(QAccessible::Text kind) const override
    {
        QString text = QAccessibleWidget::text(kind);
        if (kind == QAccessible::Name && text.isEmpty() && m_tabs) {
            const int index = m_tabs->indexOf(widget());
            if (index >= 0)
                text = m_tabs->tabText(index);
        }
        return text;
    }

private:
    QPointer<QTabWidget> m_tabs;
};

// The tab control's page stack holds one page at a time and has nothing to say of
// its own; as a plain unnamed container it is passed over, where Qt's "layered pane"
// was spoken before every page.
class WizardStackAccessible final : public QAccessibleWidget {
public:
    explicit WizardStackAccessible(QStackedWidget* stack) : QAccessibleWidget(stack, QAccessible::Client) {}
};

QTabWidget* wizardOf(QWidget* stack)
{
    return qobject_cast<WizardTabWidget*>(stack ? stack->parentWidget() : nullptr);
}

QAccessibleInterface* wizardTabBarAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String("QTabBar") && dynamic_cast<WrappingTabBar*>(object))
        return new WizardTabBarAccessible(static_cast<QTabBar*>(object));
    // Asked once per class of the object, most derived first: answered at the first.
    if (!object || !object->isWidgetType() || className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (auto* stack = qobject_cast<QStackedWidget*>(widget); stack && wizardOf(stack))
        return new WizardStackAccessible(stack);
    auto* stack = qobject_cast<QStackedWidget*>(widget->parentWidget());
    if (QTabWidget* tabs = wizardOf(stack))
        return new WizardPageAccessible(widget, tabs);
    return nullptr;
}

// An interface Qt made for the object before the factory could answer (while the tab
// control was still being built) gives way to the factory's.
template <typename Wanted>
void replaceMadeInterface(QObject* object)
{
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(object);
    if (made && !dynamic_cast<Wanted*>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

}  // namespace

WizardTabWidget::WizardTabWidget(int headerHeight, QWidget* parent) : QTabWidget(parent)
{
    installAccessibleFactoryOnce<wizardTabBarAccessible>();
    if (auto* stack = findChild<QStackedWidget*>(QString(), Qt::FindDirectChildrenOnly))
        replaceMadeInterface<WizardStackAccessible>(stack);
    setTabBar(new WrappingTabBar(headerHeight, this));
    // The tab list is named after the current page; a screen reader keeps names it has
    // read until told they changed.
    connect(this, &QTabWidget::currentChanged, this, [this] {
        QAccessibleEvent renamed(tabBar(), QAccessible::NameChanged);
        QAccessible::updateAccessibility(&renamed);
    });
}

void WizardTabWidget::tabInserted(int index)
{
    QTabWidget::tabInserted(index);
    // Enabling a tab enables its page too; the page's change is the tab's.
    widget(index)->installEventFilter(this);
    replaceMadeInterface<WizardPageAccessible>(widget(index));
}

bool WizardTabWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::EnabledChange) {
        const int index = indexOf(static_cast<QWidget*>(watched));
        QAccessibleInterface* strip = QAccessible::queryAccessibleInterface(tabBar());
        if (index >= 0 && strip) {
            QAccessible::State changed;
            changed.disabled = true;
            QAccessibleStateChangeEvent stateChange(strip->child(index), changed);
            QAccessible::updateAccessibility(&stateChange);
        }
    }
    return QTabWidget::eventFilter(watched, event);
}

QPoint WizardTabWidget::pageOrigin() const
{
    QStyleOptionTabWidgetFrame option;
    initStyleOption(&option);
    return style()->subElementRect(QStyle::SE_TabWidgetTabContents, &option, this).topLeft();
}

}  // namespace vantorel
