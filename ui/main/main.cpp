#include "ui/common/alerts.h"
#include "files/clock.h"
#include "files/programinfo.h"
#include "report/fontsubstitutes.h"
#include "report/printdialog.h"
#include "ui/common/focusframestyle.h"
#include "ui/main/mainwindow.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>
#include <QTimer>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication::setApplicationName(vantorel::programName());
    QCoreApplication::setApplicationVersion(vantorel::programVersion());

    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Structural lightning risk assessment to BS 6651:1999."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("An assessment (.vantorel) to open."),
                                 QStringLiteral("[file]"));
    // Help and version are answered on the terminal before any window, so they work
    // without a display. Qt's own options (-platform, -style) are only known to
    // QApplication, which takes them away before the second reading.
    const bool parsed = parser.parse(arguments);
    const auto tooManyFiles = [] {
        std::fprintf(stderr, "%s\n", "vantorel: one assessment file at a time, please");
        return 1;
    };
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all"))
        || parser.isSet(QStringLiteral("version"))) {
        QCoreApplication terminal(argc, argv);
        if (parsed)
            parser.process(terminal);
        // Beside Qt's own options, which this reading does not know.
        if (parser.isSet(QStringLiteral("version")))
            parser.showVersion();
        parser.showHelp(0);
    }
    if (parsed && parser.positionalArguments().size() > 1)
        return tooManyFiles();

    QApplication app(argc, argv);
    // Unknown options are reported, and end the program, here.
    parser.process(app);
    if (parser.positionalArguments().size() > 1)
        return tooManyFiles();
    vantorel::installFontSubstitutes();
    QApplication::setStyle(new vantorel::FocusFrameStyle);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icon.svg")));

    vantorel::SystemAlerts alerts;
    vantorel::SystemClock clock;
    vantorel::SystemPrintDialog printDialog;
    vantorel::MainWindow window(alerts, clock, printDialog);
    window.show();
    if (!parser.positionalArguments().isEmpty()) {
        // Once the window is up, so that a refusal has it to stand over.
        const QString file = parser.positionalArguments().constFirst();
        QTimer::singleShot(0, &window, [&window, file] { window.openFile(file); });
    }
    return app.exec();
}
