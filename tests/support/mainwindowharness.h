#pragma once

// A main window with recording doubles, and the few steps every window test takes
// with it. Test classes inherit it beside QObject.

#include "tests/support/testdoubles.h"
#include "report/fontsubstitutes.h"
#include "ui/common/focusframestyle.h"
#include "ui/main/mainwindow.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>

#include <array>
#include <memory>

namespace vantorel::test {

// The option clicked on each factor page, A to E.
using FactorChoices = std::array<const char*, 5>;
// The worked example's factors: 0.3, 1, 0.3, 1, 0.3.
inline constexpr FactorChoices kWorkedFactors = {"Option4", "Option13", "Option21", "Option24", "Option25"};

class MainWindowHarness {
protected:
    // Number texts with '.', whatever the machine's locale; the program's fonts and style.
    static void prepareApplication()
    {
        QLocale::setDefault(QLocale::c());
        // What the windows remember (the recent files) is kept under a publisher of the
        // tests' own: where settings cannot be moved to a scratch folder (the registry on
        // Windows), they still never touch the user's.
        QCoreApplication::setOrganizationName(QStringLiteral("Calden tests"));
        installFontSubstitutes();
        QApplication::setStyle(new FocusFrameStyle);
    }

    // A fresh window and fresh doubles, shown and active; false when it never became active.
    // Without a window manager to activate it, `active` false waits only for it to show.
    bool startWindow(bool active = true)
    {
        m_alerts = RecordingAlerts();
        m_printDialog = RecordingPrintDialog();
        m_fileDialogs = RecordingFileDialogs();
        m_window = std::make_unique<MainWindow>(m_alerts, m_clock, m_printDialog);
        m_calculations = std::make_unique<QSignalSpy>(m_window.get(), &MainWindow::resultsCalculated);
        m_window->setFileDialogs(m_fileDialogs);
        // The tests never reach a real print system.
        auto printSystem = std::make_unique<RecordingPrintSystem>();
        m_printSystem = printSystem.get();
        m_window->setPrintSystem(std::move(printSystem));
        m_window->show();
        if (!active)
            return QTest::qWaitForWindowExposed(m_window.get());
        QApplication::setActiveWindow(m_window.get());
        return QTest::qWaitForWindowActive(m_window.get());
    }

    void stopWindow()
    {
        m_calculations.reset();
        m_window.reset();
    }

    // How many times the window has worked out the results since it was made.
    qsizetype calculations() const { return m_calculations->count(); }

    template <typename T = QWidget>
    T* control(const QString& name) const
    {
        auto* found = m_window->findChild<T*>(name);
        if (!found)
            qFatal("no control %s", qPrintable(name));
        return found;
    }

    void click(const QString& name) const
    {
        QWidget* widget = control(name);
        QVERIFY2(widget->isVisible(), qPrintable(name));
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    }

    void fillStructure(int ukRow, int shape, const QStringList& dims) const
    {
        if (ukRow >= 0)
            control<QListWidget>(QStringLiteral("List1"))->setCurrentRow(ukRow);
        control<QComboBox>(QStringLiteral("cboShape"))->setCurrentIndex(shape);
        for (int i = 0; i < dims.size(); ++i)
            control<QLineEdit>(QStringLiteral("txtDim%1").arg(i + 1))->setText(dims[i]);
    }

    // The worked example: UK 0.6, flat roof 20 x 10 x 5, then the given option on each page.
    void walkToResults(const FactorChoices& factors = kWorkedFactors) const
    {
        fillStructure(9, 0, {QStringLiteral("20"), QStringLiteral("10"), QStringLiteral("5")});
        click(QStringLiteral("cmdContinue1"));
        for (int i = 0; i < 5; ++i) {
            click(QLatin1String(factors[static_cast<std::size_t>(i)]));
            click(QStringLiteral("cmdContinue%1").arg(i + 2));
        }
    }

    RecordingAlerts m_alerts;
    FixedClock m_clock;
    RecordingPrintDialog m_printDialog;
    RecordingPrintSystem* m_printSystem = nullptr;  // the window's
    RecordingFileDialogs m_fileDialogs;
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<QSignalSpy> m_calculations;  // of the window's resultsCalculated
};

}  // namespace vantorel::test
