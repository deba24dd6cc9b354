#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QBackingStore>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSvgRenderer>
#include <QTest>
#include <QTimer>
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
#include "ui/map/rowsplitter.h"

using namespace vantorel;

namespace {

void moveOver(QWidget* widget, QPoint local = {2, 2})
{
    QMouseEvent move(QEvent::MouseMove, QPointF(local), QPointF(widget->mapToGlobal(local)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

// The map as it was always drawn: the whole picture at once, straight from the SVG,
// at the given ratio. The canvas must show this, whatever way it takes.
QImage plainDrawing(qreal ratio)
{
    const QSize natural = twipsSize(kMapPictureWidth, kMapPictureHeight);
    QSvgRenderer renderer(QStringLiteral(":/ukmap.svg"));
    QImage image(natural * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(QColor(192, 255, 255));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(natural)));
    return image;
}

// Empty when actual shows what expected shows, from the point from in expected,
// anti-aliasing aside: no colour differs by more than a few levels except on a
// scattering of edge pixels. Otherwise says where they part.
QString differences(const QImage& actual, const QImage& expected, QPoint from = {0, 0})
{
    const QImage a = actual.convertToFormat(QImage::Format_RGB32);
    const QImage e = expected.convertToFormat(QImage::Format_RGB32);
    const QRect area = QRect(from, a.size()) & e.rect();
    if (area.size() != a.size())
        return QStringLiteral("%1x%2 at %3,%4 reaches outside %5x%6")
            .arg(a.width()).arg(a.height()).arg(from.x()).arg(from.y()).arg(e.width()).arg(e.height());
    qint64 differing = 0;
    QPoint first(-1, -1);
    for (int y = 0; y < a.height(); ++y) {
        const auto* lineA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* lineE = reinterpret_cast<const QRgb*>(e.constScanLine(y + from.y())) + from.x();
        for (int x = 0; x < a.width(); ++x) {
            if (lineA[x] == lineE[x])
                continue;
            const int d = std::max({qAbs(qRed(lineA[x]) - qRed(lineE[x])), qAbs(qGreen(lineA[x]) - qGreen(lineE[x])),
                                    qAbs(qBlue(lineA[x]) - qBlue(lineE[x]))});
            if (d > 3) {
                if (differing++ == 0)
                    first = QPoint(x, y);
            }
        }
    }
    const qint64 pixels = qint64(a.width()) * a.height();
    if (differing * 1000 <= pixels)  // at most one pixel in a thousand, on edges
        return {};
    return QStringLiteral("%1 of %2 pixels differ, the first at %3,%4")
        .arg(differing).arg(pixels).arg(first.x()).arg(first.y());
}

// What the window shows of the canvas, read from the screen, and where that part
// lies in the picture, in device pixels.
struct ShownPart {
    QImage pixels;
    QPoint inPicture;
};

ShownPart shownCanvas(QWidget* window, MapCanvas* canvas)
{
    // The window's backing store: what the window has painted, in device pixels.
    QPaintDevice* store = window->backingStore() ? window->backingStore()->paintDevice() : nullptr;
    if (!store || store->devType() != QInternal::Image)
        return {};
    const QImage& painted = *static_cast<QImage*>(store);
    const qreal ratio = window->devicePixelRatioF();
    // The part of the canvas's inside that its parent lets show.
    const QRect visible = canvas->contentsRect() & canvas->visibleRegion().boundingRect();
    const QPoint inWindow = canvas->mapTo(window, visible.topLeft());
    const QRect device(QPointF(inWindow * ratio).toPoint(), QSizeF(visible.size() * ratio).toSize());
    const QPoint inPicture = QPointF((visible.topLeft() - canvas->pictureOrigin()) * ratio).toPoint();
    return {painted.copy(device), inPicture};
}

}  // namespace

class TestMap : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void scrollArithmetic_data();
    void scrollArithmetic();
    void steps_data();
    void steps();
    void layoutForClientSize();
    void layoutNeverNegative();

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

    void pictureMatchesPlainDrawing();
    void drawnPictureMatchesPlainDrawing();
    void windowShowsTheMapWhereScrolled();
    void scrollBarsShowTheirState();
    void openedBeforeBackgroundFinished();
    void openedWhileBackgroundDraws();
    void staysMaximizedAndFixed();
    void rowSplitterCoversEveryRowOnce_data();
    void rowSplitterCoversEveryRowOnce();

private:
    std::unique_ptr<QWidget> m_main;
    std::unique_ptr<FrmMap> m_map;
};

void TestMap::initTestCase()
{
    installFontSubstitutes();
}

void TestMap::init()
{
    m_main = std::make_unique<QWidget>();
    m_main->resize(400, 300);
    m_map = std::make_unique<FrmMap>(m_main.get());
}

void TestMap::cleanup()
{
    m_map.reset();
    m_main.reset();
}

void TestMap::scrollArithmetic_data()
{
    // Canvas 600 x 800 mm; a viewport of 11340 x 17010 twips is 200 x 300 mm.
    QTest::addColumn<double>("viewWidth");
    QTest::addColumn<int>("hValue");
    QTest::addColumn<int>("vValue");
    QTest::addColumn<double>("Xstep");
    QTest::addColumn<double>("Ystep");
    QTest::addColumn<double>("Xdist");
    QTest::addColumn<double>("Ydist");
    QTest::newRow("both at 0") << 11340.0 << 0 << 0 << 0.04 << 0.05 << 0.0 << 0.0;
    QTest::newRow("both at max") << 11340.0 << 10000 << 10000 << 0.04 << 0.05 << -400.0 << -500.0;
    QTest::newRow("horizontal alone") << 11340.0 << 2500 << 0 << 0.04 << 0.05 << -100.0 << 0.0;
    QTest::newRow("vertical alone") << 11340.0 << 0 << 7000 << 0.04 << 0.05 << 0.0 << -350.0;
    QTest::newRow("viewport wider, at max")
        << 39690.0 << 10000 << 5000 << -0.01 << 0.05 << 100.0 << -250.0;
    QTest::newRow("viewport wider, midway") << 39690.0 << 4000 << 0 << -0.01 << 0.05 << 40.0 << 0.0;
}

void TestMap::scrollArithmetic()
{
    QFETCH(double, viewWidth);
    QFETCH(int, hValue);
    QFETCH(int, vValue);
    const CanvasScroll s = scrollCanvas(600, 800, viewWidth, 17010, hValue, 10000, vValue, 10000);
    QFETCH(double, Xstep);
    QFETCH(double, Ystep);
    QFETCH(double, Xdist);
    QFETCH(double, Ydist);
    QVERIFY(qAbs(s.Xstep - Xstep) < 1e-12);
    QVERIFY(qAbs(s.Ystep - Ystep) < 1e-12);
    QVERIFY2(qAbs(s.Xdist - Xdist) < 1e-9, qPrintable(QString::number(s.Xdist)));
    QVERIFY2(qAbs(s.Ydist - Ydist) < 1e-9, qPrintable(QString::number(s.Ydist)));
}

void TestMap::steps_data()
{
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("large");
    QTest::addColumn<int>("small");
    QTest::newRow("the bars' range") << 10000 << 2000 << 500;
    QTest::newRow("a twentieth of 10 halves down to 0") << 10 << 2 << 0;
    QTest::newRow("a twentieth of 30 halves up to 2") << 30 << 6 << 2;
    QTest::newRow("a twentieth of 50 halves down to 2") << 50 << 10 << 2;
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
    const MapLayout l = mapLayout(19200, 14400);
    QCOMPARE(l.picture1.left, 120.0);
    QCOMPARE(l.picture1.top, 120.0);
    QCOMPARE(l.picture1.width, 18740.0);
    QCOMPARE(l.picture1.height, 13380.0);
    QCOMPARE(l.vScroll1.left, 18860.0);
    QCOMPARE(l.vScroll1.top, 120.0);
    QCOMPARE(l.vScroll1.width, 260.0);
    QCOMPARE(l.vScroll1.height, 13380.0);
    QCOMPARE(l.hScroll1.left, 120.0);
    QCOMPARE(l.hScroll1.top, 13500.0);
    QCOMPARE(l.hScroll1.width, 18740.0);
    QCOMPARE(l.hScroll1.height, 260.0);
    QCOMPARE(l.okLeft, 17980.0);
    QCOMPARE(l.okTop, 13900.0);
    QCOMPARE(l.titleLeft, 320.0);
    QCOMPARE(l.titleTop, 13900.0);
}

void TestMap::layoutNeverNegative()
{
    const MapLayout l = mapLayout(300, 600);
    QCOMPARE(l.picture1.width, 0.0);
    QCOMPARE(l.picture1.height, 0.0);
    QCOMPARE(l.hScroll1.width, 0.0);
    QCOMPARE(l.vScroll1.height, 0.0);
}

void TestMap::createdState()
{
    QVERIFY(!m_map->isVisible());
    QCOMPARE(m_map->windowTitle(), QStringLiteral("UK strike density map"));
    QCOMPARE(m_map->VScroll1->value(), 0);
    QCOMPARE(m_map->HScroll1->maximum(), 10000);
    QCOMPARE(m_map->Picture2->pos(), QPoint(0, 0));
    QCOMPARE(m_map->cmdMapOk->text(), QStringLiteral("Ok"));
    QCOMPARE(m_map->cmdMapOk->toolTip(), QStringLiteral("Left click to close"));

    // The picture is drawn once into the retained image, sea left in the back colour
    // and land painted under the markers.
    const QImage image = m_map->Picture2->raster()->toImage();
    QCOMPARE(image.size(), twipsSize(kMapPictureWidth, kMapPictureHeight)
                               * m_map->Picture2->devicePixelRatioF());
    QCOMPARE(image.pixelColor(5, 5), QColor(192, 255, 255));  // Atlantic, top-left
    const qreal ratio = image.devicePixelRatio();
    const QPoint underEdinburgh(qRound(twips(18525 - 100) * ratio), qRound(twips(14160 + 135) * ratio));
    QVERIFY(image.pixelColor(underEdinburgh) != QColor(192, 255, 255));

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
    QCOMPARE(m_map->VScroll1->pageStep(), 1000);
    QCOMPARE(m_map->VScroll1->singleStep(), 100);
    m_map->resize(1280, 960);
    m_map->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_map.get()));
    const MapLayout l = mapLayout(pixelsToTwips(m_map->width()), pixelsToTwips(m_map->height()));
    QCOMPARE(m_map->Picture1->geometry(),
             twipsRect(l.picture1.left, l.picture1.top, l.picture1.width, l.picture1.height));
    QCOMPARE(m_map->VScroll1->geometry(),
             twipsRect(l.vScroll1.left, l.vScroll1.top, l.vScroll1.width, l.vScroll1.height));
    QCOMPARE(m_map->HScroll1->geometry(),
             twipsRect(l.hScroll1.left, l.hScroll1.top, l.hScroll1.width, l.hScroll1.height));
    QCOMPARE(m_map->cmdMapOk->pos(), QPoint(twips(l.okLeft), twips(l.okTop)));
    for (QScrollBar* bar : {m_map->VScroll1, m_map->HScroll1}) {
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
    m_map->Form_Resize();
    QWidget* canvas = m_map->Picture2;
    const QWidget* viewport = m_map->Picture1;

    m_map->HScroll1->setValue(10000);
    m_map->VScroll1->setValue(10000);
    // Outer sizes meet: the canvas's right and bottom edges at the viewport's outer
    // size, measured inside the viewport's border.
    QVERIFY(qAbs(canvas->x() + canvas->width() - viewport->width()) <= 1);
    QVERIFY(qAbs(canvas->y() + canvas->height() - viewport->height()) <= 1);
    const int bottomY = canvas->y();

    m_map->HScroll1->setValue(5000);
    QCOMPARE(canvas->y(), bottomY);  // the other axis stays where its bar puts it
    QVERIFY(qAbs(canvas->x() - (viewport->width() - canvas->width()) / 2) <= 1);

    m_map->HScroll1->setValue(0);
    m_map->VScroll1->setValue(0);
    QCOMPARE(canvas->pos(), QPoint(0, 0));
    QCOMPARE(m_map->scrollState().Xdist, 0.0);
}

void TestMap::viewportWiderThanCanvasPushesCanvasRight()
{
    QWidget* canvas = m_map->Picture2;
    m_map->resize(canvas->width() + 400, 900);
    m_map->Form_Resize();
    QVERIFY(m_map->Picture1->width() > canvas->width());
    m_map->HScroll1->setValue(10000);
    QVERIFY(m_map->scrollState().Xstep < 0);
    QVERIFY(canvas->x() > 0);
    QVERIFY(qAbs(canvas->x() + canvas->width() - m_map->Picture1->width()) <= 1);
}

void TestMap::markerShowsNameAndKeepsPlace_data()
{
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
    const QRect before = marker->geometry();
    moveOver(marker);
    QCOMPARE(marker->text(), name);
    QCOMPARE(marker->pos(), before.topLeft());
    QVERIFY(marker->width() > before.width());
    QVERIFY(marker->width() >= marker->fontMetrics().horizontalAdvance(name));

    moveOver(m_map->Picture2);
    QCOMPARE(marker->text(), QString::number(index + 1));
    QCOMPARE(marker->geometry(), before);
}

void TestMap::namesStayUntilPointerCrossesMap()
{
    QLabel* neath = m_map->lblMap[29];
    QLabel* rhondda = m_map->lblMap[31];
    moveOver(neath);
    moveOver(rhondda);  // straight from one marker to another
    QCOMPARE(neath->text(), QStringLiteral("Neath & Port Talbot"));
    QCOMPARE(rhondda->text(), QStringLiteral("Rhonda Cynon Taff"));

    for (QWidget* elsewhere : std::initializer_list<QWidget*>{
             m_map->cmdMapOk, m_map->lblMapTitle, m_map->HScroll1, m_map->VScroll1}) {
        moveOver(elsewhere);
    }
    QCOMPARE(neath->text(), QStringLiteral("Neath & Port Talbot"));

    moveOver(m_map->Picture2, {40, 40});
    for (int i = 0; i < kMapMarkerCount; ++i)
        QCOMPARE(m_map->lblMap[static_cast<std::size_t>(i)]->text(), QString::number(i + 1));
}

void TestMap::okRestoresMainWindowAndKeepsPosition()
{
    m_main->show();
    m_main->setCursor(Qt::WaitCursor);
    m_main->setEnabled(false);
    m_map->resize(1000, 800);
    m_map->show();
    m_map->HScroll1->setValue(3000);
    m_map->VScroll1->setValue(6000);
    moveOver(m_map->lblMap[29]);
    const QPoint where = m_map->Picture2->pos();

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
    QTimer::singleShot(0, m_map.get(), [this, &wasModal] {
        wasModal = m_map->isVisible() && m_map->isModal()
                   && (m_map->windowState() & Qt::WindowMaximized);
        m_map->cmdMapOk->click();
    });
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
    QPointer<FrmMap> guard(m_map.get());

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
    QTest::keyClick(m_map.get(), Qt::Key_Escape);
    QVERIFY(m_map->isVisible());
}

void TestMap::resetWorksWhileHidden()
{
    m_map->resize(1000, 800);
    m_map->Form_Resize();
    m_map->HScroll1->setValue(9000);
    m_map->VScroll1->setValue(2000);
    QSignalSpy vertical(m_map->VScroll1, &QScrollBar::valueChanged);
    QSignalSpy horizontal(m_map->HScroll1, &QScrollBar::valueChanged);

    m_map->resetScroll();

    QVERIFY(!m_map->isVisible());
    QCOMPARE(vertical.count(), 1);
    QCOMPARE(horizontal.count(), 1);
    QCOMPARE(m_map->Picture2->pos(), QPoint(0, 0));

    // A fresh window, created by the reset alone, stays hidden at its top-left corner.
    FrmMap fresh(m_main.get());
    fresh.resetScroll();
    QVERIFY(!fresh.isVisible());
    QCOMPARE(fresh.Picture2->pos(), QPoint(0, 0));
}

void TestMap::pictureMatchesPlainDrawing()
{
    // At ratios 1 and 2 the raster is the build's; at any other it is drawn here.
    const MapRaster* raster = m_map->Picture2->raster();
    const qreal ratio = m_map->devicePixelRatioF();
    QCOMPARE(raster->ratio(), ratio);
    QCOMPARE(raster->isPrebuilt(), ratio == 1.0 || ratio == 2.0);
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
    MapRaster raster(QStringLiteral(":/ukmap.svg"), twipsSize(kMapPictureWidth, kMapPictureHeight), ratio,
                     MapRaster::Source::DrawnOnly);
    QVERIFY(!raster.isPrebuilt());
    raster.prepareRows(raster.size().height() / 2, raster.size().height() / 2 + 10);
    const QString parted = differences(raster.toImage(), plainDrawing(ratio));
    QVERIFY2(parted.isEmpty(), qPrintable(parted));
    QVERIFY(raster.isComplete());
}

void TestMap::windowShowsTheMapWhereScrolled()
{
    m_map->resize(900, 700);
    m_map->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_map.get()));
    const QImage plain = plainDrawing(m_map->devicePixelRatioF());
    // Markers are drawn over the map; without them the window shows the map alone.
    for (QLabel* marker : m_map->lblMap)
        marker->hide();
    for (const auto& [h, v] : {std::pair{0, 0}, {3700, 5100}, {10000, 10000}}) {
        m_map->HScroll1->setValue(h);
        m_map->VScroll1->setValue(v);
        m_map->repaint();
        const ShownPart shown = shownCanvas(m_map.get(), m_map->Picture2);
        QVERIFY(shown.pixels.width() > 100 && shown.pixels.height() > 100);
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
    // The bars keep their drawing between repaints; whatever moved them, the window
    // shows what the style draws for them now. Keeping it must not look to Qt like
    // a paint within a paint.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("[Rr]ecursive repaint")));
    m_main->show();
    m_map->resize(900, 700);
    m_map->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_map.get()));
    QPaintDevice* store = m_map->backingStore() ? m_map->backingStore()->paintDevice() : nullptr;
    QVERIFY(store && store->devType() == QInternal::Image);
    const qreal ratio = m_map->devicePixelRatioF();
    const auto activate = [](QWidget* window) {
        window->activateWindow();
        QApplication::setActiveWindow(window);
    };
    struct Step {
        const char* name;
        QSize windowSize;
        int h, v;
        std::function<void()> before;
    };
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
                               QTRY_VERIFY(!m_map->windowHandle()->isExposed());
                               m_map->show();
                               QVERIFY(QTest::qWaitForWindowExposed(m_map.get()));
                               activate(m_map.get());
                           }},
                          {"far end", {1000, 760}, 10000, 10000, {}}};
    for (const Step& step : steps) {
        if (step.before)
            step.before();
        m_map->resize(step.windowSize);
        m_map->HScroll1->setValue(step.h);
        m_map->VScroll1->setValue(step.v);
        m_map->repaint();
        const QImage& painted = *static_cast<QImage*>(m_map->backingStore()->paintDevice());
        for (QScrollBar* bar : {m_map->HScroll1, m_map->VScroll1}) {
            const QPointF topLeft = QPointF(bar->mapTo(m_map.get(), QPoint(0, 0))) * ratio;
            const QSizeF size = QSizeF(bar->size()) * ratio;
            // Between device pixels a bar is drawn afresh, and a grab would place it
            // differently.
            if (QPointF(topLeft.toPoint()) != topLeft || QSizeF(size.toSize()) != size)
                continue;
            const QRect device(topLeft.toPoint(), size.toSize());
            const QImage shown = painted.copy(device).convertToFormat(QImage::Format_RGB32);
            // Drawn into an image of another format the bar takes the style's own path.
            QImage drawn(device.size(), QImage::Format_RGB888);
            drawn.setDevicePixelRatio(ratio);
            drawn.fill(Qt::black);
            bar->render(&drawn);
            drawn = drawn.convertToFormat(QImage::Format_RGB32);
            QVERIFY2(shown.size() == drawn.size(), step.name);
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
    auto* canvas = new MapCanvas(&window);
    canvas->setPicture(QStringLiteral(":/ukmap.svg"), twipsSize(kMapPictureWidth, kMapPictureHeight),
                       MapRaster::Source::DrawnOnly, true);
    canvas->move(-300, -900);  // somewhere inside, not at the corner
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.repaint();
    const QImage plain = plainDrawing(window.devicePixelRatioF());
    const ShownPart shown = shownCanvas(&window, canvas);
    QString parted = differences(shown.pixels, plain, shown.inPicture);
    QVERIFY2(parted.isEmpty(), qPrintable(parted));
    QVERIFY(!canvas->raster()->isComplete());

    canvas->raster()->resumeBackground();
    canvas->move(-1200, -2000);
    window.repaint();
    canvas->raster()->waitUntilComplete();
    parted = differences(canvas->raster()->toImage(), plain);
    QVERIFY2(parted.isEmpty(), qPrintable(parted));
}

void TestMap::openedWhileBackgroundDraws()
{
    // Shown at once, while the background thread is drawing the top bands: the view
    // waits for them and shows them whole. Closing the window mid-way stops the thread.
    const QImage plain = plainDrawing(m_main->devicePixelRatioF());
    for (int round = 0; round < 2; ++round) {
        QWidget window;
        window.resize(600, 400);
        auto* canvas = new MapCanvas(&window);
        canvas->setPicture(QStringLiteral(":/ukmap.svg"), twipsSize(kMapPictureWidth, kMapPictureHeight),
                           MapRaster::Source::DrawnOnly);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.repaint();
        const ShownPart shown = shownCanvas(&window, canvas);
        const QString parted = differences(shown.pixels, plain, shown.inPicture);
        QVERIFY2(parted.isEmpty(), qPrintable(parted));
    }
}

void TestMap::staysMaximizedAndFixed()
{
    QVERIFY(!(m_map->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(!(m_map->windowFlags() & Qt::WindowMinimizeButtonHint));
    const QRect available = m_map->screen()->availableGeometry();
    bool restored = false;
    QTimer::singleShot(0, m_map.get(), [&] {
        const auto closeMap = qScopeGuard([&] { m_map->cmdMapOk->click(); });
        QVERIFY(m_map->windowState() & Qt::WindowMaximized);
        // What a window manager does on a double click on the title bar.
        m_map->setWindowState(Qt::WindowNoState);
        QTRY_VERIFY(m_map->windowState() & Qt::WindowMaximized);
        QTRY_COMPARE(m_map->frameGeometry(), available);
        restored = true;
    });
    m_map->showModal();
    QVERIFY(restored);

    // Left in another state while hidden, the window is maximized at its next opening.
    m_map->setWindowState(Qt::WindowNoState);
    bool maximized = false;
    QTimer::singleShot(0, m_map.get(), [&] {
        maximized = m_map->windowState() & Qt::WindowMaximized;
        m_map->cmdMapOk->click();
    });
    m_map->showModal();
    QVERIFY(maximized);
}

void TestMap::rowSplitterCoversEveryRowOnce_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<qsizetype>("pixels");
    const qsizetype shared = RowSplitter::kSmallestShared;
    QTest::newRow("no rows") << 5 << 4 << shared * 4;
    QTest::newRow("one row") << 7 << 7 << shared * 4;
    QTest::newRow("small job") << 0 << 99 << shared - 1;
    QTest::newRow("just large enough") << 0 << 99 << shared;
    QTest::newRow("fewer rows than chunks") << 10 << 24 << shared * 4;
    QTest::newRow("rows not a multiple of chunks") << 3 << 2402 << shared * 8;
    QTest::newRow("a window at ratio 2") << 0 << 2399 << qsizetype(3200) * 2400;
}

void TestMap::rowSplitterCoversEveryRowOnce()
{
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(qsizetype, pixels);
    RowSplitter splitter;
    const int span = std::max(0, last - first + 1);
    const std::thread::id caller = std::this_thread::get_id();
    // Many rounds: the helper is woken again and again, and may be late for some.
    for (int round = 0; round < 40; ++round) {
        std::vector<std::atomic<int>> seen(std::size_t(span) + 1);
        std::atomic<int> outside{0};
        std::atomic<bool> offCaller{false};
        splitter.run(first, last, pixels, [&](int from, int to) {
            if (std::this_thread::get_id() != caller)
                offCaller = true;
            if (from > to || from < first || to > last) {
                ++outside;
                return;
            }
            for (int y = from; y <= to; ++y)
                ++seen[std::size_t(y - first)];
        });
        QCOMPARE(outside.load(), 0);
        for (int y = 0; y < span; ++y)
            QVERIFY2(seen[std::size_t(y)] == 1, qPrintable(QStringLiteral("round %1, row %2 done %3 times")
                                                               .arg(round).arg(first + y).arg(seen[std::size_t(y)].load())));
        if (pixels < RowSplitter::kSmallestShared)
            QVERIFY(!offCaller);
    }
}

QTEST_MAIN(TestMap)
#include "tst_map.moc"
