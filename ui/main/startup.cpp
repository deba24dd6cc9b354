#include "ui/main/startup.h"

#include "files/clock.h"
#include "io/filewriter.h"
#include "report/fontsubstitutes.h"
#include "report/printsystem.h"
#include "ui/common/alerts.h"
#include "ui/common/focusframestyle.h"
#include "ui/common/printdialog.h"
#include "ui/main/mainwindow.h"

#include <QApplication>
#include <QIcon>

namespace vantorel {

void prepareApplication()
{
    // A window stopped while it saves or exports leaves no half-written file behind.
    removeUnfinishedFilesOnSignals();
    installFontSubstitutes();
    QApplication::setStyle(new FocusFrameStyle);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icon.svg")));
}

struct Program::Parts {
    SystemAlerts alerts;
    SystemClock clock;
    // Asked on a thread of its own whether the print system answers, at the first
    // report; it loads nothing until then.
    SystemPrintDialog printDialog{
        [](int milliseconds) { return systemPrintSystem()->reachable(milliseconds); }};
    MainWindow window{alerts, clock, printDialog};
};

Program::Program() : m_parts(std::make_unique<Parts>()) {}

Program::~Program() = default;

MainWindow& Program::window()
{
    return m_parts->window;
}

}  // namespace vantorel
