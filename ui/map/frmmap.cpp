#include "ui/map/frmmap.h"

#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QMetaObject>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "ui/common/announcer.h"
#include "ui/common/fonts.h"
#include "ui/common/picturebox.h"
#include "ui/common/twips.h"
#include "ui/map/groovecachestyle.h"
#include "ui/map/mapaccessible.h"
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

// The inside of the viewport, which clips the canvas. It paints only what the canvas
// leaves uncovered (where the viewport is larger than the map), and counts as opaque,
// so that the window does not fill its background under the map either.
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
        for (const QRect& rect : uncovered)
            painter.fillRect(rect, palette().window());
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

    createViewport();
    createScrollBars();
    createMarkers();
    createButtonAndTitle();
    createKeys();
    describeMapMarkers(Picture2);
    // Told through the main window: a screen reader tells a notification inside a dialog
    // with the dialog's name and texts before it, every time the view moves.
    m_announcer = new Announcer(mainWindow ? mainWindow : this);
}

void FrmMap::createViewport()
{
    auto* viewport = new QFrame(this);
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
    // The hand says the map can be taken and moved; the markers inherit it.
    Picture2->setCursor(Qt::OpenHandCursor);
    // A wheel turned anywhere over the viewport moves the map.
    viewport->installEventFilter(this);
    m_viewportInside->installEventFilter(this);
    Picture2->setPicture(QString::fromLatin1(kMapPicture), twipsSize(kMapPictureWidth, kMapPictureHeight));
    Picture2->setAccessibleDescription(pictureTitle(QString::fromLatin1(kMapPicture)));
    Picture2->move(0, 0);
}

void FrmMap::createScrollBars()
{
    VScroll1 = new QScrollBar(Qt::Vertical, this);
    VScroll1->setObjectName(QStringLiteral("VScroll1"));
    VScroll1->setGeometry(twipsRect(12840, 120, 260, 10575));
    HScroll1 = new QScrollBar(Qt::Horizontal, this);
    HScroll1->setObjectName(QStringLiteral("HScroll1"));
    HScroll1->setGeometry(twipsRect(120, 10680, 12735, 260));
    auto* barStyle = new GrooveCacheStyle;
    barStyle->setParent(this);
    for (QScrollBar* bar : {VScroll1, HScroll1}) {
        bar->setStyle(barStyle);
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
    // First among the window's children, which is the order assistive tools read them
    // in; it overlaps nothing, so drawing it first changes nothing on screen.
    lblMapTitle->lower();
}

// The navigation keys act wherever the focus is in the window (on Ok or on a bar),
// so they are the window's shortcuts. Enter is none of them: it still presses Ok.
void FrmMap::createKeys()
{
    const auto step = [](QScrollBar* bar, QAbstractSlider::SliderAction action) {
        return [bar, action] { bar->triggerAction(action); };
    };
    const auto bothTo = [this](QAbstractSlider::SliderAction action) {
        return [this, action] {
            VScroll1->triggerAction(action);
            HScroll1->triggerAction(action);
        };
    };
    const std::pair<QKeySequence, std::function<void()>> keys[] = {
        {QKeySequence(Qt::Key_Up), step(VScroll1, QAbstractSlider::SliderSingleStepSub)},
        {QKeySequence(Qt::Key_Down), step(VScroll1, QAbstractSlider::SliderSingleStepAdd)},
        {QKeySequence(Qt::Key_Left), step(HScroll1, QAbstractSlider::SliderSingleStepSub)},
        {QKeySequence(Qt::Key_Right), step(HScroll1, QAbstractSlider::SliderSingleStepAdd)},
        {QKeySequence(Qt::Key_PageUp), step(VScroll1, QAbstractSlider::SliderPageStepSub)},
        {QKeySequence(Qt::Key_PageDown), step(VScroll1, QAbstractSlider::SliderPageStepAdd)},
        {QKeySequence(Qt::Key_Home), step(VScroll1, QAbstractSlider::SliderToMinimum)},
        {QKeySequence(Qt::Key_End), step(VScroll1, QAbstractSlider::SliderToMaximum)},
        {QKeySequence(Qt::CTRL | Qt::Key_Home), bothTo(QAbstractSlider::SliderToMinimum)},
        {QKeySequence(Qt::CTRL | Qt::Key_End), bothTo(QAbstractSlider::SliderToMaximum)},
    };
    for (const auto& [sequence, move] : keys) {
        auto* shortcut = new QShortcut(sequence, this);
        connect(shortcut, &QShortcut::activated, this, move);
    }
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

CanvasScroll FrmMap::scrollForBars() const
{
    const double canvasWidthMm = pixelsToTwips(Picture2->width()) / kTwipsPerMillimetre;
    const double canvasHeightMm = pixelsToTwips(Picture2->height()) / kTwipsPerMillimetre;
    return scrollCanvas(canvasWidthMm, canvasHeightMm,
                        pixelsToTwips(Picture1->width()), pixelsToTwips(Picture1->height()),
                        HScroll1->value(), HScroll1->maximum(),
                        VScroll1->value(), VScroll1->maximum());
}

void FrmMap::Scroll_Change()
{
    m_scroll = scrollForBars();
    Picture2->move(twips(m_scroll.Xdist * kTwipsPerMillimetre),
                   twips(m_scroll.Ydist * kTwipsPerMillimetre));
    // Told once the moves of one key, turn or drag step are over (a diagonal moves both
    // bars), and only while the window is up: resetting it while hidden says nothing.
    if (isVisible() && !m_viewTellingPending) {
        m_viewTellingPending = true;
        QMetaObject::invokeMethod(this, &FrmMap::tellWhereTheViewIs, Qt::QueuedConnection);
    }
}

QString FrmMap::whereTheViewIs() const
{
    const QRect inside = m_viewportInside->rect();
    const QPoint centre = Picture2->mapFrom(m_viewportInside, inside.center());
    const double across = std::clamp(double(centre.x()) / std::max(1, Picture2->width()), 0.0, 1.0);
    const double down = std::clamp(double(centre.y()) / std::max(1, Picture2->height()), 0.0, 1.0);
    static const char* const kRows[] = {"north", "", "south"};
    static const char* const kColumns[] = {"west", "", "east"};
    const int row = std::min(2, int(down * 3));
    const int column = std::min(2, int(across * 3));
    QString part = QString::fromLatin1(kRows[row]);
    if (*kColumns[column])
        part += (part.isEmpty() ? QString() : QStringLiteral("-")) + QString::fromLatin1(kColumns[column]);
    if (part.isEmpty())
        part = QStringLiteral("centre");
    return QStringLiteral("Map view: %1, %2% across, %3% down")
        .arg(part)
        .arg(std::lround(across * 100))
        .arg(std::lround(down * 100));
}

void FrmMap::tellWhereTheViewIs()
{
    m_viewTellingPending = false;
    if (isVisible() && m_announcer)
        m_announcer->announce(whereTheViewIs());
}

void FrmMap::wheelOverPicture(QWheelEvent* event)
{
    event->accept();
    // Shift turns a plain wheel sideways; a platform that turned it already gives a
    // horizontal delta alone.
    const bool sideways = event->modifiers() & Qt::ShiftModifier;
    const auto turned = [sideways](QPoint delta) {
        return sideways && delta.x() == 0 ? QPoint(delta.y(), 0) : delta;
    };
    double h = 0;
    double v = 0;
    if (const QPoint pixels = turned(event->pixelDelta()); !pixels.isNull()) {
        // A touchpad says how far the content goes: the map follows the fingers.
        const CanvasScroll scroll = scrollForBars();
        h = unitsToMoveCanvas(pixelsToTwips(pixels.x()), scroll.Xstep);
        v = unitsToMoveCanvas(pixelsToTwips(pixels.y()), scroll.Ystep);
    } else {
        const QPoint angle = turned(event->angleDelta());
        const int lines = QApplication::wheelScrollLines();
        h = wheelUnits(angle.x(), lines, HScroll1->singleStep(), HScroll1->pageStep());
        v = wheelUnits(angle.y(), lines, VScroll1->singleStep(), VScroll1->pageStep());
    }
    scrollBy(HScroll1, h, m_wheelRemainderH);
    scrollBy(VScroll1, v, m_wheelRemainderV);
}

// Whole units move the bar; the fraction waits for the next turn the same way, so
// that many small turns add up to what one large turn does.
void FrmMap::scrollBy(QScrollBar* bar, double units, double& remainder)
{
    if (units == 0)
        return;
    if ((remainder < 0) != (units < 0))
        remainder = 0;
    remainder += units;
    const double whole = std::trunc(remainder);
    remainder -= whole;
    const double target = std::clamp(bar->value() + whole, double(bar->minimum()), double(bar->maximum()));
    if (target == bar->minimum() || target == bar->maximum())
        remainder = 0;  // at an end: nothing is owed beyond it
    bar->setValue(int(target));
}

bool FrmMap::dragEvent(QMouseEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (event->button() != Qt::LeftButton)
            return false;
        m_drag = {true, false, event->globalPosition(), HScroll1->value(), VScroll1->value()};
        Picture2->setCursor(Qt::ClosedHandCursor);
        event->accept();
        return true;
    case QEvent::MouseMove: {
        if (!m_drag.pressed)
            return false;
        if (!(event->buttons() & Qt::LeftButton)) {
            endDrag();  // the release went elsewhere: this is a plain movement again
            return false;
        }
        const QPointF moved = event->globalPosition() - m_drag.from;
        // A hand that shakes a little while clicking does not move the map.
        if (!m_drag.panning && moved.manhattanLength() < QApplication::startDragDistance())
            return true;
        m_drag.panning = true;
        // Counted from the press, so the point taken stays under the pointer.
        const CanvasScroll scroll = scrollForBars();
        const auto valueFor = [](const QScrollBar* bar, int from, double units) {
            return int(std::lround(std::clamp(from + units, double(bar->minimum()), double(bar->maximum()))));
        };
        HScroll1->setValue(valueFor(HScroll1, m_drag.hValue, unitsToMoveCanvas(pixelsToTwips(moved.x()), scroll.Xstep)));
        VScroll1->setValue(valueFor(VScroll1, m_drag.vValue, unitsToMoveCanvas(pixelsToTwips(moved.y()), scroll.Ystep)));
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (event->button() != Qt::LeftButton || !m_drag.pressed)
            return false;
        const bool panned = m_drag.panning;
        endDrag();
        if (panned)
            pointAt(event->globalPosition());
        return true;
    }
    default:
        return false;
    }
}

void FrmMap::endDrag()
{
    m_drag = {};
    Picture2->setCursor(Qt::OpenHandCursor);
}

void FrmMap::pointAt(QPointF globalPosition)
{
    // Outside the viewport's inside the map is not under the pointer.
    if (!m_viewportInside->rect().contains(m_viewportInside->mapFromGlobal(globalPosition).toPoint()))
        return;
    const QPoint onCanvas = Picture2->mapFromGlobal(globalPosition).toPoint();
    if (!Picture2->rect().contains(onCanvas))
        return;
    const QWidget* under = Picture2->childAt(onCanvas);
    for (int i = 0; i < kMapMarkerCount; ++i) {
        if (under == lblMap[static_cast<std::size_t>(i)]) {
            lblMap_MouseMove(i);
            return;
        }
    }
    Picture2_MouseMove();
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

void FrmMap::hideEvent(QHideEvent* event)
{
    // Hidden with the button still down (Enter on Ok): the next press starts afresh.
    if (m_drag.pressed)
        endDrag();
    QDialog::hideEvent(event);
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
    // The filter watches the viewport, its inside, the canvas and the markers.
    switch (event->type()) {
    case QEvent::Wheel:
        wheelOverPicture(static_cast<QWheelEvent*>(event));
        return true;
    // On the canvas and the markers a drag takes the button's events, and the
    // movements while it lasts, before the markers' names.
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
        if (watched != Picture1 && watched != m_viewportInside && dragEvent(static_cast<QMouseEvent*>(event)))
            return true;
        break;
    default:
        break;
    }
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
