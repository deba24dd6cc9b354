// Start-up as a user sees it, and the memory the map costs.
//
// Each measurement runs in a fresh process: the program starts itself again with
// `--child KIND`, so nothing an earlier run loaded into memory (fonts, plugins,
// pictures) helps the next one; the system's disk caches still do, as for a user.
// The parent alternates the kinds and reports min and median of each.
//
//   bench_startup [--runs N]   start-up of the main window against an empty window
//                              (and one with a single label, which loads the fonts);
//                              the map's opening and memory are in bench_map
//   bench_startup --child main|empty|label
//
// The offscreen platform is used unless QT_QPA_PLATFORM is set; under a real X
// server pass QT_QPA_PLATFORM=xcb.

#include "ui/common/printdialog.h"
#include "ui/common/alerts.h"
#include "files/clock.h"
#include "report/fontsubstitutes.h"
#include "ui/common/twips.h"
#include "ui/main/mainwindow.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QIcon>
#include <QLabel>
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
    // Each piece main() builds, timed apart so that a slow start-up shows its cause.
    std::int64_t iconNs = appNs, printDialogNs = appNs, windowNs = appNs;
    std::optional<SystemAlerts> alerts;
    std::optional<SystemClock> clock;
    std::optional<SystemPrintDialog> printDialog;
    std::optional<MainWindow> mainWindow;
    std::optional<QWidget> plain;
    QWidget* window = nullptr;
    if (kind == "main") {
        installFontSubstitutes();
        QApplication::setWindowIcon(QIcon(QStringLiteral(":/icon.svg")));
        iconNs = nowNs();
        alerts.emplace();
        clock.emplace();
        printDialog.emplace();
        printDialogNs = nowNs();
        mainWindow.emplace(*alerts, *clock, *printDialog);
        window = &*mainWindow;
    } else {
        plain.emplace();
        // About the main window's size, so that both fill a similar backing store.
        plain->resize(twipsSize(8655, 6870));
        if (kind == "label")
            (new QLabel(QStringLiteral("One line of text"), &*plain))->move(20, 20);
        window = &*plain;
    }
    if (const QScreen* screen = window->screen())
        window->move(screen->availableGeometry().center() - window->rect().center());
    windowNs = nowNs();
    FirstPaint watch(window, [] { QCoreApplication::exit(0); });
    window->show();
    app.exec();
    std::printf("start %lld app %lld icon %lld printdialog %lld window %lld paint %lld frame %lld\n",
                static_cast<long long>(startNs), static_cast<long long>(appNs), static_cast<long long>(iconNs),
                static_cast<long long>(printDialogNs), static_cast<long long>(windowNs),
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
    double icon = 0;         // font substitutes and the window icon
    double printDialog = 0;  // alerts, clock and print dialog
    double window = 0;       // the window's constructor and placing it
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
    long long start = 0, app = 0, icon = 0, printDialog = 0, window = 0, paint = 0, frame = 0;
    if (std::sscanf(out->constData(), "start %lld app %lld icon %lld printdialog %lld window %lld paint %lld frame %lld",
                    &start, &app, &icon, &printDialog, &window, &paint, &frame)
            != 7
        || paint == 0) {
        std::fprintf(stderr, "bench_startup: unreadable child output: %s\n", out->constData());
        return std::nullopt;
    }
    const auto ms = [](long long from, long long to) { return (to - from) / 1e6; };
    return Run{ms(start, paint),  ms(start, frame),        ms(launchedNs, paint),  ms(start, app),
               ms(app, icon),      ms(icon, printDialog),  ms(printDialog, window), ms(window, paint)};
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

bool benchStartup(int count, const QProcessEnvironment& env)
{
    const std::array<const char*, 3> kinds{"main", "empty", "label"};
    // One unrecorded run of each warms the disk cache, as any start but the very
    // first after boot finds it.
    for (const char* kind : kinds) {
        if (!startupRun(kind, env))
            return false;
    }
    std::array<std::vector<Run>, 3> runs;
    for (int i = 0; i < count; ++i) {
        for (std::size_t k = 0; k < kinds.size(); ++k) {
            const auto run = startupRun(kinds[k], env);
            if (!run)
                return false;
            runs[k].push_back(*run);
        }
    }

    std::printf("Start-up, %d fresh processes of each kind, alternating; ms, min / median\n", count);
    std::printf("  %-38s %15s %15s %7s %15s\n", "", "main window", "empty QWidget", "ratio", "QWidget+QLabel");
    const auto row = [&](const char* name, double Run::*field, bool ratio) {
        const auto m = column(runs[0], field), e = column(runs[1], field), l = column(runs[2], field);
        std::printf("  %-38s %6.1f / %6.1f %6.1f / %6.1f", name, minimum(m), median(m), minimum(e), median(e));
        if (ratio)
            std::printf(" %6.2fx", median(m) / median(e));
        else
            std::printf(" %7s", "");
        std::printf(" %6.1f / %6.1f\n", minimum(l), median(l));
    };
    row("before QApplication .. first Paint", &Run::paint, true);
    row("before QApplication .. frame flushed", &Run::frame, true);
    row("process launch .. first Paint", &Run::launch, true);
    row("  of which QApplication()", &Run::application, false);
    row("  font substitutes, window icon", &Run::icon, false);
    row("  alerts, clock, print dialog", &Run::printDialog, false);
    row("  window constructed and placed", &Run::window, false);
    row("  show() .. first Paint", &Run::show, false);
    const double ratio = median(column(runs[0], &Run::paint)) / median(column(runs[1], &Run::paint));
    // Offscreen an empty window never loads the fonts, which any window on a display
    // does in QApplication: the goal is judged on a display.
    if (env.value(QStringLiteral("QT_QPA_PLATFORM")).startsWith(QLatin1String("offscreen")))
        std::printf("  goal: main window within 1.5x the empty window: judged under an X server only"
                    " (QT_QPA_PLATFORM=xcb, as make bench runs it)\n\n");
    else
        std::printf("  goal: main window within 1.5x the empty window: %s (%.3fx)\n\n", ratio <= 1.5 ? "met" : "MISSED",
                    ratio);
    return true;
}

int parent(int argc, char** argv)
{
    int runs = 7;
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
        if (kind == "main" || kind == "empty" || kind == "label")
            return startupChild(argc, argv, kind);
        std::fprintf(stderr, "unknown child kind %s\n", argv[2]);
        return 2;
    }
    return parent(argc, argv);
}
