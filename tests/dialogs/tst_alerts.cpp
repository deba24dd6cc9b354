/*
 * Checks that the warning and save-question boxes opened through SystemAlerts show the caption
 * they were given and are at least as wide as captionWidth says that caption needs. A callback
 * registered with whenModalShows reads the active box and rejects it, so the call that opened the
 * box returns.
 */
#include "tests/support/testdoubles.h"
#include "ui/common/alerts.h"

#include <QMessageBox>
#include <QTest>

using namespace vantorel;
using namespace vantorel::test;

class TestAlerts : public QObject {
    Q_OBJECT

private slots:
    void boxesShowTheirWholeCaption_data();
    void boxesShowTheirWholeCaption();
};

void TestAlerts::boxesShowTheirWholeCaption_data()
{
    QTest::addColumn<bool>("question");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");
    QTest::newRow("warning") << false << QStringLiteral("Weighting factor A") << QStringLiteral("Choose an option");
    QTest::newRow("question") << true << QStringLiteral("Calden Vantorel V2.0 - a long file name.vantorel")
                              << QStringLiteral("Save?");
}

// A box is at least as wide as its caption needs on the title bar, however short
// its message.
void TestAlerts::boxesShowTheirWholeCaption()
{
    QFETCH(bool, question);
    QFETCH(QString, title);
    QFETCH(QString, message);
    // Filled in by the callback and read only after the alert call returns.
    int width = 0;
    QString shownTitle;
    whenModalShows([&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // A failed QVERIFY here returns from the lambda, not from the test.
        QVERIFY(box);
        shownTitle = box->windowTitle();
        width = box->width();
        box->reject();
    });
    SystemAlerts alerts;
    if (question)
        alerts.askToSave(nullptr, title, message);
    else
        alerts.warning(nullptr, title, message);
    QCOMPARE(shownTitle, title);
    // On failure, prints the box width against the width the caption needs.
    QVERIFY2(width >= captionWidth(title), qPrintable(QStringLiteral("%1 < %2").arg(width).arg(captionWidth(title))));
}

QTEST_MAIN(TestAlerts)
#include "tst_alerts.moc"
