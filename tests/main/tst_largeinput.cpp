#include "files/coretext.h"
#include "tests/support/mainwindowharness.h"
#include "tests/support/pasting.h"
#include "ui/common/fonts.h"
#include "ui/dialogs/frmdetails.h"
#include "ui/main/mainwindow.h"

#include <QClipboard>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>

#include <memory>

using namespace vantorel;
using namespace vantorel::test;

namespace {

constexpr qsizetype kMegabyte = 1 << 20;

// `pattern` repeated to exactly `size` characters.
QString repeated(const QString& pattern, qsizetype size)
{
    return pattern.repeated(size / pattern.size() + 1).left(size);
}

// What the user does: copy the text elsewhere, then paste it into the field.
void paste(QLineEdit* field, const QString& text)
{
    QApplication::clipboard()->setText(text);
    field->setFocus();
    QVERIFY(test::pasteThroughContextMenu(field));
}

}  // namespace

// A megabyte of pasted text in a field is kept or refused whole, and then refused or
// carried on without harm.
class TestLargeInput : public QObject, private MainWindowHarness {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void pastedDigitsAreKeptWhole_data();
    void pastedDigitsAreKeptWhole();
    void continueRefusesAMegabyteOfDigits();
    void pastedMixedTextIsRefusedWhole();
    void projectDetailsKeepTheirLengthOrRefuseWhole_data();
    void projectDetailsKeepTheirLengthOrRefuseWhole();
    void longAddressIsKeptWhole();

private:
    template <typename T = QWidget>
    T* control(QWidget* parent, const QString& name) const
    {
        auto* found = parent->findChild<T*>(name);
        if (!found)
            qFatal("no control %s", qPrintable(name));
        return found;
    }
};

void TestLargeInput::initTestCase()
{
    prepareApplication();
}

void TestLargeInput::init()
{
    QVERIFY(startWindow());
}

void TestLargeInput::cleanup()
{
    stopWindow();
}

void TestLargeInput::pastedDigitsAreKeptWhole_data()
{
    QTest::addColumn<QString>("field");
    for (const char* name : {"txtDim1", "txtDim2", "txtDim3"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestLargeInput::pastedDigitsAreKeptWhole()
{
    QFETCH(QString, field);
    const QString digits = repeated(QStringLiteral("1234567890"), kMegabyte);
    auto* edit = control<QLineEdit>(m_window.get(), field);
    paste(edit, digits);
    QCOMPARE(edit->text().size(), kMegabyte);
    QVERIFY(edit->text() == digits);
    QVERIFY(m_alerts.events.isEmpty());
    // Drawn once with the megabyte in place.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    edit->repaint();
}

void TestLargeInput::continueRefusesAMegabyteOfDigits()
{
    control<QListWidget>(m_window.get(), QStringLiteral("List1"))->setCurrentRow(9);
    auto* txtDim1 = control<QLineEdit>(m_window.get(), QStringLiteral("txtDim1"));
    paste(txtDim1, repeated(QStringLiteral("9876543210"), kMegabyte));
    auto* cmdContinue1 = control(m_window.get(), QStringLiteral("cmdContinue1"));
    QTest::mouseClick(cmdContinue1, Qt::LeftButton, {}, cmdContinue1->rect().center());

    QCOMPARE(m_alerts.events, (QStringList{QStringLiteral("beep"),
                                           QStringLiteral("warning:Structure dimensions:The length cannot exceed 1000")}));
    QCOMPARE(txtDim1->text(), QString());
    QCOMPARE(QApplication::focusWidget(), txtDim1);
    QCOMPARE(control<QTabWidget>(m_window.get(), QStringLiteral("SSTab1"))->currentIndex(), 0);
}

void TestLargeInput::pastedMixedTextIsRefusedWhole()
{
    // Letters, signs, a comma, blanks, line breaks and a non-Latin character around
    // the characters a dimension may hold: nothing of it goes in.
    const QString mixed = repeated(QStringLiteral("12a.5/ -x,\t\r\n9\u00e9E+3"), kMegabyte);
    auto* txtDim1 = control<QLineEdit>(m_window.get(), QStringLiteral("txtDim1"));
    QTest::keyClicks(txtDim1, QStringLiteral("7"));
    paste(txtDim1, mixed);
    QCOMPARE(txtDim1->text(), QStringLiteral("7"));
    QCOMPARE(m_alerts.events, QStringList{QStringLiteral("beep")});
}

void TestLargeInput::projectDetailsKeepTheirLengthOrRefuseWhole_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("size");
    const std::pair<const char*, const char*> fields[] = {{"txtCompany", "Company"}, {"txtContact", "Contact"},
                                                          {"txtTel", "Telephone"},   {"txtFax", "Fax"},
                                                          {"txtProject", "Project name"}, {"txtRef", "Project ref"}};
    for (const auto& [name, caption] : fields) {
        for (const int size : {1000, 1001, int(kMegabyte)})
            QTest::addRow("%s, %d characters", name, size) << QString::fromLatin1(name) << caption << size;
    }
}

// A one-line particular holds up to a thousand characters, which a paste brings whole;
// a longer paste is refused whole, with the box's caption, and the box keeps what it
// had: a megabyte in a text box would keep the window busy at every blink of its cursor.
void TestLargeInput::projectDetailsKeepTheirLengthOrRefuseWhole()
{
    QFETCH(QString, field);
    QFETCH(QString, caption);
    QFETCH(int, size);
    // Digits and blanks pass the telephone filter too.
    const QString text = repeated(QStringLiteral("0163 29600 "), size);
    FrmDetails* details = m_window->detailsDialog();
    details->show();
    QVERIFY(QTest::qWaitForWindowExposed(details));
    auto* edit = control<QLineEdit>(details, field);
    // Typed first, then the paste in front of it.
    QTest::keyClicks(edit, QStringLiteral("12"));
    edit->setCursorPosition(0);
    const QString before = edit->text();
    m_alerts.events.clear();
    paste(edit, text.left(size - before.size()));
    const bool kept = size <= 1000;
    QVERIFY(edit->text() == (kept ? text.left(size - before.size()) + before : before));
    details->hide();

    const ProjectDetails read = details->projectDetails();
    const std::string stored = field == u"txtCompany" ? read.company
                           : field == u"txtContact" ? read.contact
                           : field == u"txtTel"     ? read.telephone
                           : field == u"txtFax"     ? read.fax
                           : field == u"txtProject" ? read.projectName
                                                    : read.reference;
    QCOMPARE(qs(stored), edit->text());
    if (kept) {
        QVERIFY(m_alerts.events.isEmpty());
    } else {
        QCOMPARE(m_alerts.events,
                 (QStringList{QStringLiteral("beep"),
                              QStringLiteral("warning:Project details:%1 holds at most 1000 characters: the %2 "
                                             "characters were not taken.")
                                  .arg(caption)
                                  .arg(size - before.size())}));
    }
}

void TestLargeInput::longAddressIsKeptWhole()
{
    QStringList lines;
    for (int i = 1; i <= 20000; ++i)
        lines << QStringLiteral("Unit %1, Long Industrial Estate, Caldenbury CS1 4QT").arg(i, 5, 10, QLatin1Char('0'));
    FrmDetails* details = m_window->detailsDialog();
    auto* txtLocation = control<QPlainTextEdit>(details, QStringLiteral("txtLocation"));
    QApplication::clipboard()->setText(lines.join(u'\n'));
    txtLocation->paste();
    QCOMPARE(qs(details->projectDetails().address), lines.join(QStringLiteral("\r\n")));
}

QTEST_MAIN(TestLargeInput)
#include "tst_largeinput.moc"
