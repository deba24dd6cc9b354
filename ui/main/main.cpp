#include "ui/common/alerts.h"
#include "files/clock.h"
#include "ui/common/fonts.h"
#include "report/printdialog.h"
#include "ui/main/mainwindow.h"

#include <QApplication>
#include <QIcon>
#include <QScreen>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    vantorel::installFontSubstitutes();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icon.svg")));

    vantorel::SystemAlerts alerts;
    vantorel::SystemClock clock;
    vantorel::SystemPrintDialog printDialog;
    vantorel::MainWindow window(alerts, clock, printDialog);
    if (const QScreen* screen = window.screen())
        window.move(screen->availableGeometry().center() - window.rect().center());
    window.show();
    return app.exec();
}
