#include "files/nativename.h"
#include "files/programinfo.h"
#include "files/recentfiles.h"
#include "io/platform.h"
#include "ui/main/mainwindow.h"
#include "ui/main/startup.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>

#include <cstdio>

int main(int argc, char* argv[])
{
    // First of all: a closed standard error would hand its number to a file the window
    // opens, and Qt's notes would go into it.
    vantorel::openMissingStandardStreams();
    QCoreApplication::setApplicationName(vantorel::programName());
    QCoreApplication::setApplicationVersion(vantorel::programVersion());
    // Desktops match the windows to the installed menu entry, and so to its icon, by this.
    QGuiApplication::setDesktopFileName(QStringLiteral("vantorel"));

    // A file name passes as the bytes given, also when they are not UTF-8.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << vantorel::nameFromNative(argv[i]);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Structural lightning risk assessment to BS 6651:1999."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("An assessment (.vantorel) to open."),
                                 QStringLiteral("[file]"));
    // Qt's own options (-platform xcb, -style fusion) are known here too, unlisted, so
    // that the whole command line is judged before any window: help, version and a
    // wrong option are answered on the terminal, also where there is no display.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const char* name : {"platform", "platformpluginpath", "platformtheme", "plugin", "qmljsdebugger",
                             "qwindowgeometry", "qwindowicon", "qwindowtitle", "session", "display", "geometry",
                             "style", "stylesheet", "reverse", "widgetcount"}) {
        const QString option = QString::fromLatin1(name);
        const bool flag = option == u"reverse" || option == u"widgetcount";
        QCommandLineOption qtOption(option, QString(), flag ? QString() : QStringLiteral("value"));
        qtOption.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(qtOption);
    }
    const auto usageError = [](const QString& problem) {
        std::fprintf(stderr, "vantorel: %s\nTry 'vantorel --help'.\n", qPrintable(problem));
        return 2;
    };
    if (!parser.parse(arguments))
        return usageError(parser.errorText());
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all"))
        || parser.isSet(QStringLiteral("version"))) {
        QCoreApplication terminal(argc, argv);
        parser.process(terminal);  // answers and ends the program
    }
    if (parser.positionalArguments().size() > 1)
        return usageError(QStringLiteral("one assessment file at a time, please"));

    // Settings that cannot be read as an ordinary file (a named pipe would keep Qt
    // waiting for ever) are left alone, and the program starts without them. Looked at
    // here, before anything of Qt's, so that this is the first line on the terminal.
    if (const QString problem = vantorel::RecentFiles::settingsProblem(); !problem.isEmpty())
        std::fprintf(stderr, "vantorel: %s; the settings in it are ignored and recent files are not kept\n",
                     problem.toUtf8().constData());
    else if (const QString readOnly = vantorel::RecentFiles::readOnlySettings(); !readOnly.isEmpty())
        std::fprintf(stderr, "vantorel: %s is read-only: recent files are kept for this run only\n",
                     readOnly.toUtf8().constData());

    QApplication app(argc, argv);
    vantorel::prepareApplication();
    vantorel::Program program;
    vantorel::MainWindow& window = program.window();
    window.show();
    if (!parser.positionalArguments().isEmpty()) {
        // Once the window is up, so that a refusal has it to stand over.
        const QString file = parser.positionalArguments().constFirst();
        QTimer::singleShot(0, &window, [&window, file] { window.openFile(file); });
    }
    return app.exec();
}
