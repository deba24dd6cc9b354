#include "ui/common/printdialog.h"
#include "tests/support/testdoubles.h"

#include <QApplication>
#include <QPrintDialog>
#include <QTest>

using namespace vantorel;
using namespace vantorel::test;

// The print dialog of the report: every copy is the one page of the report, so the
// dialog offers no page range (with CUPS, Qt offers one unless told otherwise).
class TestPrintDialog : public QObject {
    Q_OBJECT

private slots:
    void offersNoPageRange();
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
        QCOMPARE(printDialog.choose(nullptr), nullptr);
    }
    QVERIFY(found);
    QCOMPARE(offered, QStringList());
}

QTEST_MAIN(TestPrintDialog)
#include "tst_printdialog.moc"
