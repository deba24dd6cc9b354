/*
 * Drives the project-details dialog through QTest key and mouse events and reads back what it
 * holds through projectDetails(). Each test function gets a fresh FrmDetails from init(), built
 * over a RecordingAlerts that counts beeps and warnings and a FixedClock that pins the date label,
 * and cleanup() deletes it, so no entries, focus or alert counts carry over from one test to the
 * next. Data-driven pairs feed their rows to the test of the same name through QFETCH. The phone
 * tests count on the dialog beeping through the alerts object for each key its filter refuses,
 * while text pasted through the context menu passes untouched. The closing tests count on Ok
 * committing an opening and the title-bar close rolling that opening back.
 */
#include "tests/support/pasting.h"
#include "tests/support/testdoubles.h"
#include "report/fontsubstitutes.h"
#include "files/coretext.h"
#include "ui/dialogs/frmdetails.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

using namespace vantorel;
using namespace vantorel::test;

// Registers ProjectDetails with Qt's meta-type system, so the title-bar close rows can carry a
// whole set of entries as a column through QTest::addColumn and QFETCH.
Q_DECLARE_METATYPE(ProjectDetails)

class TestFrmDetails : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startsEmptyWithLogoChecked();
    void tooltipsAndFocusOrder();
    void dateLabelFromClock();
    void phoneFilter_data();
    void phoneFilter();
    void ctrlKeysInPhoneFields_data();
    void ctrlKeysInPhoneFields();
    void pasteIsAcceptedUnchanged_data();
    void pasteIsAcceptedUnchanged();
    void detailsAreSetExactly();
    void enterInAddressStartsNewLine();
    void enterAndEscapeDoNotClose();
    void enterPressesFocusedOk_data();
    void enterPressesFocusedOk();
    void centredByItsFrame();
    void entriesSurviveOk();
    void titleBarCloseCancelsTheOpening_data();
    void titleBarCloseCancelsTheOpening();

private:
    // Finds a child of the dialog by type and object name, and ends the whole run with qFatal if
    // there is none, so a renamed control fails loudly at the lookup instead of as a null
    // dereference later in the test.
    template <typename T>
    T* control(const char* name) const
    {
        T* found = dialog->findChild<T*>(QString::fromLatin1(name));
        if (!found)
            qFatal("no control %s", name);
        return found;
    }
    // Types into every field and clicks the logo box once; since a fresh dialog starts with the
    // box checked, the click leaves printLogo false.
    void fillEveryField();

    // Receives the dialog's beeps and warnings; init() resets it, so every count a test reads
    // starts at zero.
    RecordingAlerts alerts;
    // A fixed date for the dialog's date label, so the label reads the same on every run.
    FixedClock clock{QDate(2026, 3, 9)};
    // Made in init() and deleted in cleanup(); it is null between tests.
    FrmDetails* dialog = nullptr;
};

void TestFrmDetails::initTestCase()
{
    installFontSubstitutes();
    // The date label is formatted in the default locale, so fixing it to British English makes the
    // long date spell its month in English.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
}

void TestFrmDetails::init()
{
    // A new recorder, so beeps from one test never count in the next.
    alerts = RecordingAlerts();
    // The dialog reports to the alerts member and takes its date from the clock member, and the
    // tests read both back later.
    dialog = new FrmDetails(alerts, clock);
}

void TestFrmDetails::cleanup()
{
    // Deleted before the next init() builds a new one; the alerts and clock it was built over live
    // as long as the test object.
    delete dialog;
    dialog = nullptr;
}

void TestFrmDetails::startsEmptyWithLogoChecked()
{
    // Never shown or edited: every text entry is empty and the logo box starts checked.
    const ProjectDetails details = dialog->projectDetails();
    QVERIFY(details.company.empty());
    QVERIFY(details.contact.empty());
    QVERIFY(details.telephone.empty());
    QVERIFY(details.fax.empty());
    QVERIFY(details.projectName.empty());
    QVERIFY(details.address.empty());
    QVERIFY(details.reference.empty());
    QVERIFY(details.printLogo);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Project details"));
    QCOMPARE(control<QCheckBox>("chkPrintLogo")->text(), QStringLiteral("Print Calden logo"));
}

void TestFrmDetails::tooltipsAndFocusOrder()
{
    struct Field {
        const char* name;
        const char* tooltip;
    };
    // Listed in the tab order the dialog must keep. The loop checks that each control holds focus
    // in turn, then presses Tab, so changing the order of this table changes the order required.
    const Field fields[] = {
        {"txtCompany", "Enter the company name."},
        {"txtContact", "Enter the contact name."},
        {"txtTel", "Enter the company telephone number and STD code."},
        {"txtFax", "Enter the company fax number and STD code."},
        {"txtProject", "Enter the project name."},
        {"txtLocation", "Enter the address of the project."},
        {"txtRef", "Enter a referance or quotation number for the project."},
        {"chkPrintLogo", "Deselect this item if printing on headed paper."},
        {"cmdDetailsOk", "Left click to close"},
    };
    dialog->show();
    // Waits for activation, not only exposure, because focus moves by Tab only in the active
    // window.
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    // The company field gets focus first, before any Tab.
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("txtCompany"));
    for (const Field& field : fields) {
        QWidget* widget = control<QWidget>(field.name);
        QCOMPARE(widget->toolTip(), QString::fromUtf8(field.tooltip));
        // QVERIFY2 names the control at which the focus chain went astray.
        QVERIFY2(QApplication::focusWidget() == widget, field.name);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    // The Tab key wraps round to the first field.
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("txtCompany"));
    // The date label is not in the tab chain, so its tooltip is checked on its own.
    QCOMPARE(control<QLabel>("Label5")->toolTip(), QStringLiteral("Todays date."));
}

void TestFrmDetails::dateLabelFromClock()
{
    const QString text = control<QLabel>("Label5")->text();
    // Uses the clock's date in the default locale's long format, as set in initTestCase().
    QCOMPARE(text, QLocale().toString(QDate(2026, 3, 9), QLocale::LongFormat));
    // The comparison above would also pass in another locale, so the English month name and the
    // year are checked outright.
    QVERIFY2(text.contains(QStringLiteral("March")) && text.contains(QStringLiteral("2026")),
             qPrintable(text));
    // The whole date is shown, not cut off.
    QLabel* label = control<QLabel>("Label5");
    // A label narrower than its size hint would clip the end of the date.
    QVERIFY(label->width() >= label->sizeHint().width());
}

void TestFrmDetails::phoneFilter_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    // How many beeps the typed characters alone should cause.
    QTest::addColumn<int>("beeps");

    // Digits, brackets and spaces all pass the filter, with no beep.
    QTest::newRow("tel area code in brackets") << "txtTel" << "(01632) 960123" << "(01632) 960123" << 0;
    QTest::newRow("fax area code in brackets") << "txtFax" << "(01632) 960124" << "(01632) 960124" << 0;
    // The plus sign is refused with one beep and the digits are kept: "+44" leaves "44".
    QTest::newRow("tel plus sign") << "txtTel" << "+44" << "44" << 1;
    // Minus and full stop are each refused: two beeps, and "01234" is left.
    QTest::newRow("tel minus and full stop") << "txtTel" << "01-23.4" << "01234" << 2;
    // Two letters and a slash are refused: three beeps, and "01" is left.
    QTest::newRow("fax letters and slash") << "txtFax" << "0a1/b" << "01" << 3;
}

void TestFrmDetails::phoneFilter()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    QFETCH(int, beeps);
    QLineEdit* edit = control<QLineEdit>(qPrintable(field));
    // keyClicks sends one key event per character, so the filter judges each character on its own.
    QTest::keyClicks(edit, typed);
    QCOMPARE(edit->text(), expected);
    QCOMPARE(alerts.beeps(), beeps);
    QCOMPARE(alerts.warnings(), 0);

    // Return is refused in a phone field too: one more beep, and the text is unchanged.
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(alerts.beeps(), beeps + 1);
    QCOMPARE(edit->text(), expected);
    // Backspace is let through without a beep: "01234" becomes "0123".
    QTest::keyClick(edit, Qt::Key_Backspace);
    QCOMPARE(edit->text(), expected.chopped(1));
    QCOMPARE(alerts.beeps(), beeps + 1);
}

void TestFrmDetails::ctrlKeysInPhoneFields_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("beeps");

    // Each types its control character, which the filter refuses with the beep: no
    // select all, copy, paste, cut or undo.
    const std::pair<const char*, Qt::Key> refused[] = {
        {"A", Qt::Key_A}, {"C", Qt::Key_C}, {"V", Qt::Key_V}, {"X", Qt::Key_X}, {"Z", Qt::Key_Z},
        {"Y", Qt::Key_Y}, {"U", Qt::Key_U}, {"K", Qt::Key_K}, {"[", Qt::Key_BracketLeft},
    };
    // Every refused combination is tried in both phone fields.
    for (const char* field : {"txtTel", "txtFax"}) {
        for (const auto& [name, key] : refused) {
            // Each row starts from "01632 (96)", and a refused key must leave it as it is, with
            // exactly one beep.
            QTest::addRow("%s Ctrl+%s", field, name) << field << int(key) << "01632 (96)" << 1;
        }
        QTest::addRow("%s Ctrl+Enter", field) << field << int(Qt::Key_Return) << "01632 (96)" << 1;
        QTest::addRow("%s Ctrl+Backspace", field) << field << int(Qt::Key_Backspace) << "01632 (96)" << 1;
        // Ctrl+H types the backspace character, which the filter lets through.
        QTest::addRow("%s Ctrl+H", field) << field << int(Qt::Key_H) << "01632 (96" << 0;
    }
}

void TestFrmDetails::ctrlKeysInPhoneFields()
{
    QFETCH(QString, field);
    QFETCH(int, key);
    QFETCH(QString, expected);
    QFETCH(int, beeps);
    QLineEdit* edit = control<QLineEdit>(qPrintable(field));
    // These characters all pass the filter, so the only beep can come from the Ctrl key under
    // test.
    QTest::keyClicks(edit, "01632 (96)");
    // A known clipboard value; a copy or cut that ran would replace it, and a paste would put
    // "999" into the field.
    QApplication::clipboard()->setText(QStringLiteral("999"));
    // Left and then Right put the cursor back at the end with nothing selected, the same starting
    // point for every row.
    QTest::keyClick(edit, Qt::Key_Left);
    QTest::keyClick(edit, Qt::Key_Right);
    QTest::keyClick(edit, Qt::Key(key), Qt::ControlModifier);
    QCOMPARE(edit->text(), expected);
    QCOMPARE(alerts.beeps(), beeps);
    QCOMPARE(alerts.warnings(), 0);
    // An unchanged clipboard shows that no copy or cut ran.
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("999"));
    // Keys that type nothing keep their editing meaning.
    QTest::keyClick(edit, Qt::Key_Home);
    // Home and then Delete remove the first character: "01632 (96)" becomes "1632 (96)", with no
    // new beep.
    QTest::keyClick(edit, Qt::Key_Delete);
    QCOMPARE(edit->text(), expected.mid(1));
    QCOMPARE(alerts.beeps(), beeps);
}

void TestFrmDetails::pasteIsAcceptedUnchanged_data()
{
    QTest::addColumn<QString>("field");
    QTest::newRow("telephone") << "txtTel";
    QTest::newRow("fax") << "txtFax";
}

// Text that arrives without a key press is not the key filter's.
void TestFrmDetails::pasteIsAcceptedUnchanged()
{
    QFETCH(QString, field);
    // The context menu needs a shown window to open from.
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    QLineEdit* edit = control<QLineEdit>(qPrintable(field));
    edit->setFocus();
    // One typed digit comes first, so the paste lands after it.
    QTest::keyClicks(edit, "0");
    QApplication::clipboard()->setText(QStringLiteral("+44 1632-960.1"));
    // Fails the test if the helper could not paste through the menu.
    QVERIFY(pasteThroughContextMenu(edit));
    // The plus sign, minus, space and full stop, each refused when typed, arrive intact and raise
    // no beep.
    QCOMPARE(edit->text(), QStringLiteral("0+44 1632-960.1"));
    QCOMPARE(alerts.beeps(), 0);
}

void TestFrmDetails::detailsAreSetExactly()
{
    // Setting values is not typing: characters the phone filter would refuse, and a CR LF address,
    // must come back exactly as given.
    ProjectDetails details;
    details.company = "Ünïcode & Co";
    details.telephone = "+44 (0)20 7946 0000";
    details.fax = "+44-20.7946/0001 ext. 2";
    // The address keeps its CR LF break on the way through the plain-text control.
    details.address = "1 High St\r\nTown";
    dialog->setProjectDetails(details);
    QVERIFY(dialog->projectDetails() == details);
    QCOMPARE(alerts.beeps(), 0);
}

void TestFrmDetails::enterInAddressStartsNewLine()
{
    auto* location = control<QPlainTextEdit>("txtLocation");
    // The address box always shows its vertical scroll bar.
    QCOMPARE(location->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QTest::keyClicks(location, "1 High Street");
    QTest::keyClick(location, Qt::Key_Return);
    QTest::keyClicks(location, "Caldenbury");
    QTest::keyClick(location, Qt::Key_Return);
    // Two Returns in a row make an empty line, which must survive as an empty CR LF pair.
    QTest::keyClick(location, Qt::Key_Return);
    QTest::keyClicks(location, "CS1 4QT");
    // Shift+Enter breaks the line too; it must reach the report as a CR LF as well.
    QTest::keyClick(location, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(location, "UK");
    // Each break, whether from Return or Shift+Return, comes back as CR LF, the empty line
    // included.
    QCOMPARE(dialog->projectDetails().address, std::string("1 High Street\r\nCaldenbury\r\n\r\nCS1 4QT\r\nUK"));
    QCOMPARE(alerts.beeps(), 0);
}

void TestFrmDetails::enterAndEscapeDoNotClose()
{
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    // Set by the Ok button's clicked signal, to show that no key pressed it.
    bool okClicked = false;
    connect(control<QPushButton>("cmdDetailsOk"), &QPushButton::clicked, this,
            [&] { okClicked = true; });
    // The first and the last line edit of the dialog.
    for (const char* name : {"txtCompany", "txtRef"}) {
        QLineEdit* edit = control<QLineEdit>(name);
        QTest::keyClick(edit, Qt::Key_Return);
        // Keypad Enter is a separate key from Return and is checked on its own.
        QTest::keyClick(edit, Qt::Key_Enter, Qt::KeypadModifier);
        QTest::keyClick(edit, Qt::Key_Escape);
        QVERIFY2(dialog->isVisible(), name);
    }
    // Escape is sent to the dialog itself as well, not only to its fields.
    QTest::keyClick(dialog, Qt::Key_Escape);
    QVERIFY(dialog->isVisible());
    QVERIFY(!okClicked);
    // Ok is not the dialog's default button, which is why Enter in a field does not press it.
    QVERIFY(!control<QPushButton>("cmdDetailsOk")->isDefault());
}

void TestFrmDetails::enterPressesFocusedOk_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Enter") << int(Qt::Key_Return) << int(Qt::NoModifier);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier);
}

void TestFrmDetails::enterPressesFocusedOk()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    dialog->show();
    // Waits for activation so that setFocus on the button takes effect.
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    QTest::keyClicks(control<QLineEdit>("txtCompany"), "Acme");
    auto* ok = control<QPushButton>("cmdDetailsOk");
    ok->setFocus();
    // Each row's key presses the button that has focus.
    QTest::keyClick(ok, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // Pressing Ok hides the dialog.
    QVERIFY(dialog->isHidden());
    QVERIFY(!ok->isDefault());
    // Text typed before Ok is kept.
    QCOMPARE(dialog->projectDetails().company, std::string("Acme"));
}

// With no owner the dialog stands in the middle of the screen, title bar included.
void TestFrmDetails::centredByItsFrame()
{
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    const QRect screen = dialog->screen()->availableGeometry();
    // frameGeometry includes the title bar and borders, so the whole window is centred, not just
    // its contents.
    const QPoint offset = dialog->frameGeometry().center() - screen.center();
    // One pixel either way allows for halving an odd width or height.
    QVERIFY2(qAbs(offset.x()) <= 1 && qAbs(offset.y()) <= 1,
             qPrintable(QStringLiteral("off by %1, %2").arg(offset.x()).arg(offset.y())));
}

void TestFrmDetails::fillEveryField()
{
    QTest::keyClicks(control<QLineEdit>("txtCompany"), "Acme Surveys");
    QTest::keyClicks(control<QLineEdit>("txtContact"), "J. Smith");
    QTest::keyClicks(control<QLineEdit>("txtTel"), "(01632) 960001");
    QTest::keyClicks(control<QLineEdit>("txtFax"), "(01632) 960002");
    QTest::keyClicks(control<QLineEdit>("txtProject"), "Depot");
    auto* location = control<QPlainTextEdit>("txtLocation");
    QTest::keyClicks(location, "Mill Lane");
    QTest::keyClick(location, Qt::Key_Return);
    QTest::keyClicks(location, "Caldenbury");
    QTest::keyClicks(control<QLineEdit>("txtRef"), "Q-17/3");
    QTest::mouseClick(control<QCheckBox>("chkPrintLogo"), Qt::LeftButton);
}

void TestFrmDetails::entriesSurviveOk()
{
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    fillEveryField();
    // Taken before Ok, to check that the date is the same when the dialog is shown again.
    const QString date = control<QLabel>("Label5")->text();

    // Ok hides the dialog, and showing it again must not reset the fields.
    QTest::mouseClick(control<QPushButton>("cmdDetailsOk"), Qt::LeftButton);
    QVERIFY(!dialog->isVisible());
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));

    const ProjectDetails details = dialog->projectDetails();
    QCOMPARE(details.company, std::string("Acme Surveys"));
    QCOMPARE(details.contact, std::string("J. Smith"));
    QCOMPARE(details.telephone, std::string("(01632) 960001"));
    QCOMPARE(details.fax, std::string("(01632) 960002"));
    QCOMPARE(details.projectName, std::string("Depot"));
    QCOMPARE(details.address, std::string("Mill Lane\r\nCaldenbury"));
    QCOMPARE(details.reference, std::string("Q-17/3"));
    // The logo box was unchecked by fillEveryField().
    QVERIFY(!details.printLogo);
    QCOMPARE(control<QLabel>("Label5")->text(), date);
}

// What the entries were before the opening that the title-bar close ends.
void TestFrmDetails::titleBarCloseCancelsTheOpening_data()
{
    QTest::addColumn<ProjectDetails>("before");
    QTest::newRow("never confirmed") << ProjectDetails();
    // Entries set directly, as from a file, rather than typed into an empty dialog.
    QTest::newRow("from a file") << ProjectDetails{"Acme", "J. Smith", "(01632) 960001", "", "Depot",
                                                   "Mill Lane\r\n\r\nCaldenbury", "Q1", false};
}

void TestFrmDetails::titleBarCloseCancelsTheOpening()
{
    QFETCH(ProjectDetails, before);
    // Set before the first showing, as a loaded file would be.
    dialog->setProjectDetails(before);

    // One opening confirmed with Ok, then one whose edits the title-bar close cancels.
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    QTest::keyClicks(control<QLineEdit>("txtProject"), " Y");
    QTest::mouseClick(control<QPushButton>("cmdDetailsOk"), Qt::LeftButton);
    ProjectDetails confirmed = before;
    // Only the project name differs from before, by the " Y" typed above.
    confirmed.projectName += " Y";
    QCOMPARE(dialog->projectDetails(), confirmed);

    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    fillEveryField();
    // close() returns true when the close is accepted; this is the title-bar close, which discards
    // the edits fillEveryField() made.
    QVERIFY(dialog->close());
    QVERIFY(!dialog->isVisible());
    // Still the values confirmed with Ok, not the ones just typed.
    QCOMPARE(dialog->projectDetails(), confirmed);

    // The next opening starts from them, and its own Ok keeps working.
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    // The next showing starts from the confirmed project name.
    QCOMPARE(control<QLineEdit>("txtProject")->text(), qs(confirmed.projectName));
    QTest::keyClicks(control<QLineEdit>("txtRef"), "Z");
    QTest::mouseClick(control<QPushButton>("cmdDetailsOk"), Qt::LeftButton);
    QCOMPARE(dialog->projectDetails().reference, confirmed.reference + "Z");
    // Only the reference changed; the company is as confirmed, so the discarded edits did not
    // return.
    QCOMPARE(dialog->projectDetails().company, confirmed.company);
}

// Creates the QApplication the widgets need and runs each private slot, with init() and cleanup()
// around every test function.
QTEST_MAIN(TestFrmDetails)
#include "tst_frmdetails.moc"
