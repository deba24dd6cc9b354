// The map window's speed and memory at device pixel ratios 1 and 2.
//
//   bench_map                   runs itself once per ratio (QT_SCALE_FACTOR 1, then 2)
//                               and prints each figure against its goal
//   bench_map --ratio-run       at the scale factor of the environment: the map opened
//                               from the main window in fresh processes, then the
//                               in-process benchmarks; prints "figure NAME VALUE" lines
//   bench_map --child opening   one fresh process: the main window, then Show Map
//
// With --in-process-only the ratio run skips the fresh processes (for profiling).
// BENCH_MAP_REPEATS=N makes the child open the map N more times after the two it times,
// so that `perf record` on it sees mostly repeat openings.
//
// The offscreen platform is used, with a screen of 1600 x 1200 logical pixels.

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QMouseEvent>
#include <QFile>
#include <QIcon>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "files/clock.h"
#include "ui/common/printdialog.h"
#include "ui/common/alerts.h"
#include "report/fontsubstitutes.h"
#include "ui/main/mainwindow.h"
#include "ui/map/frmmap.h"
#include "ui/map/mapcanvas.h"

using vantorel::FrmMap;

namespace {

constexpr int kFreshProcesses = 5;

std::int64_t nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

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

// First opening within one process: the window is created (taking the map picture
// in the form the canvas keeps), laid out at a maximized size and shown until its
// first frame is painted. Its destruction is timed apart, in BM_MapDestruction. The
// process has opened maps before, so fonts and pages are warm: the fresh-process
// figure is the one a user sees.
void BM_MapFirstOpeningWarm(benchmark::State& state)
{
    QWidget mainWindow;
    for (auto _ : state) {
        auto map = std::make_unique<FrmMap>(&mainWindow);
        map->resize(1600, 1200);
        PaintCounter counter(map.get());
        if (!showUntilPainted(*map, counter)) {
            state.SkipWithError("the map was never painted");
            return;
        }
        state.PauseTiming();
        map.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MapFirstOpeningWarm)->Unit(benchmark::kMillisecond)->Iterations(40);

// Destroying a map window that was opened and closed with Ok.
void BM_MapDestruction(benchmark::State& state)
{
    QWidget mainWindow;
    for (auto _ : state) {
        state.PauseTiming();
        auto map = std::make_unique<FrmMap>(&mainWindow);
        map->resize(1600, 1200);
        PaintCounter counter(map.get());
        if (!showUntilPainted(*map, counter)) {
            state.SkipWithError("the map was never painted");
            return;
        }
        map->hide();
        state.ResumeTiming();
        map.reset();
    }
}
BENCHMARK(BM_MapDestruction)->Unit(benchmark::kMillisecond)->Iterations(40);

// A repeat opening: the window exists (the user opened it before and closed it
// with Ok), so showing it only lays out and paints from the retained raster.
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

// One scroll step of the horizontal bar (a click on its arrow) on a shown window,
// then the whole window repainted.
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

// Handles events until the canvas has been painted again: the frame that follows a
// step, as the running program paints it (the bars and the rest of the window that
// changed are painted in the same pass). False if nothing came within five seconds.
bool untilRepainted(const PaintCounter& canvasPaints, int before)
{
    QElapsedTimer timer;
    timer.start();
    while (canvasPaints.paints == before) {
        if (timer.elapsed() > 5000)
            return false;
        QApplication::processEvents();
    }
    return true;
}

// The same step left to the event loop, as in the running program.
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
        if (!untilRepainted(canvasPaints, before)) {
            state.SkipWithError("the canvas was never repainted");
            return;
        }
    }
}
BENCHMARK(BM_MapScrollStepEventLoop)->Unit(benchmark::kMicrosecond);

// A map shown at 1600 x 1200 with both bars in the middle, as the wheel and drag steps
// start.
struct ShownMap {
    QWidget mainWindow;
    FrmMap map{&mainWindow};

    ShownMap()
    {
        map.resize(1600, 1200);
        map.show();
        QApplication::processEvents();
        map.HScroll1->setValue(map.HScroll1->maximum() / 2);
        map.VScroll1->setValue(map.VScroll1->maximum() / 2);
        map.repaint();
        QApplication::processEvents();
    }

    PaintCounter canvasPaints{map.Picture2};

    // A point of the canvas inside the viewport, in the canvas's own coordinates.
    QPointF onCanvas() const { return map.Picture2->mapFrom(map.Picture1, QPoint(600, 400)); }
};

// One notch of the wheel over the map (three single steps of the vertical bar), to
// the frame that shows it; the wheel turns back at either end so every notch moves it.
void BM_MapWheelNotch(benchmark::State& state)
{
    ShownMap shown;
    FrmMap& map = shown.map;
    int direction = 1;
    for (auto _ : state) {
        if (map.VScroll1->value() >= map.VScroll1->maximum())
            direction = -1;
        else if (map.VScroll1->value() <= 0)
            direction = 1;
        const QPointF at = shown.onCanvas();
        QWheelEvent wheel(at, map.Picture2->mapToGlobal(at), QPoint(), QPoint(0, -120 * direction), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        const int before = shown.canvasPaints.paints;
        QApplication::sendEvent(map.Picture2, &wheel);
        if (!untilRepainted(shown.canvasPaints, before)) {
            state.SkipWithError("the canvas was never repainted");
            return;
        }
    }
}
BENCHMARK(BM_MapWheelNotch)->Unit(benchmark::kMicrosecond);

// One step of a drag across the map, 6 pixels on each axis as a quick hand makes at
// a hundred movements a second, to the frame that shows it; the hand turns back where
// either bar reaches an end.
void BM_MapDragStep(benchmark::State& state)
{
    ShownMap shown;
    FrmMap& map = shown.map;
    QWidget* canvas = map.Picture2;
    const auto send = [canvas](QEvent::Type type, QPointF global, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent event(type, canvas->mapFromGlobal(global), global, button, buttons, Qt::NoModifier);
        QApplication::sendEvent(canvas, &event);
    };
    QPointF pointer = canvas->mapToGlobal(shown.onCanvas());
    send(QEvent::MouseButtonPress, pointer, Qt::LeftButton, Qt::LeftButton);
    // Past the drag distance, so that every timed step pans.
    pointer += QPointF(-20, -20);
    send(QEvent::MouseMove, pointer, Qt::NoButton, Qt::LeftButton);
    const auto atMaximum = [](const QScrollBar* bar) { return bar->value() >= bar->maximum(); };
    const auto atMinimum = [](const QScrollBar* bar) { return bar->value() <= bar->minimum(); };
    double direction = -1;  // left and up: the bars' values grow
    for (auto _ : state) {
        if (atMaximum(map.HScroll1) || atMaximum(map.VScroll1))
            direction = 1;
        else if (atMinimum(map.HScroll1) || atMinimum(map.VScroll1))
            direction = -1;
        pointer += QPointF(6, 6) * direction;
        const int before = shown.canvasPaints.paints;
        send(QEvent::MouseMove, pointer, Qt::NoButton, Qt::LeftButton);
        if (!untilRepainted(shown.canvasPaints, before)) {
            state.SkipWithError("the canvas was never repainted");
            return;
        }
    }
    send(QEvent::MouseButtonRelease, pointer, Qt::LeftButton, Qt::NoButton);
}
BENCHMARK(BM_MapDragStep)->Unit(benchmark::kMicrosecond);

// The console table as usual, and each benchmark's median kept for the goals.
class FigureReporter : public benchmark::ConsoleReporter {
public:
    FigureReporter()
        : ConsoleReporter(isatty(fileno(stdout)) ? OO_Defaults : OO_Tabular)
    {
    }

    std::map<std::string, double> medianMs;

    void ReportRuns(const std::vector<Run>& reports) override
    {
        ConsoleReporter::ReportRuns(reports);
        for (const Run& run : reports) {
            if (run.error_occurred || run.run_type != Run::RT_Aggregate || run.aggregate_name != "median")
                continue;
            const double perUnitMs = run.time_unit == benchmark::kMillisecond   ? 1.0
                                     : run.time_unit == benchmark::kMicrosecond ? 1e-3
                                                                                : 1e-6;
            medianMs[run.run_name.function_name] = run.GetAdjustedRealTime() * perUnitMs;
        }
    }
};

// A memory field of /proc/self/status in kB (VmHWM: the peak resident set so far).
long statusKb(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

struct Program {
    vantorel::SystemAlerts alerts;
    vantorel::SystemClock clock;
    vantorel::SystemPrintDialog printDialog;
    vantorel::MainWindow window{alerts, clock, printDialog};
};

// Notes when the map window's first frame after a click is painted and flushed:
// the first paint event of "frmMap", then the event loop coming round again.
class MapFrameWatch : public QObject {
public:
    std::int64_t frameNs = 0;
    std::function<void(FrmMap*)> afterFrame;

    void reset() { m_painted = false; frameNs = 0; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_painted && watched->objectName() == QLatin1String("frmMap")) {
            m_painted = true;
            auto* map = static_cast<FrmMap*>(watched);
            QTimer::singleShot(0, this, [this, map] {
                frameNs = nowNs();
                afterFrame(map);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_painted = false;
};

// The map as a user opens it: a click on Show Map in the main window of a fresh
// process, to the map's first frame; then Ok and a second click.
int openingChild(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTimer::singleShot(60000, qApp, [] {
        std::fprintf(stderr, "no map within 60 s\n");
        std::_Exit(2);
    });
    vantorel::installFontSubstitutes();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icon.svg")));
    Program program;
    if (const QScreen* screen = program.window.screen())
        program.window.move(screen->availableGeometry().center() - program.window.rect().center());
    PaintCounter mainPaints(&program.window);
    program.window.show();
    while (mainPaints.paints == 0)
        QApplication::processEvents();
    QApplication::processEvents();
    const long beforeKb = statusKb("VmRSS");

    auto* cmdMap = program.window.findChild<QPushButton*>(QStringLiteral("cmdMap"));
    if (!cmdMap)
        return 2;
    MapFrameWatch watch;
    app.installEventFilter(&watch);
    double openingMs[2] = {0, 0};
    for (double& ms : openingMs) {
        watch.reset();
        watch.afterFrame = [first = &ms == &openingMs[0]](FrmMap* map) {
            if (first) {
                // What a user does next: scroll into the middle of the map.
                map->HScroll1->setValue(map->HScroll1->maximum() / 2);
                map->VScroll1->setValue(map->VScroll1->maximum() / 2);
                map->repaint();
            }
            map->cmdMapOk_Click();
        };
        const std::int64_t clickNs = nowNs();
        cmdMap->click();  // returns when Ok hides the map
        ms = (watch.frameNs - clickNs) / 1e6;
    }
    // Further openings, untimed, so that a profiler sees mostly repeat openings.
    for (int i = 0; i < qEnvironmentVariableIntValue("BENCH_MAP_REPEATS"); ++i) {
        watch.reset();
        watch.afterFrame = [](FrmMap* map) { map->cmdMapOk_Click(); };
        cmdMap->click();
    }
    std::printf("open_ms %f repeat_ms %f before_kb %ld hwm_kb %ld\n", openingMs[0], openingMs[1], beforeKb,
                statusKb("VmHWM"));
    return 0;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::optional<QByteArray> runSelf(const QStringList& args, const QProcessEnvironment& env)
{
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.start(QCoreApplication::applicationFilePath(), args);
    if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
        std::fprintf(stderr, "bench_map: %s failed\n%s\n", qPrintable(args.join(' ')),
                     child.readAllStandardError().constData());
        return std::nullopt;
    }
    return child.readAllStandardOutput();
}

int ratioRun(int argc, char** argv)
{
    QApplication app(argc, argv);
    vantorel::installFontSubstitutes();

    std::vector<double> open, repeat, before, peak;
    const bool fresh = !QCoreApplication::arguments().contains(QStringLiteral("--in-process-only"));
    for (int i = 0; fresh && i < kFreshProcesses; ++i) {
        const auto out = runSelf({QStringLiteral("--child"), QStringLiteral("opening")},
                                 QProcessEnvironment::systemEnvironment());
        double o = 0, r = 0;
        long b = 0, h = 0;
        if (!out || std::sscanf(out->constData(), "open_ms %lf repeat_ms %lf before_kb %ld hwm_kb %ld", &o, &r, &b, &h) != 4)
            return 1;
        open.push_back(o);
        repeat.push_back(r);
        before.push_back(b / 1024.0);
        peak.push_back(h / 1024.0);
    }
    std::printf("Fresh processes, Show Map clicked in the main window (ms, each run):");
    for (double o : open)
        std::printf(" %.1f", o);
    std::printf("\n");

    FigureReporter reporter;  // colour only on a terminal
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("figure open %f\nfigure repeat_fresh %f\nfigure main_mib %f\nfigure peak_mib %f\n", median(open),
                median(repeat), median(before), median(peak));
    for (const auto& [name, ms] : reporter.medianMs)
        std::printf("figure %s %f\n", name.c_str(), ms);
    return 0;
}

// A screen of 1600 x 1200 logical pixels at the given scale, so that the maximized
// map has that size.
bool configureScreen(QProcessEnvironment& env, const QTemporaryDir& dir, int scale)
{
    const QString path = dir.filePath(QStringLiteral("screen%1.json").arg(scale));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QStringLiteral(R"({"screens": [{"name": "bench", "x": 0, "y": 0, "width": %1, "height": %2,
                                   "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                   .arg(1600 * scale)
                   .arg(1200 * scale)
                   .toUtf8());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + path);
    env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(scale));
    return true;
}

int parent(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    QStringList passOn{QStringLiteral("--ratio-run"), QStringLiteral("--benchmark_repetitions=5"), QStringLiteral("--benchmark_color=false"),
                       QStringLiteral("--benchmark_report_aggregates_only=true")};
    for (int i = 1; i < argc; ++i)
        passOn << QString::fromLocal8Bit(argv[i]);
    std::map<std::string, double> figures[2];
    for (int scale : {1, 2}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (!configureScreen(env, dir, scale))
            return 1;
        std::printf("== Map at device pixel ratio %d\n", scale);
        std::fflush(stdout);
        const auto out = runSelf(passOn, env);
        if (!out)
            return 1;
        for (const QByteArray& line : out->split('\n')) {
            char name[64] = {};
            double value = 0;
            if (line.startsWith("figure ") && std::sscanf(line.constData(), "figure %63s %lf", name, &value) == 2)
                figures[scale - 1][name] = value;
            else if (!line.isEmpty())
                std::printf("%s\n", line.constData());
        }
        std::printf("\n");
    }

    struct Goal {
        const char* what;
        const char* key;
        const char* unit;
        double goal[2];  // 0: no goal
    };
    const Goal goals[] = {
        {"first opening, click .. first frame (fresh process)", "open", "ms", {60, 100}},
        {"repeat opening, click .. first frame", "repeat_fresh", "ms", {8, 8}},
        {"repeat opening, shown again in place", "BM_MapRepeatOpening", "ms", {0, 0}},
        {"scroll step, to its frame", "BM_MapScrollStepEventLoop", "ms", {8, 8}},
        {"scroll step, whole window repainted", "BM_MapScrollStep", "ms", {0, 0}},
        {"wheel notch over the map, to its frame", "BM_MapWheelNotch", "ms", {8, 8}},
        {"drag step across the map, to its frame", "BM_MapDragStep", "ms", {8, 8}},
        {"first opening in a warm process", "BM_MapFirstOpeningWarm", "ms", {0, 0}},
        {"destruction of the map window", "BM_MapDestruction", "ms", {0, 0}},
        {"peak memory with the map open", "peak_mib", "MiB", {0, 100}},
        {"main window alone", "main_mib", "MiB", {0, 0}},
    };
    std::printf("Map goals (medians; release build, offscreen)\n");
    std::printf("  %-52s %-26s %-26s\n", "", "ratio 1", "ratio 2");
    bool allMet = true;
    for (const Goal& g : goals) {
        std::printf("  %-52s", g.what);
        for (int r = 0; r < 2; ++r) {
            const auto found = figures[r].find(g.key);
            char cell[64];
            if (found == figures[r].end()) {
                std::snprintf(cell, sizeof cell, "missing");
                allMet = false;
            } else if (g.goal[r] > 0) {
                const bool met = found->second <= g.goal[r];
                allMet = allMet && met;
                std::snprintf(cell, sizeof cell, "%.2f %s (<= %g: %s)", found->second, g.unit, g.goal[r],
                              met ? "met" : "MISSED");
            } else {
                std::snprintf(cell, sizeof cell, "%.2f %s", found->second, g.unit);
            }
            std::printf(" %-26s", cell);
        }
        std::printf("\n");
    }
    std::printf("  %s\n", allMet ? "all goals met" : "some goals MISSED");
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc >= 3 && std::strcmp(argv[1], "--child") == 0 && std::strcmp(argv[2], "opening") == 0)
        return openingChild(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "--ratio-run") == 0) {
        benchmark::Initialize(&argc, argv);
        const int result = ratioRun(argc, argv);
        benchmark::Shutdown();
        return result;
    }
    return parent(argc, argv);
}
