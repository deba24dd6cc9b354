#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QScrollBar>
#include <benchmark/benchmark.h>

#include "ui/common/fonts.h"
#include "ui/map/frmmap.h"
#include "ui/map/mapcanvas.h"

using vantorel::FrmMap;

namespace {

// Counts the paint events a window receives.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* window) { window->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

// Shows the window and handles events until its first paint; the whole frame is
// painted within that same pass. False if no paint came within five seconds.
bool showUntilPainted(QWidget& window, PaintCounter& counter)
{
    const int before = counter.paints;
    QElapsedTimer timer;
    timer.start();
    window.show();
    while (counter.paints == before) {
        if (timer.elapsed() > 5000)
            return false;
        QApplication::processEvents();
    }
    return true;
}

// First opening: the window is created, which loads the picture and draws it into
// the canvas's retained image, laid out at a maximized size, then shown until its
// first frame is painted, which is when the user sees it.
void BM_MapFirstOpening(benchmark::State& state)
{
    QWidget mainWindow;
    for (auto _ : state) {
        FrmMap map(&mainWindow);
        map.resize(1600, 1200);
        PaintCounter counter(&map);
        if (!showUntilPainted(map, counter)) {
            state.SkipWithError("the map was never painted");
            return;
        }
        map.hide();
    }
}
BENCHMARK(BM_MapFirstOpening)->Unit(benchmark::kMillisecond);

// A repeat opening: the window exists (the user opened it before and closed it
// with Ok), so showing it only lays out and paints from the retained image.
void BM_MapRepeatOpening(benchmark::State& state)
{
    QWidget mainWindow;
    FrmMap map(&mainWindow);
    map.resize(1600, 1200);
    PaintCounter counter(&map);
    if (!showUntilPainted(map, counter)) {
        state.SkipWithError("the map was never painted");
        return;
    }
    map.hide();
    for (auto _ : state) {
        if (!showUntilPainted(map, counter)) {
            state.SkipWithError("the map was never painted");
            return;
        }
        map.hide();
    }
}
BENCHMARK(BM_MapRepeatOpening)->Unit(benchmark::kMillisecond);

// One click on the bar's arrow, turning back at either end so every step moves the map.
void stepAcross(QScrollBar& bar, int& direction)
{
    if (bar.value() >= bar.maximum())
        direction = -1;
    else if (bar.value() <= 0)
        direction = 1;
    bar.triggerAction(direction > 0 ? QAbstractSlider::SliderSingleStepAdd : QAbstractSlider::SliderSingleStepSub);
}

// One scroll step of the horizontal bar (a click on its arrow) on a shown window:
// the handler moves the canvas and the exposed part is painted from the image.
void BM_MapScrollStep(benchmark::State& state)
{
    QWidget mainWindow;
    FrmMap map(&mainWindow);
    map.resize(1600, 1200);
    map.show();
    QApplication::processEvents();
    int direction = 1;
    for (auto _ : state) {
        stepAcross(*map.HScroll1, direction);
        map.repaint();
    }
}
BENCHMARK(BM_MapScrollStep)->Unit(benchmark::kMicrosecond);

// The same step left to the event loop, as in the running program: Qt moves the
// pixels already on screen and paints only the strip the move uncovers.
void BM_MapScrollStepEventLoop(benchmark::State& state)
{
    QWidget mainWindow;
    FrmMap map(&mainWindow);
    map.resize(1600, 1200);
    PaintCounter windowPaints(&map);
    if (!showUntilPainted(map, windowPaints)) {
        state.SkipWithError("the map was never painted");
        return;
    }
    PaintCounter canvasPaints(map.Picture2);
    int direction = 1;
    for (auto _ : state) {
        const int before = canvasPaints.paints;
        stepAcross(*map.HScroll1, direction);
        QElapsedTimer timer;
        timer.start();
        while (canvasPaints.paints == before) {
            if (timer.elapsed() > 5000) {
                state.SkipWithError("the canvas was never repainted");
                return;
            }
            QApplication::processEvents();
        }
    }
}
BENCHMARK(BM_MapScrollStepEventLoop)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    vantorel::installFontSubstitutes();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
