#include <QApplication>
#include <QScrollBar>
#include <benchmark/benchmark.h>

#include "ui/common/fonts.h"
#include "ui/map/frmmap.h"

using vantorel::FrmMap;

namespace {

// First opening: the window is created, which loads the picture and draws it into
// the canvas's retained image, then laid out at a maximized size.
void BM_MapFirstOpening(benchmark::State& state)
{
    QWidget mainWindow;
    for (auto _ : state) {
        FrmMap map(&mainWindow);
        map.resize(1600, 1200);
        map.Form_Resize();
        benchmark::DoNotOptimize(&map);
    }
}
BENCHMARK(BM_MapFirstOpening)->Unit(benchmark::kMillisecond);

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
        if (map.HScroll1->value() >= map.HScroll1->maximum())
            direction = -1;
        else if (map.HScroll1->value() <= 0)
            direction = 1;
        map.HScroll1->triggerAction(direction > 0 ? QAbstractSlider::SliderSingleStepAdd
                                                  : QAbstractSlider::SliderSingleStepSub);
        map.repaint();
    }
}
BENCHMARK(BM_MapScrollStep)->Unit(benchmark::kMicrosecond);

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
