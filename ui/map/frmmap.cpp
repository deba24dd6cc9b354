#include "ui/map/frmmap.h"

#include <QBackingStore>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QMetaObject>
#include <QPaintEvent>
#include <QPainter>
#include <cstdint>
#include <cstring>

#include "ui/common/fonts.h"
#include "ui/common/picturebox.h"
#include "ui/common/twips.h"
#include "ui/map/mapcanvas.h"

namespace vantorel {

namespace {

const char* const kMapPicture = ":/ukmap.svg";

QRect toPixels(const TwipsBox& box)
{
    return twipsRect(box.left, box.top, box.width, box.height);
}

// A picture box's own frame: the sunken border of a bordered box.
void giveBorder(QFrame* frame)
{
    frame->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
}

// A scroll bar that keeps its last drawing. A whole window repainted would otherwise
// draw both bars again through the style, whose tall gradient fills the painter hands
// to a pool of threads, each step costing more in waking threads than in filling.
// Anything but a paint or a request for one, a move, a show, a hide or a change of
// activation may change the bar's look (a value, the mouse, a size, a palette, a
// timer), so every other event drops the drawings. An active and an inactive window
// may be drawn in different colours, so each state keeps its own: closing the map
// deactivates it, and opening it again finds the active drawing still there.
class RetainedScrollBar : public QScrollBar {
public:
    RetainedScrollBar(Qt::Orientation orientation, QWidget* parent)
        : QScrollBar(orientation, parent)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    bool event(QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Paint:
        case QEvent::Move:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ShowToParent:
        case QEvent::HideToParent:
        case QEvent::WindowActivate:
        case QEvent::WindowDeactivate:
        case QEvent::UpdateLater:  // a request to paint again, not a change
        case QEvent::UpdateRequest:
            break;
        default:
            dropDrawings();
        }
        return QScrollBar::event(event);
    }

    void sliderChange(SliderChange change) override
    {
        dropDrawings();
        QScrollBar::sliderChange(change);
    }

    void paintEvent(QPaintEvent* event) override
    {
        if (m_drawingNow) {
            QScrollBar::paintEvent(event);
            return;
        }
        {
            QPainter painter(this);
            // Kept for the window's own buffer only: a grab draws afresh.
            const auto target = backingStoreTarget(painter);
            QBackingStore* store = window()->backingStore();
            if (target && store && target->image == store->paintDevice() && blit(*target, event->region()))
                return;
            // Opaque to Qt, so the window has filled nothing beneath.
            painter.fillRect(rect(), palette().window());
        }
        QScrollBar::paintEvent(event);
    }

private:
    void dropDrawings()
    {
        for (QImage& drawing : m_drawings)
            drawing = QImage();
    }

    bool blit(const BackingStoreTarget& target, const QRegion& region)
    {
        QImage& drawing = m_drawings[isActiveWindow() ? 1 : 0];
        const QSize wanted = (QSizeF(size()) * target.ratio).toSize();
        if (drawing.size() != wanted || drawing.devicePixelRatio() != target.ratio
            || drawing.format() != target.image->format()) {
            if (QSizeF(wanted) != QSizeF(size()) * target.ratio)
                return false;
            drawing = QImage(wanted, target.image->format());
            drawing.setDevicePixelRatio(target.ratio);
            drawing.fill(palette().window().color());
            // Drawn from within this bar's own paint event, which Qt would take for
            // a recursive repaint: the flag is lifted for the drawing and put back.
            m_drawingNow = true;
            setAttribute(Qt::WA_WState_InPaintEvent, false);
            render(&drawing, QPoint(), QRegion(rect()), {});
            setAttribute(Qt::WA_WState_InPaintEvent, true);
            m_drawingNow = false;
        }
        for (const QRect& rect : target.toDevice(region & this->rect())) {
            const QPoint from = rect.topLeft() - target.origin;
            for (int y = 0; y < rect.height(); ++y) {
                std::memcpy(target.image->scanLine(rect.top() + y) + 4 * qsizetype(rect.left()),
                            drawing.constScanLine(from.y() + y) + 4 * qsizetype(from.x()),
                            4 * std::size_t(rect.width()));
            }
        }
        return true;
    }

    std::array<QImage, 2> m_drawings;  // inactive, active
    bool m_drawingNow = false;
};

// The viewport's sunken border around its inside. It counts as opaque and fills only
// the border's ring, so that the window fills nothing beneath it.
class ViewportFrame : public QFrame {
public:
    explicit ViewportFrame(QWidget* parent)
        : QFrame(parent)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        fillOpaque(painter, event->region(), palette().window());
        drawFrame(&painter);
    }
};

// The inside of the viewport, which clips the canvas. It paints only what the canvas
// leaves uncovered, and counts as opaque, so that nothing behind it is painted
// under the map either.
class ViewportInside : public QWidget {
public:
    explicit ViewportInside(QWidget* parent)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QRegion uncovered = event->region();
        for (const QObject* child : children()) {
            if (child->isWidgetType() && static_cast<const QWidget*>(child)->isVisible())
                uncovered -= static_cast<const QWidget*>(child)->geometry();
        }
        QPainter painter(this);
        fillOpaque(painter, uncovered, palette().window());
    }
};

}  // namespace

FrmMap::FrmMap(QWidget* mainWindow, QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                  | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , m_mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("frmMap"));
    setWindowTitle(QStringLiteral("UK strike density map"));
    setWindowIcon(QIcon(QStringLiteral(":/icon.svg")));
    setFont(sansSerifFont());
    setSizeGripEnabled(false);
    // The window fills its own background (see paintEvent), so Qt does not.
    setAttribute(Qt::WA_OpaquePaintEvent);

    createViewport();
    createScrollBars();
    createMarkers();
    createButtonAndTitle();
}

void FrmMap::createViewport()
{
    auto* viewport = new ViewportFrame(this);
    giveBorder(viewport);
    viewport->setObjectName(QStringLiteral("Picture1"));
    viewport->setGeometry(twipsRect(120, 120, 32000, 44000));
    Picture1 = viewport;

    m_viewportInside = new ViewportInside(viewport);
    m_viewportInside->setGeometry(viewport->contentsRect());

    Picture2 = new MapCanvas(m_viewportInside);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->setMouseTracking(true);
    Picture2->installEventFilter(this);
    Picture2->setPicture(QString::fromLatin1(kMapPicture), twipsSize(kMapPictureWidth, kMapPictureHeight));
    Picture2->setAccessibleDescription(pictureTitle(QString::fromLatin1(kMapPicture)));
    Picture2->move(0, 0);
}

void FrmMap::createScrollBars()
{
    VScroll1 = new RetainedScrollBar(Qt::Vertical, this);
    VScroll1->setObjectName(QStringLiteral("VScroll1"));
    VScroll1->setGeometry(twipsRect(12840, 120, 260, 10575));
    HScroll1 = new RetainedScrollBar(Qt::Horizontal, this);
    HScroll1->setObjectName(QStringLiteral("HScroll1"));
    HScroll1->setGeometry(twipsRect(120, 10680, 12735, 260));
    for (QScrollBar* bar : {VScroll1, HScroll1}) {
        bar->setRange(0, kMapScrollMax);
        bar->setSingleStep(100);
        bar->setPageStep(1000);
        // With tracking on, a thumb drag reports every value, so the map follows the
        // thumb; the value change and the drag share this one handler.
        bar->setTracking(true);
        connect(bar, &QScrollBar::valueChanged, this, &FrmMap::Scroll_Change);
    }
}

void FrmMap::createMarkers()
{
    const QPoint origin = Picture2->pictureOrigin();
    for (int i = 0; i < kMapMarkerCount; ++i) {
        const MapMarker& marker = kMapMarkers[static_cast<std::size_t>(i)];
        auto* label = new QLabel(QString::number(i + 1), Picture2);
        label->setObjectName(QStringLiteral("lblMap(%1)").arg(i));
        QFont font(QStringLiteral("Arial"));
        font.setPointSizeF(marker.points);
        label->setFont(font);
        label->setAlignment(Qt::AlignCenter);
        label->setTextFormat(Qt::PlainText);
        label->setMouseTracking(true);
        label->move(origin + QPoint(twips(marker.left), twips(marker.top)));
        label->adjustSize();
        label->installEventFilter(this);
        // Assistive tools hear the place whichever the caption shows.
        label->setAccessibleName(QStringLiteral("Marker %1: %2").arg(i + 1).arg(QString::fromUtf8(marker.name)));
        lblMap[static_cast<std::size_t>(i)] = label;
    }
}

void FrmMap::createButtonAndTitle()
{
    cmdMapOk = new QPushButton(QStringLiteral("Ok"), this);
    cmdMapOk->setObjectName(QStringLiteral("cmdMapOk"));
    cmdMapOk->setToolTip(QStringLiteral("Left click to close"));
    cmdMapOk->setGeometry(twipsRect(12240, 11400, 1095, 375));
    cmdMapOk->setAutoDefault(false);  // no default button: Enter does not close the map
    connect(cmdMapOk, &QPushButton::clicked, this, &FrmMap::cmdMapOk_Click);

    lblMapTitle = new QLabel(
        QStringLiteral("UK Lightning Flash Density Map (Derived from BS6651: 1999)"), this);
    lblMapTitle->setObjectName(QStringLiteral("lblMapTitle"));
    lblMapTitle->move(twips(2160), twips(44160));
    lblMapTitle->adjustSize();
}

void FrmMap::showModal()
{
    // Placed once: a window that was maximized keeps its size while hidden, and
    // placing it again would resize it, so that a repeat opening drew everything anew.
    if (!isVisible() && !(windowState() & Qt::WindowMaximized))
        placeOnScreen();
    setWindowState(windowState() | Qt::WindowMaximized);
    exec();
}

void FrmMap::placeOnScreen()
{
    // Where no window manager maximizes the window, it still fills the screen.
    const QScreen* screen = m_mainWindow ? m_mainWindow->screen() : QGuiApplication::primaryScreen();
    if (screen)
        setGeometry(screen->availableGeometry());
}

void FrmMap::resetScroll()
{
    VScroll1->setValue(0);
    HScroll1->setValue(0);
}

void FrmMap::cmdMapOk_Click()
{
    if (m_mainWindow)
        m_mainWindow->unsetCursor();  // the default arrow
    hide();
    if (m_mainWindow) {
        m_mainWindow->setEnabled(true);
        m_mainWindow->show();
        m_mainWindow->raise();
        m_mainWindow->activateWindow();
    }
}

void FrmMap::Form_Resize()
{
    const MapLayout layout = mapLayout(pixelsToTwips(width()), pixelsToTwips(height()));
    Picture1->setGeometry(toPixels(layout.picture1));
    m_viewportInside->setGeometry(Picture1->contentsRect());
    VScroll1->setGeometry(toPixels(layout.vScroll1));
    HScroll1->setGeometry(toPixels(layout.hScroll1));
    cmdMapOk->move(twips(layout.okLeft), twips(layout.okTop));
    lblMapTitle->move(twips(layout.titleLeft), twips(layout.titleTop));
    for (QScrollBar* bar : {VScroll1, HScroll1}) {
        bar->setPageStep(largeStepFor(bar->maximum()));
        bar->setSingleStep(smallStepFor(bar->maximum()));
    }
}

void FrmMap::Scroll_Change()
{
    const double canvasWidthMm = pixelsToTwips(Picture2->width()) / kTwipsPerMillimetre;
    const double canvasHeightMm = pixelsToTwips(Picture2->height()) / kTwipsPerMillimetre;
    m_scroll = scrollCanvas(canvasWidthMm, canvasHeightMm,
                            pixelsToTwips(Picture1->width()), pixelsToTwips(Picture1->height()),
                            HScroll1->value(), HScroll1->maximum(),
                            VScroll1->value(), VScroll1->maximum());
    Picture2->move(twips(m_scroll.Xdist * kTwipsPerMillimetre),
                   twips(m_scroll.Ydist * kTwipsPerMillimetre));
}

void FrmMap::lblMap_MouseMove(int index)
{
    QLabel* label = lblMap[static_cast<std::size_t>(index)];
    const QString name = QString::fromUtf8(kMapMarkers[static_cast<std::size_t>(index)].name);
    if (label->text() != name) {
        label->setText(name);
        label->adjustSize();  // grows to the right and down; left and top stay
    }
}

void FrmMap::Picture2_MouseMove()
{
    for (std::int16_t I = 0; I < kMapMarkerCount; ++I) {
        QLabel* label = lblMap[static_cast<std::size_t>(I)];
        const QString number = QString::number(I + 1);
        if (label->text() != number) {
            label->setText(number);
            label->adjustSize();
        }
    }
}

void FrmMap::paintEvent(QPaintEvent* event)
{
    // What the opaque parts (the viewport, the scroll bars) leave: the window's
    // colour, filled without the painter's threads, which cost more than the fill.
    QPainter painter(this);
    fillOpaque(painter, event->region(), palette().window());
}

void FrmMap::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    Form_Resize();
}

void FrmMap::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // The window is maximized with a fixed border: whatever un-maximizes it (a window
    // manager's double click on the title bar or its keyboard shortcut) would leave
    // it resizable, so it goes back to maximized. Minimizing is left to the system.
    if (event->type() == QEvent::WindowStateChange && isVisible() && wantsMaximizedAgain(windowState())) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (isVisible() && wantsMaximizedAgain(windowState()))
                    setWindowState(windowState() | Qt::WindowMaximized);
            },
            Qt::QueuedConnection);
    }
}

bool FrmMap::wantsMaximizedAgain(Qt::WindowStates state)
{
    return !(state & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
}

void FrmMap::closeEvent(QCloseEvent* event)
{
    // The close button does what Ok does, so the main window gets its arrow back
    // and the map keeps its scroll position.
    if (isVisible())
        cmdMapOk_Click();
    event->accept();
}

void FrmMap::keyPressEvent(QKeyEvent* event)
{
    // The window has no cancel button: Escape does nothing.
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool FrmMap::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseMove) {
        if (watched == Picture2) {
            Picture2_MouseMove();
            return false;
        }
        for (int i = 0; i < kMapMarkerCount; ++i) {
            if (watched == lblMap[static_cast<std::size_t>(i)]) {
                lblMap_MouseMove(i);
                return true;  // the canvas beneath must not reset it again
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace vantorel
