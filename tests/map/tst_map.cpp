/*
 * Exercises the map window and its canvas through Qt Test. The pure layout, step and scroll
 * arithmetic is tested first. Then come the window's created state, canvas placement by the bars,
 * marker captions on hover, hiding by Ok or close, and scrolling by wheel, touchpad, drag and
 * keys. Last, the pixels the window shows are compared with the SVG drawn whole. init builds a
 * fresh parent widget and FrmMap before every test and cleanup destroys them, so no test inherits
 * another's scroll position or captions. The helpers below send synthetic mouse and wheel events,
 * draw the reference picture, compare images with a tolerance for anti-aliasing, and cut the
 * canvas's visible part out of a window image.
 */
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmapCache>
#include <QPointer>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSvgRenderer>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>
#include <QRegularExpression>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "report/fontsubstitutes.h"
#include "ui/common/twips.h"
#include "ui/map/frmmap.h"
#include "ui/map/mapcanvas.h"
#include "ui/map/mapgeometry.h"

using namespace vantorel;

namespace {

// Delivers one buttonless mouse move directly to the widget, bypassing the window system, so hover
// handling runs even on a hidden window or where the real pointer is not; the global position is
// derived from the widget so both coordinates agree.
void moveOver(QWidget* widget, QPoint local = {2, 2})
{
    QMouseEvent move(QEvent::MouseMove, QPointF(local), QPointF(widget->mapToGlobal(local)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // sendEvent is synchronous, so the caller can check the hover's effect on its very next line.
    QApplication::sendEvent(widget, &move);
}

// Sends one wheel event carrying both an angle delta (120 per notch) and a pixel delta; an empty
// pixels point makes it a plain mouse wheel, a non-empty one a touchpad.
void turnWheel(QWidget* widget, QPoint local, QPoint angle, QPoint pixels, Qt::KeyboardModifiers modifiers)
{
    // QWheelEvent takes the pixel delta before the angle delta, the reverse of this helper's
    // parameters; inverted is false and there is no scroll phase, so the deltas are read as given.
    QWheelEvent wheel(QPointF(local), QPointF(widget->mapToGlobal(local)), pixels, angle, Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &wheel);
}

// The wheel's and the keys' rows start here, on a map laid out with steps of 500 and 2000.
constexpr int kMiddle = 5000;

// The map as it was always drawn: the whole picture at once, straight from the SVG,
// at the given ratio. The canvas must show this, whatever way it takes.
QImage plainDrawing(qreal ratio)
{
    // The picture's natural size in logical pixels, converted from its size in twips.
    const QSize natural = twipsSize(kMapPictureWidth, kMapPictureHeight);
    QSvgRenderer renderer(QStringLiteral(":/ukmap.svg"));
    // The image holds natural times ratio device pixels, e.g. 2 x 2 per logical pixel at ratio 2;
    // setting the ratio lets the painter and the renderer work in logical coordinates.
    QImage image(natural * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    // The same back colour createdState expects in the sea, since the SVG leaves those pixels to
    // the background.
    image.fill(QColor(192, 255, 255));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The SVG is scaled to the natural size, so the reference matches the canvas's picture pixel
    // for pixel at the same ratio.
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(natural)));
    return image;
}

// Empty when actual shows what expected shows, from the point from in expected,
// anti-aliasing aside: no colour differs by more than a few levels except on a
// scattering of edge pixels. Otherwise says where they part.
QString differences(const QImage& actual, const QImage& expected, QPoint from = {0, 0})
{
    // Both sides are converted to RGB32 so each scan line can be read as an array of QRgb,
    // whatever format the grab or render produced.
    const QImage a = actual.convertToFormat(QImage::Format_RGB32);
    const QImage e = expected.convertToFormat(QImage::Format_RGB32);
    // The part of expected that actual covers when placed at from; if it is clipped, actual
    // reaches past expected's edge, e.g. 100 wide at x 950 in a 1000-wide expected leaves only 50.
    const QRect area = QRect(from, a.size()) & e.rect();
    if (area.size() != a.size())
        return QStringLiteral("%1x%2 at %3,%4 reaches outside %5x%6")
            .arg(a.width()).arg(a.height()).arg(from.x()).arg(from.y()).arg(e.width()).arg(e.height());
    // Counts pixels off by more than three levels on any channel; first keeps the earliest one in
    // row order for the message.
    qint64 differing = 0;
    QPoint first(-1, -1);
    for (int y = 0; y < a.height(); ++y) {
        const auto* lineA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        // The from offset is applied to both expected's row and its column, so pixel x of actual
        // meets pixel from.x() + x of expected.
        const auto* lineE = reinterpret_cast<const QRgb*>(e.constScanLine(y + from.y())) + from.x();
        for (int x = 0; x < a.width(); ++x) {
            if (lineA[x] == lineE[x])
                continue;
            // The worst channel decides: (200,100,50) against (203,98,50) gives 3 and passes,
            // against (204,100,50) gives 4 and counts.
            const int d = std::max({qAbs(qRed(lineA[x]) - qRed(lineE[x])), qAbs(qGreen(lineA[x]) - qGreen(lineE[x])),
                                    qAbs(qBlue(lineA[x]) - qBlue(lineE[x]))});
            if (d > 3) {
                // Post-increment, so first is set only for the first differing pixel.
                if (differing++ == 0)
                    first = QPoint(x, y);
            }
        }
    }
    // 64-bit so the product and differing * 1000 cannot overflow; e.g. a 1000 x 1000 image may
    // have up to 1000 differing pixels and still pass, and an empty one always passes.
    const qint64 pixels = qint64(a.width()) * a.height();
    if (differing * 1000 <= pixels)  // at most one pixel in a thousand, on edges
        return {};
    return QStringLiteral("%1 of %2 pixels differ, the first at %3,%4")
        .arg(differing).arg(pixels).arg(first.x()).arg(first.y());
}

// What the window shows of the canvas, and where that part
// lies in the picture, in device pixels.
struct ShownPart {
    // The window's pixels over the canvas's visible inside, in device pixels.
    QImage pixels;
    // Where those pixels start inside the whole picture, in device pixels, ready to pass to
    // differences as from.
    QPoint inPicture;
};

// What the window shows, in device pixels: what it has put on the screen, where the
// platform's grab covers the whole window (the offscreen platform's covers only the
// window's size in logical pixels, so only at ratio 1), else the window drawn afresh
// through the same paint events.
QImage windowImage(QWidget* window)
{
    // What the platform has on screen for this native window.
    const QImage shown = window->screen()->grabWindow(window->winId()).toImage();
    // The grab is trusted only if it has exactly the window's device size, e.g. 900 x 700 at ratio
    // 1.5 must give 1350 x 1050.
    if (shown.size() == (QSizeF(window->size()) * window->devicePixelRatioF()).toSize())
        return shown;
    // Otherwise the widgets are rendered afresh into a pixmap at the window's ratio.
    return window->grab().toImage();
}

// Cuts from the window image the canvas's part that actually shows, and says where that part lies
// in the picture, so it can be compared with plainDrawing.
ShownPart shownCanvas(QWidget* window, MapCanvas* canvas)
{
    const QImage painted = windowImage(window);
    // With no image there is nothing to cut; the empty part has null pixels and a zero offset.
    if (painted.isNull())
        return {};
    const qreal ratio = window->devicePixelRatioF();
    // The part of the canvas's inside that its parent lets show.
    const QRect visible = canvas->contentsRect() & canvas->visibleRegion().boundingRect();
    // The visible rectangle's corner in window coordinates, as a first step toward device pixels.
    const QPoint inWindow = canvas->mapTo(window, visible.topLeft());
    // Corner and size are each scaled by the ratio and rounded, giving the rectangle to copy from
    // the window image.
    const QRect device(QPointF(inWindow * ratio).toPoint(), QSizeF(visible.size() * ratio).toSize());
    // pictureOrigin is subtracted so the offset is measured from the picture's top-left rather
    // than the canvas's, then scaled like the rectangle.
    const QPoint inPicture = QPointF((visible.topLeft() - canvas->pictureOrigin()) * ratio).toPoint();
    return {painted.copy(device), inPicture};
}

}  // namespace

// Qt Test runs each private slot in turn, with init before and cleanup after every one; each _data
// slot supplies the rows its namesake fetches.
class TestMap : public QObject {
    Q_OBJECT

private slots:
    // Runs once, before any test.
    void initTestCase();
    void init();
    void cleanup();

    // These tests call the free layout and step functions alone and need no window.
    void scrollArithmetic_data();
    void scrollArithmetic();
    void steps_data();
    void steps();
    void layoutForClientSize();
    void layoutNeverNegative();

    // These drive a real FrmMap: state, layout, hover, closing, and scrolling by every input.
    void createdState();
    void resizeLaysOutAndSetsSteps();
    void canvasFollowsBars();
    void viewportWiderThanCanvasPushesCanvasRight();
    void markerShowsNameAndKeepsPlace_data();
    void markerShowsNameAndKeepsPlace();
    void namesStayUntilPointerCrossesMap();
    void okRestoresMainWindowAndKeepsPosition();
    void showModalReturnsWhenHidden();
    void closeButtonHidesLikeOk();
    void escapeDoesNothing();
    void resetWorksWhileHidden();
    void wheelMovesTheBars_data();
    void wheelMovesTheBars();
    void touchpadMovesTheMapByItsPixels_data();
    void touchpadMovesTheMapByItsPixels();
    void dragMovesTheMapWithThePointer_data();
    void dragMovesTheMapWithThePointer();
    void clickWithoutMovingLeavesTheMap_data();
    void clickWithoutMovingLeavesTheMap();
    void keysMoveTheBars_data();
    void keysMoveTheBars();

    // These compare pixels with plainDrawing, including while the picture is still being drawn in
    // the background.
    void pictureMatchesPlainDrawing();
    void drawnPictureMatchesPlainDrawing();
    void windowShowsTheMapWhereScrolled();
    void scrollBarsShowTheirState();
    void openedBeforeBackgroundFinished();
    void openedWhileBackgroundDraws();
    void staysMaximizedAndFixed();

private:
    // The map shown at 1280 x 960 and laid out (steps 500 and 2000), the bars at h, v.
    void showMapAt(int h, int v);
    // Picks the widget a wheel row names and the local point to send it at.
    QWidget* wheelTarget(const QString& name, QPoint* local) const;

    // A plain widget acting as the window the map belongs to; tests disable it and change its
    // cursor to see that closing the map restores them.
    std::unique_ptr<QWidget> m_main;
    // The window under test, a child of m_main.
    std::unique_ptr<FrmMap> m_map;
};

void TestMap::initTestCase()
{
    // Done once, before init builds any window, so its effect is in place for every test.
    installFontSubstitutes();
}

void TestMap::init()
{
    m_main = std::make_unique<QWidget>();
    // m_main stays hidden unless a test shows it.
    m_main->resize(400, 300);
    // The map is created hidden; createdState checks this.
    m_map = std::make_unique<FrmMap>(m_main.get());
}

void TestMap::cleanup()
{
    // The map goes first: it is a Qt child of m_main, so destroying m_main first would delete the
    // map underneath its unique_ptr.
    m_map.reset();
    m_main.reset();
}

void TestMap::scrollArithmetic_data()
{
    // Canvas 600 x 800 mm; a viewport of 11340 x 17010 twips is 200 x 300 mm.
    QTest::addColumn<double>("viewWidth");
    // All rows use bar maxima of 10000 and a viewport height of 17010 twips, which is 300 mm.
    QTest::addColumn<int>("hValue");
    QTest::addColumn<int>("vValue");
    QTest::addColumn<double>("Xstep");
    QTest::addColumn<double>("Ystep");
    QTest::addColumn<double>("Xdist");
    QTest::addColumn<double>("Ydist");
    // The canvas is 400 mm wider and 500 mm taller than the viewport, so each unit is 400 / 10000
    // = 0.04 across and 500 / 10000 = 0.05 down.
    QTest::newRow("both at 0") << 11340.0 << 0 << 0 << 0.04 << 0.05 << 0.0 << 0.0;
    QTest::newRow("both at max") << 11340.0 << 10000 << 10000 << 0.04 << 0.05 << -400.0 << -500.0;
    // Xdist is minus the value times the step: 2500 x 0.04 moves the canvas 100 left.
    QTest::newRow("horizontal alone") << 11340.0 << 2500 << 0 << 0.04 << 0.05 << -100.0 << 0.0;
    QTest::newRow("vertical alone") << 11340.0 << 0 << 7000 << 0.04 << 0.05 << 0.0 << -350.0;
    // 39690 twips is 700 mm, 100 more than the canvas, so Xstep is -100 / 10000 = -0.01 and at
    // 10000 the canvas is pushed 100 right; at 4000 it is 40.
    QTest::newRow("viewport wider, at max")
        << 39690.0 << 10000 << 5000 << -0.01 << 0.05 << 100.0 << -250.0;
    QTest::newRow("viewport wider, midway") << 39690.0 << 4000 << 0 << -0.01 << 0.05 << 40.0 << 0.0;
}

void TestMap::scrollArithmetic()
{
    QFETCH(double, viewWidth);
    QFETCH(int, hValue);
    QFETCH(int, vValue);
    // Arguments: the canvas's size, the viewport's size in twips, then each bar's value and
    // maximum.
    const CanvasScroll s = scrollCanvas(600, 800, viewWidth, 17010, hValue, 10000, vValue, 10000);
    QFETCH(double, Xstep);
    QFETCH(double, Ystep);
    QFETCH(double, Xdist);
    QFETCH(double, Ydist);
    // Steps are held to 1e-12 and distances to 1e-9, since a distance is a step multiplied by up
    // to 10000.
    QVERIFY(qAbs(s.Xstep - Xstep) < 1e-12);
    QVERIFY(qAbs(s.Ystep - Ystep) < 1e-12);
    QVERIFY2(qAbs(s.Xdist - Xdist) < 1e-9, qPrintable(QString::number(s.Xdist)));
    QVERIFY2(qAbs(s.Ydist - Ydist) < 1e-9, qPrintable(QString::number(s.Ydist)));
}

// A large step is a fifth of max and a small one a twentieth, ties rounding to the even number as
// the rows show: 10 / 20 = 0.5 gives 0, 30 / 20 = 1.5 gives 2, 50 / 20 = 2.5 gives 2.
void TestMap::steps_data()
{
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("large");
    QTest::addColumn<int>("small");
    QTest::newRow("the bars' range") << 10000 << 2000 << 500;
    QTest::newRow("a twentieth of 10 halves down to 0") << 10 << 2 << 0;
    QTest::newRow("a twentieth of 30 halves up to 2") << 30 << 6 << 2;
    QTest::newRow("a twentieth of 50 halves down to 2") << 50 << 10 << 2;
    // 12 / 5 = 2.4 gives 2 and 12 / 20 = 0.6 gives 1.
    QTest::newRow("a fifth of 12 rounds to 2") << 12 << 2 << 1;
}

void TestMap::steps()
{
    QFETCH(int, max);
    QFETCH(int, large);
    QFETCH(int, small);
    QCOMPARE(largeStepFor(max), large);
    QCOMPARE(smallStepFor(max), small);
}

void TestMap::layoutForClientSize()
{
    // A 19200 x 14400 twips client area.
    const MapLayout l = mapLayout(19200, 14400);
    QCOMPARE(l.picture1.left, 120.0);
    QCOMPARE(l.picture1.top, 120.0);
    // The picture's right edge, 120 + 18740 = 18860, is where the vertical bar begins; its bottom,
    // 120 + 13380 = 13500, is where the horizontal bar begins.
    QCOMPARE(l.picture1.width, 18740.0);
    QCOMPARE(l.picture1.height, 13380.0);
    QCOMPARE(l.vScroll1.left, 18860.0);
    QCOMPARE(l.vScroll1.top, 120.0);
    // Both bars are 260 twips thick and match the picture's length on their axis, so bars and
    // picture form one block.
    QCOMPARE(l.vScroll1.width, 260.0);
    QCOMPARE(l.vScroll1.height, 13380.0);
    QCOMPARE(l.hScroll1.left, 120.0);
    QCOMPARE(l.hScroll1.top, 13500.0);
    QCOMPARE(l.hScroll1.width, 18740.0);
    QCOMPARE(l.hScroll1.height, 260.0);
    // Ok and the title share one row, 400 twips below the horizontal bar's top.
    QCOMPARE(l.okLeft, 17980.0);
    QCOMPARE(l.okTop, 13900.0);
    QCOMPARE(l.titleLeft, 320.0);
    QCOMPARE(l.titleTop, 13900.0);
}

void TestMap::layoutNeverNegative()
{
    // An area too small for the margins, bar and buttons; sizes clamp at zero rather than going
    // negative.
    const MapLayout l = mapLayout(300, 600);
    QCOMPARE(l.picture1.width, 0.0);
    QCOMPARE(l.picture1.height, 0.0);
    QCOMPARE(l.hScroll1.width, 0.0);
    QCOMPARE(l.vScroll1.height, 0.0);
}

void TestMap::createdState()
{
    // Creating the window does not show it.
    QVERIFY(!m_map->isVisible());
    QCOMPARE(m_map->windowTitle(), QStringLiteral("UK strike density map"));
    // The bars start at 0 of a 10000 range, with the canvas at the viewport's corner.
    QCOMPARE(m_map->VScroll1->value(), 0);
    QCOMPARE(m_map->HScroll1->maximum(), 10000);
    QCOMPARE(m_map->Picture2->pos(), QPoint(0, 0));
    QCOMPARE(m_map->cmdMapOk->text(), QStringLiteral("Ok"));
    QCOMPARE(m_map->cmdMapOk->toolTip(), QStringLiteral("Left click to close"));

    // The picture is drawn once into the retained image, sea left in the back colour
    // and land painted under the markers.
    const QImage image = m_map->Picture2->raster()->toImage();
    // The retained raster is in device pixels: the picture's size in twips, converted to logical
    // pixels, times the canvas's ratio.
    QCOMPARE(image.size(), twipsSize(kMapPictureWidth, kMapPictureHeight)
                               * m_map->Picture2->devicePixelRatioF());
    QCOMPARE(image.pixelColor(5, 5), QColor(192, 255, 255));  // Atlantic, top-left
    const qreal ratio = image.devicePixelRatio();
    // A point given in twips, converted to logical and then device pixels; it must not be the back
    // colour, so the SVG's land was drawn there.
    const QPoint underEdinburgh(qRound(twips(18525 - 100) * ratio), qRound(twips(14160 + 135) * ratio));
    QVERIFY(image.pixelColor(underEdinburgh) != QColor(192, 255, 255));

    // Each marker is a child label found by its object name, the same object as lblMap[i],
    // captioned with its 1-based number and sized from kMapMarkers.
    for (int i = 0; i < kMapMarkerCount; ++i) {
        QLabel* marker = m_map->findChild<QLabel*>(QStringLiteral("lblMap(%1)").arg(i));
        QVERIFY(marker);
        QCOMPARE(marker, m_map->lblMap[static_cast<std::size_t>(i)]);
        QCOMPARE(marker->text(), QString::number(i + 1));
        QCOMPARE(marker->font().pointSizeF(), kMapMarkers[static_cast<std::size_t>(i)].points);
    }
}

void TestMap::resizeLaysOutAndSetsSteps()
{
    // Before the first layout the steps are a tenth and a hundredth of 10000.
    QCOMPARE(m_map->VScroll1->pageStep(), 1000);
    QCOMPARE(m_map->VScroll1->singleStep(), 100);
    m_map->resize(1280, 960);
    m_map->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_map.get()));
    // After the window is shown, each widget sits where mapLayout puts it for the window's size in
    // twips, so the arithmetic tested above is what places them.
    const MapLayout l = mapLayout(pixelsToTwips(m_map->width()), pixelsToTwips(m_map->height()));
    QCOMPARE(m_map->Picture1->geometry(),
             twipsRect(l.picture1.left, l.picture1.top, l.picture1.width, l.picture1.height));
    QCOMPARE(m_map->VScroll1->geometry(),
             twipsRect(l.vScroll1.left, l.vScroll1.top, l.vScroll1.width, l.vScroll1.height));
    QCOMPARE(m_map->HScroll1->geometry(),
             twipsRect(l.hScroll1.left, l.hScroll1.top, l.hScroll1.width, l.hScroll1.height));
    QCOMPARE(m_map->cmdMapOk->pos(), QPoint(twips(l.okLeft), twips(l.okTop)));
    for (QScrollBar* bar : {m_map->VScroll1, m_map->HScroll1}) {
        // After layout both bars use steps(): 10000 / 5 = 2000 and 10000 / 20 = 500.
        QCOMPARE(bar->pageStep(), 2000);
        QCOMPARE(bar->singleStep(), 500);
    }
    // A click on an arrow moves by a twentieth.
    m_map->HScroll1->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(m_map->HScroll1->value(), 500);
    m_map->HScroll1->triggerAction(QAbstractSlider::SliderPageStepAdd);
    QCOMPARE(m_map->HScroll1->value(), 2500);
}

void TestMap::canvasFollowsBars()
{
    m_map->resize(1280, 960);
    // Laid out by calling Form_Resize directly; the window is never shown in this test.
    m_map->Form_Resize();
    QWidget* canvas = m_map->Picture2;
    const QWidget* viewport = m_map->Picture1;

    m_map->HScroll1->setValue(10000);
    m_map->VScroll1->setValue(10000);
    // Outer sizes meet: the canvas's right and bottom edges at the viewport's outer
    // size, measured inside the viewport's border.
    QVERIFY(qAbs(canvas->x() + canvas->width() - viewport->width()) <= 1);
    QVERIFY(qAbs(canvas->y() + canvas->height() - viewport->height()) <= 1);
    // Kept to show that the horizontal bar's move leaves the vertical position alone.
    const int bottomY = canvas->y();

    m_map->HScroll1->setValue(5000);
    QCOMPARE(canvas->y(), bottomY);  // the other axis stays where its bar puts it
    // Halfway, x is half the difference of widths; e.g. a 1000-wide viewport and 3000-wide canvas
    // give -1000.
    QVERIFY(qAbs(canvas->x() - (viewport->width() - canvas->width()) / 2) <= 1);

    m_map->HScroll1->setValue(0);
    m_map->VScroll1->setValue(0);
    QCOMPARE(canvas->pos(), QPoint(0, 0));
    // At zero the stored distance is exactly zero, not merely rounded to the origin.
    QCOMPARE(m_map->scrollState().Xdist, 0.0);
}

void TestMap::viewportWiderThanCanvasPushesCanvasRight()
{
    QWidget* canvas = m_map->Picture2;
    // A window 400 pixels wider than the canvas makes the viewport wider than the canvas, as in
    // scrollArithmetic's wider rows.
    m_map->resize(canvas->width() + 400, 900);
    m_map->Form_Resize();
    QVERIFY(m_map->Picture1->width() > canvas->width());
    m_map->HScroll1->setValue(10000);
    // With the viewport wider, the step turns negative and the maximum pushes the canvas right
    // until its right edge meets the viewport's.
    QVERIFY(m_map->scrollState().Xstep < 0);
    QVERIFY(canvas->x() > 0);
    QVERIFY(qAbs(canvas->x() + canvas->width() - m_map->Picture1->width()) <= 1);
}

void TestMap::markerShowsNameAndKeepsPlace_data()
{
    // Indices count from 0 while the row names count markers from 1.
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    QTest::newRow("marker 30") << 29 << QStringLiteral("Neath & Port Talbot");
    QTest::newRow("marker 32") << 31 << QStringLiteral("Rhonda Cynon Taff");
    QTest::newRow("marker 1") << 0 << QStringLiteral("Edinburgh");
    QTest::newRow("marker 14, the larger font") << 13 << QStringLiteral("South Ayrshire");
}

void TestMap::markerShowsNameAndKeepsPlace()
{
    QFETCH(int, index);
    QFETCH(QString, name);
    QLabel* marker = m_map->lblMap[static_cast<std::size_t>(index)];
    // Kept so the name can be seen to grow the label rightward from the same corner and then
    // shrink back exactly.
    const QRect before = marker->geometry();
    moveOver(marker);
    QCOMPARE(marker->text(), name);
    QCOMPARE(marker->pos(), before.topLeft());
    QVERIFY(marker->width() > before.width());
    // The label is at least as wide as the name's text, so none of it is clipped.
    QVERIFY(marker->width() >= marker->fontMetrics().horizontalAdvance(name));

    // Crossing the bare canvas puts the number back and restores the original geometry.
    moveOver(m_map->Picture2);
    QCOMPARE(marker->text(), QString::number(index + 1));
    QCOMPARE(marker->geometry(), before);
}

void TestMap::namesStayUntilPointerCrossesMap()
{
    QLabel* neath = m_map->lblMap[29];
    QLabel* rhondda = m_map->lblMap[31];
    moveOver(neath);
    // Moving from one marker straight to another leaves the first one's name showing too.
    moveOver(rhondda);  // straight from one marker to another
    QCOMPARE(neath->text(), QStringLiteral("Neath & Port Talbot"));
    QCOMPARE(rhondda->text(), QStringLiteral("Rhonda Cynon Taff"));

    // Hovering over the window's other children clears no name either.
    for (QWidget* elsewhere : std::initializer_list<QWidget*>{
             m_map->cmdMapOk, m_map->lblMapTitle, m_map->HScroll1, m_map->VScroll1}) {
        moveOver(elsewhere);
    }
    QCOMPARE(neath->text(), QStringLiteral("Neath & Port Talbot"));

    // Only the canvas itself, at this point, turns every marker back to its number.
    moveOver(m_map->Picture2, {40, 40});
    for (int i = 0; i < kMapMarkerCount; ++i)
        QCOMPARE(m_map->lblMap[static_cast<std::size_t>(i)]->text(), QString::number(i + 1));
}

void TestMap::okRestoresMainWindowAndKeepsPosition()
{
    m_main->show();
    // The main window made busy, as a caller would before opening the map.
    m_main->setCursor(Qt::WaitCursor);
    m_main->setEnabled(false);
    m_map->resize(1000, 800);
    m_map->show();
    m_map->HScroll1->setValue(3000);
    m_map->VScroll1->setValue(6000);
    // A name is shown before closing to check that hiding keeps it.
    moveOver(m_map->lblMap[29]);
    const QPoint where = m_map->Picture2->pos();

    // Ok hides the map, gives the main window back its arrow cursor and enabled state, and leaves
    // the bars, canvas and captions as they were for the next opening.
    QTest::mouseClick(m_map->cmdMapOk, Qt::LeftButton);

    QVERIFY(!m_map->isVisible());
    QCOMPARE(m_main->cursor().shape(), Qt::ArrowCursor);
    QVERIFY(m_main->isEnabled());
    QVERIFY(m_main->isVisible());
    QCOMPARE(m_map->HScroll1->value(), 3000);
    QCOMPARE(m_map->VScroll1->value(), 6000);
    QCOMPARE(m_map->Picture2->pos(), where);
    QCOMPARE(m_map->lblMap[29]->text(), QStringLiteral("Neath & Port Talbot"));
}

void TestMap::showModalReturnsWhenHidden()
{
    m_map->HScroll1->setValue(4000);
    bool wasModal = false;
    // With delay 0 the lambda runs inside showModal's own event loop, so it sees the window open;
    // it records the state and clicks Ok.
    QTimer::singleShot(0, m_map.get(), [this, &wasModal] {
        wasModal = m_map->isVisible() && m_map->isModal()
                   && (m_map->windowState() & Qt::WindowMaximized);
        m_map->cmdMapOk->click();
    });
    // Returns only once Ok has hidden the window, so wasModal has been set by then.
    m_map->showModal();
    QVERIFY(wasModal);
    QVERIFY(!m_map->isVisible());
    QCOMPARE(m_map->HScroll1->value(), 4000);
}

void TestMap::closeButtonHidesLikeOk()
{
    m_main->show();
    m_main->setCursor(Qt::WaitCursor);
    m_main->setEnabled(false);
    m_map->show();
    m_map->VScroll1->setValue(7000);
    // The pointer would become null if closing deleted the window.
    QPointer<FrmMap> guard(m_map.get());

    // Closing is accepted, yet the window survives hidden with the main window restored and the
    // bar where it was.
    QVERIFY(m_map->close());

    QVERIFY(guard);
    QVERIFY(!m_map->isVisible());
    QCOMPARE(m_main->cursor().shape(), Qt::ArrowCursor);
    QVERIFY(m_main->isEnabled());
    QCOMPARE(m_map->VScroll1->value(), 7000);
}

void TestMap::escapeDoesNothing()
{
    m_map->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_map.get()));
    // Escape is sent to the shown window; it must stay visible.
    QTest::keyClick(m_map.get(), Qt::Key_Escape);
    QVERIFY(m_map->isVisible());
}

void TestMap::resetWorksWhileHidden()
{
    m_map->resize(1000, 800);
    m_map->Form_Resize();
    m_map->HScroll1->setValue(9000);
    m_map->VScroll1->setValue(2000);
    // The spies start after the bars are set, so they count only the reset's changes: exactly one
    // per bar.
    QSignalSpy vertical(m_map->VScroll1, &QScrollBar::valueChanged);
    QSignalSpy horizontal(m_map->HScroll1, &QScrollBar::valueChanged);

    m_map->resetScroll();

    QVERIFY(!m_map->isVisible());
    QCOMPARE(vertical.count(), 1);
    QCOMPARE(horizontal.count(), 1);
    // Both bars reset, so the canvas is back at the viewport's corner, and the window was not
    // shown to do it.
    QCOMPARE(m_map->Picture2->pos(), QPoint(0, 0));

    // A fresh window, created by the reset alone, stays hidden at its top-left corner.
    FrmMap fresh(m_main.get());
    fresh.resetScroll();
    QVERIFY(!fresh.isVisible());
    QCOMPARE(fresh.Picture2->pos(), QPoint(0, 0));
}

void TestMap::showMapAt(int h, int v)
{
    m_map->resize(1280, 960);
    m_map->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_map.get()));
    // These checks make sure the rows' arithmetic holds, e.g. three lines a notch are 3 x 500 =
    // 1500.
    QCOMPARE(m_map->VScroll1->singleStep(), 500);
    QCOMPARE(m_map->HScroll1->pageStep(), 2000);
    // Horizontal first, then vertical; each move places the canvas on its axis.
    m_map->HScroll1->setValue(h);
    m_map->VScroll1->setValue(v);
}

QWidget* TestMap::wheelTarget(const QString& name, QPoint* local) const
{
    // The marker and the viewport's border are hit at a corner point; any other name means the
    // bare canvas.
    if (name == QLatin1String("marker")) {
        *local = {2, 2};
        return m_map->lblMap[29];
    }
    if (name == QLatin1String("viewport border")) {
        *local = {1, 1};
        return m_map->Picture1;
    }
    *local = m_map->Picture2->mapFrom(m_map->Picture1, QPoint(60, 60));
    // The canvas point is viewport point 60,60 mapped into the canvas, so it lies in view whatever
    // the bars' values.
    return m_map->Picture2;
}

void TestMap::wheelMovesTheBars_data()
{
    QTest::addColumn<QString>("over");
    QTest::addColumn<QPoint>("angle");
    QTest::addColumn<int>("turns");
    QTest::addColumn<int>("modifiers");
    // Sets the application-wide lines a notch that the window uses for its step.
    QTest::addColumn<int>("lines");  // the desktop's lines a notch
    QTest::addColumn<int>("startV");
    QTest::addColumn<int>("h");
    QTest::addColumn<int>("v");
    const int none = Qt::NoModifier;
    const int shift = Qt::ShiftModifier;
    // A notch is three single steps of 500.
    QTest::newRow("a notch towards the user, over the map") << "map" << QPoint(0, -120) << 1 << none << 3 << kMiddle << kMiddle << 6500;
    QTest::newRow("a notch away, over a marker") << "marker" << QPoint(0, 120) << 1 << none << 3 << kMiddle << kMiddle << 3500;
    QTest::newRow("over the viewport's border") << "viewport border" << QPoint(0, -120) << 1 << none << 3 << kMiddle << kMiddle << 6500;
    // Five notches from 0 make 5 x 1500 = 7500.
    QTest::newRow("five notches") << "map" << QPoint(0, -120) << 5 << none << 3 << 0 << kMiddle << 7500;
    // With Shift a vertical turn moves the horizontal bar instead.
    QTest::newRow("Shift turns it sideways") << "map" << QPoint(0, -120) << 1 << shift << 3 << kMiddle << 6500 << kMiddle;
    QTest::newRow("Shift, turned already by the platform") << "map" << QPoint(-120, 0) << 1 << shift << 3 << kMiddle << 6500 << kMiddle;
    QTest::newRow("a horizontal wheel to the left") << "map" << QPoint(120, 0) << 1 << none << 3 << kMiddle << 3500 << kMiddle;
    QTest::newRow("a horizontal wheel to the right, over a marker") << "marker" << QPoint(-120, 0) << 1 << none << 3 << kMiddle << 6500 << kMiddle;
    // Each axis moves its own bar at once: the horizontal angle -120 adds 1500 and the vertical
    // 120 subtracts 1500.
    QTest::newRow("both axes at once") << "map" << QPoint(-120, 120) << 1 << none << 3 << kMiddle << 6500 << 3500;
    // Eight turns of -15 add up to one notch of -120.
    QTest::newRow("eighths of a notch add up") << "map" << QPoint(0, -15) << 8 << none << 3 << kMiddle << kMiddle << 6500;
    QTest::newRow("one line a notch") << "map" << QPoint(0, -120) << 1 << none << 1 << kMiddle << kMiddle << 5500;
    // Ten lines would be 5000, but a notch moves at most a page of 2000.
    QTest::newRow("ten lines a notch, at most a page") << "map" << QPoint(0, -120) << 1 << none << 10 << kMiddle << kMiddle << 7000;
    // 9000 + 1500 stops at the maximum, 10000.
    QTest::newRow("near the bottom it stops there") << "map" << QPoint(0, -120) << 1 << none << 3 << 9000 << kMiddle << 10000;
    QTest::newRow("at the bottom it stays") << "map" << QPoint(0, -120) << 3 << none << 3 << 10000 << kMiddle << 10000;
    QTest::newRow("at the top, turned up, it stays") << "map" << QPoint(0, 120) << 1 << none << 3 << 0 << kMiddle << 0;
}

void TestMap::wheelMovesTheBars()
{
    QFETCH(QString, over);
    QFETCH(QPoint, angle);
    QFETCH(int, turns);
    QFETCH(int, modifiers);
    QFETCH(int, lines);
    QFETCH(int, startV);
    QFETCH(int, h);
    QFETCH(int, v);
    // The setting is global to the application, so the guard restores it even when a check below
    // returns early.
    const int linesBefore = QApplication::wheelScrollLines();
    QApplication::setWheelScrollLines(lines);
    const auto restore = qScopeGuard([linesBefore] { QApplication::setWheelScrollLines(linesBefore); });
    showMapAt(kMiddle, startV);
    QPoint local;
    QWidget* target = wheelTarget(over, &local);
    // The point used for the bare canvas must not fall on a marker, or the row would test a marker
    // instead.
    QVERIFY(over != QLatin1String("map") || !m_map->Picture2->childAt(local));
    // Each turn is a separate event, so partial notches have to add up inside the window.
    for (int i = 0; i < turns; ++i)
        turnWheel(target, local, angle, {}, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(m_map->HScroll1->value(), h);
    QCOMPARE(m_map->VScroll1->value(), v);
}

// The canvas moved by moved pixels from before (within a pixel an axis), and the bars
// moved from h0, v0 by as many units as those pixels are on each bar.
void expectMapMovedBy(const FrmMap& map, QPoint before, QPoint moved, int h0, int v0)
{
    // One pixel of rounding is allowed on each axis.
    const QPoint actual = map.Picture2->pos() - before;
    QVERIFY2(qAbs(actual.x() - moved.x()) <= 1 && qAbs(actual.y() - moved.y()) <= 1,
             qPrintable(QStringLiteral("moved %1,%2, not %3,%4").arg(actual.x()).arg(actual.y()).arg(moved.x()).arg(moved.y())));
    // At value Max the canvas has moved by its outer size less the viewport's.
    const double pixelsPerUnitH = double(map.Picture2->width() - map.Picture1->width()) / map.HScroll1->maximum();
    const double pixelsPerUnitV = double(map.Picture2->height() - map.Picture1->height()) / map.VScroll1->maximum();
    const double h = h0 - moved.x() / pixelsPerUnitH;
    const double v = v0 - moved.y() / pixelsPerUnitV;
    // Allowed error is one pixel's worth of units, 5 in that example.
    QVERIFY2(qAbs(map.HScroll1->value() - h) <= 1 / pixelsPerUnitH,
             qPrintable(QStringLiteral("HScroll1 at %1, not about %2").arg(map.HScroll1->value()).arg(h)));
    QVERIFY2(qAbs(map.VScroll1->value() - v) <= 1 / pixelsPerUnitV,
             qPrintable(QStringLiteral("VScroll1 at %1, not about %2").arg(map.VScroll1->value()).arg(v)));
}

void TestMap::touchpadMovesTheMapByItsPixels_data()
{
    QTest::addColumn<QString>("over");
    QTest::addColumn<QPoint>("pixels");
    QTest::addColumn<int>("turns");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QPoint>("moved");
    // The content follows the fingers: a positive delta moves the map right or down.
    QTest::newRow("up the pad") << "map" << QPoint(0, -40) << 1 << int(Qt::NoModifier) << QPoint(0, -40);
    QTest::newRow("down the pad, over a marker") << "marker" << QPoint(0, 60) << 1 << int(Qt::NoModifier) << QPoint(0, 60);
    QTest::newRow("sideways") << "map" << QPoint(-30, 0) << 1 << int(Qt::NoModifier) << QPoint(-30, 0);
    QTest::newRow("diagonally") << "map" << QPoint(25, -35) << 1 << int(Qt::NoModifier) << QPoint(25, -35);
    // Shift turns the vertical pixel delta into a horizontal move.
    QTest::newRow("with Shift, sideways") << "map" << QPoint(0, -40) << 1 << int(Qt::ShiftModifier) << QPoint(-40, 0);
    // Forty events of -1,3 add up to -40,120, so no fraction of a pixel is lost between events.
    QTest::newRow("many small deltas add up") << "map" << QPoint(-1, 3) << 40 << int(Qt::NoModifier) << QPoint(-40, 120);
}

void TestMap::touchpadMovesTheMapByItsPixels()
{
    QFETCH(QString, over);
    QFETCH(QPoint, pixels);
    QFETCH(int, turns);
    QFETCH(int, modifiers);
    QFETCH(QPoint, moved);
    showMapAt(kMiddle, kMiddle);
    const QPoint before = m_map->Picture2->pos();
    QPoint local;
    QWidget* target = wheelTarget(over, &local);
    // Each event also carries an angle four times the pixels, so a row passes only if the pixel
    // delta decides the move.
    for (int i = 0; i < turns; ++i) {
        // The angle a touchpad reports too, which the pixels take precedence over.
        turnWheel(target, local, pixels * 4, pixels, Qt::KeyboardModifiers(modifiers));
    }
    expectMapMovedBy(*m_map, before, moved, kMiddle, kMiddle);
}

void TestMap::dragMovesTheMapWithThePointer_data()
{
    QTest::addColumn<int>("startH");
    QTest::addColumn<int>("startV");
    QTest::addColumn<QString>("pressedOver");  // what the press point is given from
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QPoint>("path");
    // -1 in both ends means the canvas follows the path, checked with expectMapMovedBy.
    QTest::addColumn<int>("endH");  // -1: where the pointer takes it
    QTest::addColumn<int>("endV");
    QTest::addColumn<bool>("named");  // marker 30 shows its name after the release
    const QString viewport = QStringLiteral("viewport");
    const QString marker = QStringLiteral("marker 30");
    QTest::newRow("right and down, from the map") << kMiddle << kMiddle << viewport << QPoint(600, 400) << QPoint(120, 90) << -1 << -1 << false;
    QTest::newRow("along one axis") << kMiddle << kMiddle << viewport << QPoint(600, 400) << QPoint(0, 200) << -1 << -1 << false;
    // At these values marker 30 is in view; the map moves with the pointer on it.
    QTest::newRow("left and up, from a marker") << kMiddle << 8000 << marker << QPoint(3, 3) << QPoint(-150, -100) << -1 << -1 << true;
    // The path would carry the bars below 0, so they stop at 0.
    QTest::newRow("past the top-left corner") << 1000 << 1000 << viewport << QPoint(300, 300) << QPoint(600, 500) << 0 << 0 << false;
    QTest::newRow("past the far corner") << 9000 << 9000 << viewport << QPoint(900, 700) << QPoint(-600, -500) << 10000 << 10000 << false;
    // Held at the bottom, the map cannot follow: the pointer leaves the marker it
    // took, or reaches one from the map, and the names say so after the release.
    QTest::newRow("held at the end, off a marker") << 0 << 10000 << marker << QPoint(3, 3) << QPoint(0, -100) << 0 << 10000 << false;
    // Pressed 100 pixels below the marker's top, the pointer ends on the marker and its name
    // shows.
    QTest::newRow("held at the end, onto a marker") << 0 << 10000 << marker << QPoint(3, 103) << QPoint(0, -100) << 0 << 10000 << true;
}

void TestMap::dragMovesTheMapWithThePointer()
{
    QFETCH(int, startH);
    QFETCH(int, startV);
    QFETCH(QString, pressedOver);
    QFETCH(QPoint, at);
    QFETCH(QPoint, path);
    QFETCH(int, endH);
    QFETCH(int, endV);
    QFETCH(bool, named);
    showMapAt(startH, startV);
    QWindow* window = m_map->windowHandle();
    QLabel* neath = m_map->lblMap[29];
    // The press starts on marker 30 or on the viewport, as the row says.
    QWidget* from = pressedOver == QLatin1String("marker 30") ? static_cast<QWidget*>(neath) : m_map->Picture1;
    const QPoint press = from->mapTo(m_map.get(), at);
    // Both ends of the path must lie inside the window, or the events would miss it.
    QVERIFY(m_map->rect().contains(press) && m_map->rect().contains(press + path));
    const QPoint before = m_map->Picture2->pos();
    // Canvas and markers show an open hand before any press.
    QCOMPARE(m_map->Picture2->cursor().shape(), Qt::OpenHandCursor);
    QCOMPARE(neath->cursor().shape(), Qt::OpenHandCursor);

    // Moving in first gives the window the hover state a real pointer would leave.
    QTest::mouseMove(window, press);
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, press);
    // While the button is down the canvas shows a closed hand.
    QCOMPARE(m_map->Picture2->cursor().shape(), Qt::ClosedHandCursor);
    // The path is followed in quarters with integer division, e.g. 120,90 gives 30,22 then 60,45.
    for (int step = 1; step <= 4; ++step)
        QTest::mouseMove(window, press + path * step / 4);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, press + path);
    // Releasing brings back the open hand.
    QCOMPARE(m_map->Picture2->cursor().shape(), Qt::OpenHandCursor);

    if (endH < 0) {
        expectMapMovedBy(*m_map, before, path, startH, startV);
    } else {
        QCOMPARE(m_map->HScroll1->value(), endH);
        QCOMPARE(m_map->VScroll1->value(), endV);
    }
    // Marker 30's caption follows where the pointer ended, and no other marker shows a name.
    QCOMPARE(neath->text(), named ? QStringLiteral("Neath & Port Talbot") : QStringLiteral("30"));
    for (int i = 0; i < kMapMarkerCount; ++i) {
        if (i != 29)
            QCOMPARE(m_map->lblMap[static_cast<std::size_t>(i)]->text(), QString::number(i + 1));
    }

    // Another press starts from where this drag left the map.
    const int h = m_map->HScroll1->value();
    const int v = m_map->VScroll1->value();
    const QPoint again = m_map->Picture1->mapTo(m_map.get(), QPoint(500, 500));
    const QPoint canvas = m_map->Picture2->pos();
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, again);
    QTest::mouseMove(window, again + QPoint(-20, -30));
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, again + QPoint(-20, -30));
    // Checked only with both bars strictly inside their range, where neither clamps the 20,30
    // move.
    if (h > 0 && h < 10000 && v > 0 && v < 10000)
        expectMapMovedBy(*m_map, canvas, {-20, -30}, h, v);
}

void TestMap::clickWithoutMovingLeavesTheMap_data()
{
    QTest::addColumn<bool>("onMarker");
    // Kept shorter than the start-drag distance, which the test checks first.
    QTest::addColumn<QPoint>("shake");  // how far the pointer moves while the button is down
    QTest::newRow("a click on a marker") << true << QPoint(0, 0);
    QTest::newRow("a click on the map") << false << QPoint(0, 0);
    QTest::newRow("a shaky click on a marker") << true << QPoint(1, 1);
    QTest::newRow("a shaky click on the map") << false << QPoint(-2, 1);
}

void TestMap::clickWithoutMovingLeavesTheMap()
{
    QFETCH(bool, onMarker);
    QFETCH(QPoint, shake);
    QVERIFY(shake.manhattanLength() < QApplication::startDragDistance());
    showMapAt(kMiddle, 8000);
    QWindow* window = m_map->windowHandle();
    QLabel* neath = m_map->lblMap[29];
    const QPoint click = onMarker ? neath->mapTo(m_map.get(), QPoint(3, 3))
                                  : m_map->Picture1->mapTo(m_map.get(), QPoint(600, 400));
    // The hover before the press shows marker 30's name when the click is on it.
    QTest::mouseMove(window, click);
    const QString caption = neath->text();
    QCOMPARE(caption, onMarker ? QStringLiteral("Neath & Port Talbot") : QStringLiteral("30"));
    const QRect markerPlace = neath->geometry();
    const QPoint canvas = m_map->Picture2->pos();

    // A press and release within the drag distance must not move bars, canvas or marker, nor
    // change the caption or cursor.
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, click);
    QTest::mouseMove(window, click + shake);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, click + shake);

    QCOMPARE(m_map->HScroll1->value(), kMiddle);
    QCOMPARE(m_map->VScroll1->value(), 8000);
    QCOMPARE(m_map->Picture2->pos(), canvas);
    QCOMPARE(neath->text(), caption);
    QCOMPARE(neath->geometry(), markerPlace);
    QCOMPARE(m_map->Picture2->cursor().shape(), Qt::OpenHandCursor);
}

void TestMap::keysMoveTheBars_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("startV");
    QTest::addColumn<int>("h");
    QTest::addColumn<int>("v");
    const int none = Qt::NoModifier;
    // From the middle; a single step is 500, a page 2000.
    QTest::newRow("Down") << int(Qt::Key_Down) << none << kMiddle << kMiddle << 5500;
    QTest::newRow("Up") << int(Qt::Key_Up) << none << kMiddle << kMiddle << 4500;
    // Left and Right move the horizontal one.
    QTest::newRow("Right") << int(Qt::Key_Right) << none << kMiddle << 5500 << kMiddle;
    QTest::newRow("Left") << int(Qt::Key_Left) << none << kMiddle << 4500 << kMiddle;
    QTest::newRow("Page Down") << int(Qt::Key_PageDown) << none << kMiddle << kMiddle << 7000;
    QTest::newRow("Page Up") << int(Qt::Key_PageUp) << none << kMiddle << kMiddle << 3000;
    // Home and End go to the vertical bar's ends.
    QTest::newRow("Home") << int(Qt::Key_Home) << none << kMiddle << kMiddle << 0;
    QTest::newRow("End") << int(Qt::Key_End) << none << kMiddle << kMiddle << 10000;
    // With Ctrl, Home and End move both bars.
    QTest::newRow("Ctrl+Home") << int(Qt::Key_Home) << int(Qt::ControlModifier) << kMiddle << 0 << 0;
    QTest::newRow("Ctrl+End") << int(Qt::Key_End) << int(Qt::ControlModifier) << kMiddle << 10000 << 10000;
    // 9000 + 2000 stops at 10000.
    QTest::newRow("Page Down near the bottom") << int(Qt::Key_PageDown) << none << 9000 << kMiddle << 10000;
    QTest::newRow("Down at the bottom") << int(Qt::Key_Down) << none << 10000 << kMiddle << 10000;
}

void TestMap::keysMoveTheBars()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, startV);
    QFETCH(int, h);
    QFETCH(int, v);
    showMapAt(kMiddle, startV);
    // The window must be active for the key events to reach its focus widget.
    m_map->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_map.get()));
    // Wherever the focus is in the window.
    for (QWidget* focus : {static_cast<QWidget*>(m_map->cmdMapOk), static_cast<QWidget*>(m_map->HScroll1)}) {
        // Both bars reset each round, so the second focus starts from the same place.
        m_map->HScroll1->setValue(kMiddle);
        m_map->VScroll1->setValue(startV);
        focus->setFocus();
        QTest::keyClick(focus, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QVERIFY2(m_map->HScroll1->value() == h && m_map->VScroll1->value() == v,
                 qPrintable(QStringLiteral("focus on %1: %2, %3").arg(focus->objectName())
                                .arg(m_map->HScroll1->value()).arg(m_map->VScroll1->value())));
    }
    // No key closes the window.
    QVERIFY(m_map->isVisible());
}

void TestMap::pictureMatchesPlainDrawing()
{
    // At ratios 1 and 2 the raster is the build's; at any other it is drawn here.
    const MapRaster* raster = m_map->Picture2->raster();
    const qreal ratio = m_map->devicePixelRatioF();
    // The raster is kept at the window's ratio.
    QCOMPARE(raster->ratio(), ratio);
    // Prebuilt only at ratios 1 and 2, drawn at run time at any other.
    QCOMPARE(raster->isPrebuilt(), ratio == 1.0 || ratio == 2.0);
#if defined(_WIN32)
    if (raster->isPrebuilt())
        QSKIP("A cross build draws its rasters on the build machine, whose font rasterizer shades the labels' "
              "edges a little differently from Windows'");
#endif
    // Compared whole, so every part of the kept picture has to match.
    const QImage plain = plainDrawing(ratio);
    const QImage kept = m_map->Picture2->raster()->toImage();
    QCOMPARE(kept.size(), plain.size());
    const QString parted = differences(kept, plain);
    QVERIFY2(parted.isEmpty(), qPrintable(parted));
}

void TestMap::drawnPictureMatchesPlainDrawing()
{
    // Drawn in bands, part by this thread and part by the background one.
    const qreal ratio = m_map->devicePixelRatioF();
    // DrawnOnly makes the raster draw the SVG at run time even where a prebuilt one exists.
    MapRaster raster(QStringLiteral(":/ukmap.svg"), twipsSize(kMapPictureWidth, kMapPictureHeight), ratio,
                     MapRaster::Source::DrawnOnly);
    QVERIFY(!raster.isPrebuilt());
    // Asks first for ten rows in the middle, so bands are drawn out of order.
    raster.prepareRows(raster.size().height() / 2, raster.size().height() / 2 + 10);
    // toImage after only one band was asked for still gives the whole picture, and afterwards the
    // raster reports itself complete.
    const QString parted = differences(raster.toImage(), plainDrawing(ratio));
    QVERIFY2(parted.isEmpty(), qPrintable(parted));
    QVERIFY(raster.isComplete());
}

void TestMap::windowShowsTheMapWhereScrolled()
{
    m_map->resize(900, 700);
    m_map->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_map.get()));
    // The reference at the window's ratio.
    QImage plain = plainDrawing(m_map->devicePixelRatioF());
#if defined(_WIN32)
    // The build machine drew the prebuilt rasters (see pictureMatchesPlainDrawing): the
    // window is held to the raster it keeps.
    if (m_map->Picture2->raster()->isPrebuilt())
        plain = m_map->Picture2->raster()->toImage();
#endif
    // Markers are drawn over the map; without them the window shows the map alone.
    for (QLabel* marker : m_map->lblMap)
        marker->hide();
    // The first corner, an interior position and the far corner.
    for (const auto& [h, v] : {std::pair{0, 0}, {3700, 5100}, {10000, 10000}}) {
        m_map->HScroll1->setValue(h);
        m_map->VScroll1->setValue(v);
        // repaint paints at once, so the image taken next shows the new position.
        m_map->repaint();
        const ShownPart shown = shownCanvas(m_map.get(), m_map->Picture2);
        // A good part of the canvas must show, or the comparison would prove little.
        QVERIFY(shown.pixels.width() > 100 && shown.pixels.height() > 100);
        // The shown part is compared with the reference from where it lies in the picture.
        const QString parted = differences(shown.pixels, plain, shown.inPicture);
        QVERIFY2(parted.isEmpty(), qPrintable(QStringLiteral("at %1, %2: %3").arg(h).arg(v).arg(parted)));
    }
    // Drawn into another device (a grab into a pixmap) the canvas shows the same.
    const QImage grabbed = m_map->Picture2->grab(m_map->Picture2->contentsRect()).toImage();
    const QString parted = differences(grabbed, plain);
    QVERIFY2(parted.isEmpty(), qPrintable(parted));
}

void TestMap::scrollBarsShowTheirState()
{
    // Whatever moved the bars, or changed the window around them, the window shows
    // what the style draws for them now, and never a paint within a paint.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("[Rr]ecursive repaint")));
    m_main->show();
    m_map->resize(900, 700);
    m_map->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_map.get()));
    // There must be a window image before any bar is compared.
    QVERIFY(!windowImage(m_map.get()).isNull());
    const qreal ratio = m_map->devicePixelRatioF();
    // Sets the active window both through the widget and application-wide.
    const auto activate = [](QWidget* window) {
        window->activateWindow();
        QApplication::setActiveWindow(window);
    };
    // One scenario: a name for failure messages, the window size, both bar values, and an optional
    // action run first.
    struct Step {
        const char* name;
        QSize windowSize;
        int h, v;
        std::function<void()> before;
    };
    // Moves, a repaint without a move, a resize, activation changes and a hide and show, each
    // followed by the same comparison.
    const Step steps[] = {{"top left", {900, 700}, 0, 0, {}},
                          {"both moved", {900, 700}, 3700, 5100, {}},
                          {"repainted unmoved", {900, 700}, 3700, 5100, {}},
                          {"one moved", {900, 700}, 3700, 9000, {}},
                          {"window resized", {1000, 760}, 3700, 9000, {}},
                          {"another window active", {1000, 760}, 3700, 9000, [&] { activate(m_main.get()); }},
                          {"active again", {1000, 760}, 3700, 9000, [&] { activate(m_map.get()); }},
                          {"closed and opened again", {1000, 760}, 3700, 9000,
                           [&] {
                               // The window leaves the screen and comes back before
                               // anything is painted again.
                               m_map->hide();
                               // Waits until the window is really off the screen before showing it
                               // again.
                               QTRY_VERIFY(!m_map->windowHandle()->isExposed());
                               m_map->show();
                               QVERIFY(QTest::qWaitForWindowExposed(m_map.get()));
                               activate(m_map.get());
                           }},
                          {"far end", {1000, 760}, 10000, 10000, {}}};
    // Each step runs its action, applies size and values, repaints, then compares both bars.
    for (const Step& step : steps) {
        if (step.before)
            step.before();
        m_map->resize(step.windowSize);
        m_map->HScroll1->setValue(step.h);
        m_map->VScroll1->setValue(step.v);
        m_map->repaint();
        const QImage painted = windowImage(m_map.get());
        for (QScrollBar* bar : {m_map->HScroll1, m_map->VScroll1}) {
            // Each bar's rectangle in device pixels within the window image.
            const QPointF topLeft = QPointF(bar->mapTo(m_map.get(), QPoint(0, 0))) * ratio;
            const QSizeF size = QSizeF(bar->size()) * ratio;
            // Between device pixels a drawing of the bar alone would be placed differently.
            if (QPointF(topLeft.toPoint()) != topLeft || QSizeF(size.toSize()) != size)
                continue;
            const QRect device(topLeft.toPoint(), size.toSize());
            const QImage shown = painted.copy(device).convertToFormat(QImage::Format_RGB32);
            // What the style draws for the bar now, nothing kept from an earlier drawing.
            QPixmapCache::clear();
            // The bar rendered alone onto black at the window's ratio, for an exact comparison.
            QImage drawn(device.size(), QImage::Format_RGB888);
            drawn.setDevicePixelRatio(ratio);
            drawn.fill(Qt::black);
            bar->render(&drawn);
            drawn = drawn.convertToFormat(QImage::Format_RGB32);
            QVERIFY2(shown.size() == drawn.size(), step.name);
            // Equal pixel for pixel, with no tolerance, since both come from the same style.
            QVERIFY2(shown == drawn, qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(step.name), bar->objectName())));
        }
    }
}

void TestMap::openedBeforeBackgroundFinished()
{
    // The map drawn at run time, its background thread held back: opening the window
    // draws the part in view, and that part is already the whole picture's.
    QWidget window;
    window.resize(700, 500);
    // The window owns the canvas and deletes it at the end of the test.
    auto* canvas = new MapCanvas(&window);
    // The last argument here, absent in openedWhileBackgroundDraws, goes with the background
    // thread being held back, as the test's comment says.
    canvas->setPicture(QStringLiteral(":/ukmap.svg"), twipsSize(kMapPictureWidth, kMapPictureHeight),
                       MapRaster::Source::DrawnOnly, true);
    // A negative position shows an inner part of the picture.
    canvas->move(-300, -900);  // somewhere inside, not at the corner
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Painting the view draws the part in view, which must already match the whole picture's
    // pixels there.
    window.repaint();
    const QImage plain = plainDrawing(window.devicePixelRatioF());
    const ShownPart shown = shownCanvas(&window, canvas);
    QString parted = differences(shown.pixels, plain, shown.inPicture);
    QVERIFY2(parted.isEmpty(), qPrintable(parted));
    // The rest is still undrawn, so only the part in view was drawn.
    QVERIFY(!canvas->raster()->isComplete());

    // Resumed, the background finishes the picture while a different part is painted.
    canvas->raster()->resumeBackground();
    canvas->move(-1200, -2000);
    window.repaint();
    // Blocks until the whole raster is drawn.
    canvas->raster()->waitUntilComplete();
    parted = differences(canvas->raster()->toImage(), plain);
    QVERIFY2(parted.isEmpty(), qPrintable(parted));
}

void TestMap::openedWhileBackgroundDraws()
{
    // Shown at once, while the background thread is drawing the top bands: the view
    // waits for them and shows them whole. Closing the window mid-way stops the thread.
    const QImage plain = plainDrawing(m_main->devicePixelRatioF());
    // Each round's window is destroyed at the end of its iteration, while the background may still
    // be drawing; the second round checks that a new one starts clean.
    for (int round = 0; round < 2; ++round) {
        QWidget window;
        window.resize(600, 400);
        auto* canvas = new MapCanvas(&window);
        // Without the extra argument the background starts drawing at once.
        canvas->setPicture(QStringLiteral(":/ukmap.svg"), twipsSize(kMapPictureWidth, kMapPictureHeight),
                           MapRaster::Source::DrawnOnly);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The paint waits for the bands it needs, so the part shown matches exactly.
        window.repaint();
        const ShownPart shown = shownCanvas(&window, canvas);
        const QString parted = differences(shown.pixels, plain, shown.inPicture);
        QVERIFY2(parted.isEmpty(), qPrintable(parted));
    }
}

void TestMap::staysMaximizedAndFixed()
{
    // There are no maximize or minimize buttons.
    QVERIFY(!(m_map->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(!(m_map->windowFlags() & Qt::WindowMinimizeButtonHint));
    // Maximized, the frame should fill the screen's available area.
    const QRect available = m_map->screen()->availableGeometry();
    bool restored = false;
    // Runs inside showModal's event loop, while the window is open.
    QTimer::singleShot(0, m_map.get(), [&] {
        // Ok is clicked even if a check returns early, so showModal always returns.
        const auto closeMap = qScopeGuard([&] { m_map->cmdMapOk->click(); });
        QVERIFY(m_map->windowState() & Qt::WindowMaximized);
        // What a window manager does on a double click on the title bar.
        m_map->setWindowState(Qt::WindowNoState);
        // The window puts itself back to maximized, filling the available area.
        QTRY_VERIFY(m_map->windowState() & Qt::WindowMaximized);
        QTRY_COMPARE(m_map->frameGeometry(), available);
        restored = true;
    });
    m_map->showModal();
    QVERIFY(restored);

    // Left in another state while hidden, the window is maximized at its next opening.
    m_map->setWindowState(Qt::WindowNoState);
    // Unmaximized while hidden; the next showModal must maximize it again.
    bool maximized = false;
    QTimer::singleShot(0, m_map.get(), [&] {
        maximized = m_map->windowState() & Qt::WindowMaximized;
        m_map->cmdMapOk->click();
    });
    m_map->showModal();
    QVERIFY(maximized);
}

// Creates the QApplication and runs the test slots; the moc file must be included because the
// Q_OBJECT class is declared in this source.
QTEST_MAIN(TestMap)
#include "tst_map.moc"
