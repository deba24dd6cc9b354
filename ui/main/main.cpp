#include "ui/common/alerts.h"
#include "files/clock.h"
#include "ui/common/fonts.h"
#include "report/printdialog.h"
#include "ui/main/mainwindow.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    vantorel::installFontSubstitutes();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icon.svg")));

    vantorel::SystemAlerts alerts;
    vantorel::SystemClock clock;
    vantorel::SystemPrintDialog printDialog;
    vantorel::MainWindow window(alerts, clock, printDialog);
    window.show();
    return app.exec();
}
