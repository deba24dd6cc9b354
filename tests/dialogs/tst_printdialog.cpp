#include "ui/common/printdialog.h"
#include "tests/support/testdoubles.h"

#include <QApplication>
#include <QPrintDialog>
#include <QTest>
#include <QTimer>

#include <future>

using namespace vantorel;
using namespace vantorel::test;

// The print dialog of the report: every copy is the one page of the report, so the
// dialog offers no page range (with CUPS, Qt offers one unless told otherwise).
class TestPrintDialog : public QObject {
    Q_OBJECT

private slots:
    void offersNoPageRange();
    void printSystemsAnswerIsPassedOn_data();
    void printSystemsAnswerIsPassedOn();
    void silentPrintSystemIsNotWaitedFor();
};

void TestPrintDialog::offersNoPageRange()
{
#if defined(_WIN32)
    QSKIP("Windows shows its own print dialog, whose controls are not Qt's widgets to look into");
#endif
    SystemPrintDialog printDialog;
    QStringList offered;
    bool found = false;
    for (int opening = 0; opening < 2; ++opening) {
        whenModalShows([&] {
            auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            // The options pane may be folded away; what counts is what it would show.
            QWidget* pane = dialog->findChild<QWidget*>(QStringLiteral("QPrintSettingsOutput"));
            QVERIFY(pane);
            for (const char* name : {"gbPrintRange", "printRange", "from", "to", "pagesRadioButton",
                                     "pagesLineEdit", "printCurrentPage", "printSelection", "pageSetCombo"}) {
                if (auto* widget = pane->findChild<QWidget*>(QLatin1String(name))) {
                    found = true;
                    if (widget->isVisibleTo(pane))
                        offered << QLatin1String(name);
                }
            }
            dialog->reject();
        });
        QCOMPARE(printDialog.choose(nullptr, QStringLiteral("report.pdf")), nullptr);
    }
    QVERIFY(found);
    QCOMPARE(offered, QStringList());
}

void TestPrintDialog::printSystemsAnswerIsPassedOn_data()
{
    QTest::addColumn<QString>("answer");
    QTest::newRow("answers") << QString();
    QTest::newRow("cannot be reached") << QStringLiteral("the print system cannot be reached");
}

void TestPrintDialog::printSystemsAnswerIsPassedOn()
{
    QFETCH(QString, answer);
    SystemPrintDialog printDialog([answer](int milliseconds) {
        // The question is given a few seconds.
        return milliseconds >= 1000 && milliseconds <= 5000 ? answer : QStringLiteral("wrong time limit");
    });
    QCOMPARE(printDialog.lookUpPrinters(nullptr), answer);
}

// A print system that never answers: after a few seconds it is said not to answer, and
// the window's events went on meanwhile.
void TestPrintDialog::silentPrintSystemIsNotWaitedFor()
{
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    SystemPrintDialog printDialog([released](int) {
        released.wait();
        return QString();
    });
    int ticks = 0;
    QTimer tick;
    tick.setInterval(50);
    connect(&tick, &QTimer::timeout, this, [&] { ++ticks; });
    tick.start();
    const QString said = printDialog.lookUpPrinters(nullptr);
    release.set_value();
    QCOMPARE(said, QStringLiteral("the print system is not answering"));
    QVERIFY2(ticks >= 10, qPrintable(QString::number(ticks)));
}

QTEST_MAIN(TestPrintDialog)
#include "tst_printdialog.moc"
