/*
 * Tests the about dialog: its label texts, the fonts and colour of its title labels, wrapping of
 * its warning inside its frame, hiding rather than closing, and its keys. It also checks that this
 * dialog and the details dialog draw their frame captions on the frame's line through FrameStyle.
 * Each test builds its own dialog, and font substitutes are installed once before any test runs.
 */
#include "report/fontsubstitutes.h"
#include "tests/support/testdoubles.h"
#include "ui/common/framestyle.h"
#include "ui/dialogs/frmabout.h"
#include "ui/dialogs/frmdetails.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyleOptionGroupBox>
#include <QTest>

using namespace vantorel;
using namespace vantorel::test;

class TestFrmAbout : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test function, so the font checks see the substituted families.
    void initTestCase() { installFontSubstitutes(); }
    void texts();
    void titleFonts();
    void warningWrapsInsideFrame();
    void okAndTitleBarCloseOnlyHide_data();
    void okAndTitleBarCloseOnlyHide();
    void escapeDoesNotClose();
    void framesLikeTheMainWindows();
};

namespace {

// qFatal stops the whole run at once when a label is missing, instead of a null pointer being used
// later.
QLabel* label(QWidget& dialog, const char* name)
{
    auto* found = dialog.findChild<QLabel*>(QString::fromLatin1(name));
    if (!found)
        qFatal("no label %s", name);
    return found;
}

}  // namespace

void TestFrmAbout::texts()
{
    FrmAbout about;
    QCOMPARE(about.windowTitle(), QStringLiteral("About Vantorel"));
    QCOMPARE(label(about, "Label4")->text(), QStringLiteral("Vantorel"));
    QCOMPARE(label(about, "Label6")->text(), QStringLiteral("V 2.0"));
    QCOMPARE(label(about, "Label1")->text(),
             QStringLiteral("BS6651:1999 Lightning Protection Structural Risk Assessment Calculations"));
    QCOMPARE(label(about, "lblPublisher")->text(), QStringLiteral("Map data: Natural Earth"));
    const QString warning = label(about, "Label5")->text();
    QVERIFY(warning.contains(QStringLiteral("copyright")));
    QVERIFY(!warning.endsWith(u'.'));
    auto* ok = about.findChild<QPushButton*>(QStringLiteral("cmdAboutOk"));
    QVERIFY(ok);
    QCOMPARE(ok->text(), QStringLiteral("Ok"));
    QCOMPARE(ok->toolTip(), QStringLiteral("Left click to close"));
    // Ok is neither default nor auto-default, so Enter reaches it only through focus, as
    // escapeDoesNotClose checks.
    QVERIFY(!ok->isDefault() && !ok->autoDefault());
}

void TestFrmAbout::titleFonts()
{
    FrmAbout about;
    struct Title {
        const char* name;
        double points;
    };
    for (const Title title : {Title{"Label4", 27.75}, Title{"Label6", 14.25}}) {
        const QLabel* l = label(about, title.name);
        QCOMPARE(l->font().family(), QStringLiteral("Times New Roman"));
        QCOMPARE(l->font().pointSizeF(), title.points);
        QVERIFY2(l->font().italic(), title.name);
        QCOMPARE(l->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        // Each title must be at least as wide as its size hint, so no part of its text is clipped.
        QVERIFY2(l->width() >= l->sizeHint().width(), title.name);
    }
    // The version stands clear of the product name.
    QVERIFY(label(about, "Label4")->geometry().right() < label(about, "Label6")->x());
}

void TestFrmAbout::warningWrapsInsideFrame()
{
    FrmAbout about;
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    QLabel* warning = label(about, "Label5");
    QVERIFY(warning->wordWrap());
    const QFontMetrics metrics(warning->font());
    // The warning is wider than its label on one line, so the wrapping is really being tested.
    QVERIFY2(metrics.horizontalAdvance(warning->text()) > warning->width(), "fits one line");
    // A label at least as tall as heightForWidth at its width shows every wrapped line.
    QVERIFY(warning->height() >= warning->heightForWidth(warning->width()));
    auto* frame = about.findChild<QGroupBox*>(QStringLiteral("Frame1"));
    QVERIFY(frame->geometry().contains(QRect(warning->mapTo(&about, QPoint(0, 0)), warning->size())));
    QVERIFY(about.rect().contains(frame->geometry()));
    QLabel* description = label(about, "Label1");
    QVERIFY(description->height() >= description->heightForWidth(description->width()));
}

void TestFrmAbout::okAndTitleBarCloseOnlyHide_data()
{
    QTest::addColumn<bool>("byTitleBar");
    QTest::newRow("Ok button") << false;
    QTest::newRow("title-bar close") << true;
}

void TestFrmAbout::okAndTitleBarCloseOnlyHide()
{
    QFETCH(bool, byTitleBar);
    FrmAbout about;
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    // The grab is compared after showing the dialog again, so hiding must keep the dialog exactly
    // as it looked.
    const QImage before = about.grab().toImage();
    if (byTitleBar)
        QVERIFY(about.close());
    else
        QTest::mouseClick(about.findChild<QPushButton*>(QStringLiteral("cmdAboutOk")),
                          Qt::LeftButton);
    QVERIFY(!about.isVisible());
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    QCOMPARE(about.grab().toImage(), before);
}

void TestFrmAbout::escapeDoesNotClose()
{
    FrmAbout about;
    about.show();
    QVERIFY(QTest::qWaitForWindowActive(&about));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(about.isVisible());
    // Enter presses the focused Ok, although Ok is no default button.
    auto* ok = about.findChild<QPushButton*>(QStringLiteral("cmdAboutOk"));
    QCOMPARE(QApplication::focusWidget(), ok);
    QVERIFY(!ok->isDefault());
    QTest::keyClick(ok, Qt::Key_Return);
    QVERIFY(about.isHidden());
    about.show();
    QVERIFY(QTest::qWaitForWindowActive(&about));
    // Keypad Enter must hide the dialog as Return does.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
    QVERIFY(about.isHidden());
}

// Both dialogs' frames carry their caption on the frame's line, as the main window's
// pages do, and nothing inside reaches up to the caption.
void TestFrmAbout::framesLikeTheMainWindows()
{
    RecordingAlerts alerts;
    FixedClock clock;
    FrmAbout about;
    // The details dialog needs alerts and a clock; the test doubles keep it from opening real
    // boxes or reading the time.
    FrmDetails details(alerts, clock);
    for (QDialog* dialog : std::initializer_list<QDialog*>{&about, &details}) {
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        auto* frame = dialog->findChild<QGroupBox*>(QStringLiteral("Frame1"));
        QVERIFY2(qobject_cast<FrameStyle*>(frame->style()), qPrintable(dialog->objectName()));

        // Builds the option as the group box would, so the style reports the rectangles it
        // actually draws.
        QStyleOptionGroupBox option;
        option.initFrom(frame);
        option.text = frame->title();
        option.textAlignment = frame->alignment();
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        const QRect caption = frame->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, frame);
        const QRect line = frame->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, frame);
        // The frame's top line must pass through the caption's vertical centre.
        QCOMPARE(line.top(), caption.center().y());
        for (QWidget* child : frame->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (child->isVisible())
                QVERIFY2(child->y() > caption.bottom() + 1, qPrintable(child->objectName()));
        }
        dialog->hide();
    }
}

QTEST_MAIN(TestFrmAbout)
#include "tst_frmabout.moc"
