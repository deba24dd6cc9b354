#include "ui/main/wizardtabwidget.h"

#include <QPainter>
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

}  // namespace

WizardTabWidget::WizardTabWidget(int headerHeight, QWidget* parent) : QTabWidget(parent)
{
    setTabBar(new WrappingTabBar(headerHeight, this));
}

QPoint WizardTabWidget::pageOrigin() const
{
    QStyleOptionTabWidgetFrame option;
    initStyleOption(&option);
    return style()->subElementRect(QStyle::SE_TabWidgetTabContents, &option, this).topLeft();
}

}  // namespace vantorel
