// Start-up as a user sees it, and the memory the map costs.
//
// Each measurement runs in a fresh process: the program starts itself again with
// `--child KIND`, so nothing an earlier run loaded into memory (fonts, plugins,
// pictures) helps the next one; the system's disk caches still do, as for a user.
// The parent starts the program and an empty window in pairs, alternated, and reports
// the median of the pairs' ratios beside min and median of each step.
//
//   bench_startup [--runs N]   N pairs (21 unless given): the main window's start-up
//                              against an empty window's; the map's opening and memory
//                              are in bench_map
//   bench_startup --child main|empty
//
// The offscreen platform is used unless QT_QPA_PLATFORM is set; under a real X
// server pass QT_QPA_PLATFORM=xcb.

#include "ui/common/twips.h"
#include "ui/main/mainwindow.h"
#include "ui/main/startup.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QProcess>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace vantorel;

// steady_clock is CLOCK_MONOTONIC on Linux, shared by every process, so a child's
// instants compare with the parent's.
std::int64_t nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Notes the first paint event a window receives, and when the event loop comes
// round again, by which time the whole frame (the children too) is painted and flushed.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(QWidget* window, std::function<void()> afterFrame)
        : m_afterFrame(std::move(afterFrame))
    {
        window->installEventFilter(this);
    }

    std::int64_t paintNs = 0;
    std::int64_t frameNs = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && paintNs == 0) {
            paintNs = nowNs();
            QTimer::singleShot(0, this, [this] {
                frameNs = nowNs();
                m_afterFrame();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_afterFrame;
};

// A child that never paints (no display, a broken platform) must not hang the run.
void failAfterTimeout()
{
    QTimer::singleShot(30000, qApp, [] {
        std::fprintf(stderr, "no paint within 30 s\n");
        std::fflush(stderr);
        std::_Exit(2);
    });
}

int startupChild(int argc, char** argv, const std::string& kind)
{
    const std::int64_t startNs = nowNs();
    QApplication app(argc, argv);
    const std::int64_t appNs = nowNs();
    failAfterTimeout();
    // What main() builds, in its order, timed in two parts so that a slow start-up
    // shows its cause.
    std::int64_t prepareNs = appNs;
    std::optional<Program> program;
    std::optional<QWidget> plain;
    QWidget* window = nullptr;
    if (kind == "main") {
        prepareApplication();
        prepareNs = nowNs();
        program.emplace();
        window = &program->window();
    } else {
        plain.emplace();
        // About the main window's size, so that both fill a similar backing store.
        plain->resize(twipsSize(8655, 6870));
        window = &*plain;
    }
    if (const QScreen* screen = window->screen())
        window->move(screen->availableGeometry().center() - window->rect().center());
    const std::int64_t windowNs = nowNs();
    FirstPaint watch(window, [] { QCoreApplication::exit(0); });
    window->show();
    app.exec();
    std::printf("start %lld app %lld prepare %lld window %lld paint %lld frame %lld\n",
                static_cast<long long>(startNs), static_cast<long long>(appNs), static_cast<long long>(prepareNs),
                static_cast<long long>(windowNs),
                static_cast<long long>(watch.paintNs), static_cast<long long>(watch.frameNs));
    std::fflush(stdout);
    return 0;
}

// Milliseconds of one start-up, from before QApplication is constructed unless said.
struct Run {
    double paint = 0;        // .. the first paint event of the window
    double frame = 0;        // .. the whole first frame painted and flushed
    double launch = 0;       // from the parent starting the process .. first paint event
    double application = 0;  // QApplication's constructor
    double prepare = 0;      // the application's set-up: font substitutes, style, window icon
    double window = 0;       // the window and its alerts, clock and print dialog made, and placed
    double show = 0;         // show() .. first paint event
};

std::optional<QByteArray> runChild(const QStringList& args, const QProcessEnvironment& env, std::int64_t* launchedNs)
{
    QProcess child;
    child.setProcessEnvironment(env);
    *launchedNs = nowNs();
    child.start(QCoreApplication::applicationFilePath(), args);
    if (!child.waitForFinished(60000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
        child.kill();
        child.waitForFinished();
        // Qt's own chatter is shown only when something went wrong.
        std::fprintf(stderr, "bench_startup: child %s failed\n%s\n", qPrintable(args.join(' ')),
                     child.readAllStandardError().constData());
        return std::nullopt;
    }
    return child.readAllStandardOutput();
}

std::optional<Run> startupRun(const char* kind, const QProcessEnvironment& env)
{
    std::int64_t launchedNs = 0;
    const auto out = runChild({QStringLiteral("--child"), QString::fromLatin1(kind)}, env, &launchedNs);
    if (!out)
        return std::nullopt;
    long long start = 0, app = 0, prepare = 0, window = 0, paint = 0, frame = 0;
    if (std::sscanf(out->constData(), "start %lld app %lld prepare %lld window %lld paint %lld frame %lld", &start,
                    &app, &prepare, &window, &paint, &frame)
            != 6
        || paint == 0) {
        std::fprintf(stderr, "bench_startup: unreadable child output: %s\n", out->constData());
        return std::nullopt;
    }
    const auto ms = [](long long from, long long to) { return (to - from) / 1e6; };
    return Run{ms(start, paint), ms(start, frame),   ms(launchedNs, paint), ms(start, app),
               ms(app, prepare), ms(prepare, window), ms(window, paint)};
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double minimum(const std::vector<double>& values)
{
    return *std::min_element(values.begin(), values.end());
}

std::vector<double> column(const std::vector<Run>& runs, double Run::*field)
{
    std::vector<double> values;
    for (const Run& run : runs)
        values.push_back(run.*field);
    return values;
}

// The median of the pairs' ratios, and its spread.
struct Ratio {
    double median = 0, low = 0, high = 0;
};

Ratio pairedRatio(const std::vector<double>& program, const std::vector<double>& empty)
{
    std::vector<double> ratios;
    for (std::size_t i = 0; i < program.size(); ++i)
        ratios.push_back(program[i] / empty[i]);
    return {median(ratios), minimum(ratios), *std::max_element(ratios.begin(), ratios.end())};
}

// Each pair starts the program and an empty window one after the other, the program
// first in every other pair, so that a change in the machine's load between the two
// falls on both alike; a pair's ratio compares two starts made under the same load.
bool benchStartup(int pairs, const QProcessEnvironment& env)
{
    // One unrecorded run of each warms the disk cache, as any start but the very
    // first after boot finds it.
    for (const char* kind : {"main", "empty"}) {
        if (!startupRun(kind, env))
            return false;
    }
    std::vector<Run> program, empty;
    for (int i = 0; i < pairs; ++i) {
        const bool programFirst = i % 2 == 0;
        for (int k = 0; k < 2; ++k) {
            const bool isProgram = (k == 0) == programFirst;
            const auto run = startupRun(isProgram ? "main" : "empty", env);
            if (!run)
                return false;
            (isProgram ? program : empty).push_back(*run);
        }
    }

    std::printf("Start-up, %d pairs of fresh processes (the program and an empty window, alternated); ms, min / median\n",
                pairs);
    std::printf("  %-38s %15s %15s %22s\n", "", "program", "empty QWidget", "paired ratio (range)");
    const auto row = [&](const char* name, double Run::*field, bool ratio) {
        const auto m = column(program, field), e = column(empty, field);
        std::printf("  %-38s %6.1f / %6.1f %6.1f / %6.1f", name, minimum(m), median(m), minimum(e), median(e));
        if (ratio) {
            const Ratio r = pairedRatio(m, e);
            std::printf("   %5.2fx (%.2f..%.2f)", r.median, r.low, r.high);
        }
        std::printf("\n");
    };
    row("before QApplication .. first Paint", &Run::paint, true);
    row("before QApplication .. frame flushed", &Run::frame, true);
    row("process launch .. first Paint", &Run::launch, true);
    row("  of which QApplication()", &Run::application, false);
    row("  fonts, style, icon", &Run::prepare, false);
    row("  window made and placed", &Run::window, false);
    row("  show() .. first Paint", &Run::show, false);

    // The program's own part: what it adds to an empty window's start, pair by pair.
    std::vector<double> own;
    const auto m = column(program, &Run::paint), e = column(empty, &Run::paint);
    for (std::size_t i = 0; i < m.size(); ++i)
        own.push_back(m[i] - e[i]);
    std::printf("  the program's own milliseconds (program - empty window, median of the pairs): %.1f ms\n", median(own));

    const Ratio ratio = pairedRatio(m, e);
    constexpr double kGoal = 1.3;
    // Offscreen an empty window never loads the fonts, which any window on a display
    // does in QApplication: the goal is judged on a display.
    if (env.value(QStringLiteral("QT_QPA_PLATFORM")).startsWith(QLatin1String("offscreen")))
        std::printf("  goal: the program within %.1fx the empty window: judged under an X server only"
                    " (QT_QPA_PLATFORM=xcb, as make bench runs it)\n\n",
                    kGoal);
    else
        std::printf("  goal: the program within %.1fx the empty window, median of %d pairs: %s (%.2fx)\n\n", kGoal,
                    pairs, ratio.median <= kGoal ? "met" : "MISSED", ratio.median);
    return true;
}

int parent(int argc, char** argv)
{
    int runs = 21;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0)
            runs = std::max(1, std::atoi(argv[i + 1]));
    }
    QCoreApplication app(argc, argv);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (env.value(QStringLiteral("QT_QPA_PLATFORM")).isEmpty())
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    std::printf("Platform: %s\n\n", qPrintable(env.value(QStringLiteral("QT_QPA_PLATFORM"))));
    return benchStartup(runs, env) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "--child") == 0) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        const std::string kind = argv[2];
        if (kind == "main" || kind == "empty")
            return startupChild(argc, argv, kind);
        std::fprintf(stderr, "unknown child kind %s\n", argv[2]);
        return 2;
    }
    return parent(argc, argv);
}
