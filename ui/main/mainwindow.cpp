#include "ui/main/mainwindow.h"

#include "core/calculationsheet.h"
#include "core/tables.h"
#include "files/coretext.h"
#include "files/decimalseparator.h"
#include "report/printreport.h"
#include "report/printsystem.h"
#include "ui/common/accessibledescriptions.h"
#include "ui/common/alerts.h"
#include "ui/common/announcer.h"
#include "ui/common/buttonkeys.h"
#include "ui/common/centring.h"
#include "ui/common/checkablemenuentry.h"
#include "ui/common/filedialogs.h"
#include "files/clock.h"
#include "ui/common/filteredlineedit.h"
#include "ui/common/printdialog.h"
#include "ui/common/fonts.h"
#include "ui/common/lineeditaccessible.h"
#include "ui/common/optionaccessible.h"
#include "ui/common/twips.h"
#include "ui/dialogs/frmabout.h"
#include "ui/dialogs/frmdetails.h"
#include "ui/calculation/frmcalculation.h"
#include "ui/main/factortab.h"
#include "ui/main/filedrop.h"
#include "ui/common/framestyle.h"
#include "ui/main/pointerhints.h"
#include "ui/main/resultstab.h"
#include "ui/main/structuretab.h"
#include "ui/common/picturebox.h"
#include "ui/main/wizardtabwidget.h"
#include "ui/map/frmmap.h"

#include <QAccessible>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QDir>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QWindow>
#include <QStatusBar>
#include <QTabBar>

#include <algorithm>

namespace vantorel {

MainWindow::MainWindow(Alerts& alerts, const Clock& clock, PrintDialog& printDialog, QWidget* parent)
    : QMainWindow(parent), m_alerts(alerts), m_clock(clock), m_printDialog(printDialog),
      // Made now, as it costs nothing: it loads the print system's library at the first report.
      m_printSystem(systemPrintSystem())
{
    setObjectName(QStringLiteral("frmMain"));
    updateCaption();
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFont(sansSerifFont());
    // Before any control exists, so that assistive tools see every one the same way;
    // a factory costs nothing until an interface is asked of it.
    nameOptionsByTheirOwnCaption();
    readLineEditsWhole();
    tellStateOfCheckableMenuEntries();

    auto* client = new QWidget(this);
    client->setFixedSize(twipsSize(8655, 6870));
    setCentralWidget(client);

    createTabs();
    createButtons();
    createMenus();
    createStatusBar(clock);
    setFocusOrder();
    watchPointer();
    pressFocusedButtonOnEnter(this);
    m_announcer = new Announcer(centralWidget());
    describeWithoutMouseWording(this);

    m_frameStyle = new FrameStyle;
    m_frameStyle->setParent(this);
    for (QGroupBox* frame : findChildren<QGroupBox*>())
        frame->setStyle(m_frameStyle);

    // The window keeps the size it was laid out for; minimizing and restoring still work.
    setFixedSize(sizeHint());
    load();
    watchForChanges();
    connect(this, &MainWindow::inputsChanged, this, &MainWindow::showWhetherCalculationIsCurrent);
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* focus) {
        if (focus && focus == windowHandle())
            QMetaObject::invokeMethod(this, &MainWindow::takeActivation, Qt::QueuedConnection);
    });
    // A file dropped onto the window opens as File > Open opens it, after the question
    // about unsaved changes.
    new FileDrop(this, [this](const QString& path) {
        if (maybeSave())
            openFile(path);
    });
}

MainWindow::~MainWindow() = default;

void MainWindow::setPrintSystem(std::unique_ptr<PrintSystem> system)
{
    m_printSystem = std::move(system);
}

void MainWindow::createTabs()
{
    SSTab1 = new WizardTabWidget(twips(600), centralWidget());
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    SSTab1->setGeometry(twipsRect(120, 120, 8400, 6015));

    // Every page is built now: a page's controls hold its part of the inputs, which the
    // window reads and sets, and tests and assistive tools find, before it is shown.
    m_structureTab = new StructureTab(m_alerts);
    SSTab1->addTab(m_structureTab, QStringLiteral("Structure"));
    const auto& tables = factorTables();
    for (int i = 0; i < 5; ++i) {
        m_factorTabs[i] = new FactorTab(tables[std::size_t(i)], i, m_alerts);
        SSTab1->addTab(m_factorTabs[i], qs(tables[std::size_t(i)].pageCaption));
        // Factor page i's Continue leads to the page after it.
        connect(m_factorTabs[i], &FactorTab::continued, this, [this, i] { goToPage(i + 2); });
    }
    m_resultsTab = new ResultsTab;
    SSTab1->addTab(m_resultsTab, QStringLiteral("Results"));

    // The pages were laid out from the tab control's corner; move them onto the page.
    const QPoint origin = SSTab1->pageOrigin();
    for (int i = 0; i < SSTab1->count(); ++i) {
        for (QWidget* child : SSTab1->widget(i)->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            child->move(child->pos() - origin);
    }

    connect(SSTab1, &QTabWidget::currentChanged, this, &MainWindow::tabChanged);
    connect(m_structureTab, &StructureTab::continued, this, [this] { goToPage(1); });
    connect(m_structureTab, &StructureTab::mapRequested, this, &MainWindow::showMap);
    connect(m_structureTab, &StructureTab::unitedKingdomChosen, this, &MainWindow::resetMap);
}

void MainWindow::createButtons()
{
    Image2 = new PictureBox(QStringLiteral(":/logo-landscape.svg"), PictureBox::Fit::Stretch, centralWidget());
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(twipsRect(120, 6240, 1695, 495));

    const auto makeButton = [this](const char* name, const QString& caption, int left) {
        auto* button = new QPushButton(caption, centralWidget());
        button->setObjectName(QString::fromLatin1(name));
        button->setGeometry(twipsRect(left, 6360, 1095, 375));
        return button;
    };
    cmdCancel = makeButton("cmdCancel", tr("Cancel"), 2040);
    cmdCancel->setToolTip(QStringLiteral("Left click to cancel and return to the begining"));
    cmdCancel->hide();
    connect(cmdCancel, &QPushButton::clicked, this, &MainWindow::cancel);

    cmdPrint = makeButton("cmdPrint", tr("Print"), 6240);
    cmdPrint->hide();
    connect(cmdPrint, &QPushButton::clicked, this, &MainWindow::printReport);

    cmdExit = makeButton("cmdExit", tr("Exit"), 7440);
    cmdExit->setToolTip(QStringLiteral("Left click to exit the program"));
    connect(cmdExit, &QPushButton::clicked, this, &MainWindow::exitProgram);
}

void MainWindow::createMenus()
{
    mnuFile = menuBar()->addMenu(tr("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    createFileActions();
    mnuPrint = mnuFile->addAction(tr("Print"), this, &MainWindow::printReport);
    mnuPrint->setObjectName(QStringLiteral("mnuPrint"));
    mnuPrint->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    // Export PDF writes what Print prints, so it is offered exactly when Print is.
    connect(mnuPrint, &QAction::enabledChanged, mnuExportPdf, &QAction::setEnabled);
    mnuPrint->setEnabled(false);
    space1 = mnuFile->addSeparator();
    space1->setObjectName(QStringLiteral("space1"));
    createRecentFileActions();
    mnuExit = mnuFile->addAction(tr("&Exit"), this, &MainWindow::exitProgram);
    mnuExit->setObjectName(QStringLiteral("mnuExit"));
    mnuExit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));

    mnuOptions = menuBar()->addMenu(tr("&Options"));
    mnuOptions->setObjectName(QStringLiteral("mnuOptions"));
    mnuProject = mnuOptions->addAction(tr("&Project details..."), this, &MainWindow::showProjectDetails);
    mnuProject->setObjectName(QStringLiteral("mnuProject"));
    mnuCalculation = mnuOptions->addAction(tr("&Calculation..."), this, &MainWindow::showCalculation);
    mnuCalculation->setObjectName(QStringLiteral("mnuCalculation"));
    mnuCalculation->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    mnuCalculation->setEnabled(false);
    // Print's rule: there is a calculation to show once the results were reached, and
    // none after New; the window does not go on showing one that is gone.
    connect(mnuPrint, &QAction::enabledChanged, mnuCalculation, &QAction::setEnabled);
    connect(mnuCalculation, &QAction::enabledChanged, this, [this](bool enabled) {
        if (!enabled && m_calculation)
            m_calculation->hide();
    });
    // Checkable before it joins the menu, where assistive tools first meet it.
    mnuIncludeCalculation = new QAction(tr("Include the calculation in the report"), mnuOptions);
    mnuIncludeCalculation->setObjectName(QStringLiteral("mnuIncludeCalculation"));
    mnuIncludeCalculation->setCheckable(true);
    mnuOptions->addAction(mnuIncludeCalculation);
    mnuIncludeCalculation->setChecked(false);
    // The entry shows the window's flag, which the assessment file keeps.
    connect(mnuIncludeCalculation, &QAction::toggled, this, &MainWindow::setIncludeCalculation);
    connect(this, &MainWindow::includeCalculationChanged, mnuIncludeCalculation, &QAction::setChecked);

    mnuHelp = menuBar()->addMenu(tr("&Help"));
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    mnuAbout = mnuHelp->addAction(tr("&About Vantorel..."), this, &MainWindow::showAbout);
    mnuAbout->setObjectName(QStringLiteral("mnuAbout"));
}

void MainWindow::createStatusBar(const Clock& clock)
{
    StatusBar1 = statusBar();
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->setFixedHeight(twips(315));

    m_hintPanel = new QLabel(StatusBar1);
    m_hintPanel->setObjectName(QStringLiteral("hintPanel"));
    m_datePanel = new QLabel(QLocale().toString(clock.today(), QLocale::ShortFormat), StatusBar1);
    m_datePanel->setObjectName(QStringLiteral("datePanel"));
    m_datePanel->setAlignment(Qt::AlignCenter);
    m_datePanel->setMinimumWidth(twips(1200));
    for (QLabel* panel : {m_hintPanel, m_datePanel}) {
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setIndent(twips(60));
    }
    StatusBar1->addWidget(m_hintPanel, 1);
    StatusBar1->addPermanentWidget(m_datePanel);
}

namespace {

// The controls of a page that take the focus, in the order the page gave them: the
// page's part of Qt's focus chain, which runs through the whole window. Every option
// button is in it, also those that are not the group's Tab stop now: the stop moves
// to the option chosen later (World, or a factor page's third option).
QList<QWidget*> focusOrderOf(QWidget* page)
{
    QList<QWidget*> order;
    for (QWidget* widget = page->nextInFocusChain(); widget != page; widget = widget->nextInFocusChain()) {
        if (page->isAncestorOf(widget) && ((widget->focusPolicy() & Qt::TabFocus) || qobject_cast<QRadioButton*>(widget)))
            order << widget;
    }
    return order;
}

}  // namespace

void MainWindow::setFocusOrder()
{
    QList<QWidget*> order = focusOrderOf(m_structureTab);
    order << cmdExit;
    // A factor page's order ends with its Continue. Factor D's Continue comes after the
    // tab strip, as it always has.
    QList<QWidget*> factorD;
    for (int i = 0; i < 5; ++i) {
        QList<QWidget*> page = focusOrderOf(m_factorTabs[std::size_t(i)]);
        if (i == 3)
            factorD << page.takeLast();
        order << page;
    }
    order << cmdCancel << SSTab1 << factorD << cmdPrint;
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    m_focusOrder = order;
}

void MainWindow::watchPointer()
{
    m_pointerHints = new PointerHints(this);
    connect(m_pointerHints, &PointerHints::hintChanged, this, &MainWindow::setHint);
    const PointerRule empty{HintSource::Empty};
    m_pointerHints->watch(cmdCancel, {HintSource::Fixed, "Cancel and return to the begining"});
    m_pointerHints->watch(cmdExit, {HintSource::Fixed, "Closes down the program"});
    // The backgrounds clear the panel: the window's, the tab control's with its strip
    // and pages, the logo's.
    m_pointerHints->watch(centralWidget(), empty);
    m_pointerHints->watch(SSTab1, empty);
    m_pointerHints->watch(SSTab1->tabBar(), empty);
    for (int i = 0; i < SSTab1->count(); ++i)
        m_pointerHints->watch(SSTab1->widget(i), empty);
    m_pointerHints->watch(Image2, empty);
    m_structureTab->watchPointer(*m_pointerHints);
    for (FactorTab* tab : m_factorTabs)
        tab->watchPointer(*m_pointerHints);
    m_resultsTab->watchPointer(*m_pointerHints);

    // Tooltips are declined while their control is disabled, also the lists' tooltips
    // that the pointer sets; the dimension fields give way to the window's shortcuts.
    for (QWidget* widget : findChildren<QWidget*>()) {
        if (!widget->toolTip().isEmpty() || m_pointerHints->watches(widget))
            widget->installEventFilter(this);
    }
}

void MainWindow::load()
{
    goToPage(0);
    m_structureTab->resetShape();
    hideNotes();
    focusFirstControl();
}

bool MainWindow::takesFocus(const QWidget* control) const
{
    const QWidget* target = control->focusProxy() ? control->focusProxy() : control;
    return target->isVisibleTo(this) && target->isEnabled() && (target->focusPolicy() & Qt::TabFocus);
}

void MainWindow::focusFirstControl()
{
    if (QWidget* first = nextInOrder(-1, true, true))
        first->setFocus(Qt::OtherFocusReason);
}

qsizetype MainWindow::orderIndex(const QWidget* widget) const
{
    for (qsizetype i = 0; i < m_focusOrder.size(); ++i) {
        if (widget && (m_focusOrder[i] == widget || m_focusOrder[i]->focusProxy() == widget))
            return i;
    }
    return -1;
}

// The control after (or before) position `from` of the focus order that can take the
// focus; from -1 the search starts at the first control.
QWidget* MainWindow::nextInOrder(qsizetype from, bool forward, bool skipExit) const
{
    const qsizetype count = m_focusOrder.size();
    for (qsizetype step = from < 0 ? 0 : 1; step < count; ++step) {
        const qsizetype at = from < 0 ? step : (from + (forward ? step : count - step)) % count;
        QWidget* candidate = m_focusOrder[at];
        if (skipExit && candidate == cmdExit)
            continue;
        if (takesFocus(candidate))
            return candidate;
    }
    return nullptr;
}

bool MainWindow::focusNextPrevChild(bool next)
{
    QWidget* current = QApplication::focusWidget();
    if (!current || current->window() != this)
        current = focusWidget();
    const qsizetype index = orderIndex(current);
    if (index < 0)
        return QMainWindow::focusNextPrevChild(next);
    // The focused control is being hidden or disabled: the focus passes on along the
    // order, but never to Exit, where one press of Space would end the program.
    const bool handingOn = !takesFocus(m_focusOrder[index]);
    if (QWidget* target = nextInOrder(index, next, handingOn)) {
        target->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    return QMainWindow::focusNextPrevChild(next);
}

void MainWindow::keepFocusOnScreen()
{
    // While the window is inactive, hiding its focused control moves nothing; the
    // focus would come back on activation to whatever Qt finds first, Exit included.
    QWidget* current = focusWidget();
    if (current && current != this && takesFocus(current))
        return;
    const qsizetype index = orderIndex(current);
    if (QWidget* target = index < 0 ? nextInOrder(-1, true, true) : nextInOrder(index, true, true))
        target->setFocus(Qt::OtherFocusReason);
}

void MainWindow::showEvent(QShowEvent* event)
{
    // Centred on the screen at the first showing; afterwards it stays where the user
    // puts it.
    if (!m_placed && !event->spontaneous()) {
        m_placed = true;
        centreByFrame(this);
    }
    QMainWindow::showEvent(event);
}

bool MainWindow::event(QEvent* event)
{
    // Menu entries carry no status tips; their empty tips must not wipe the hint panel.
    if (event->type() == QEvent::StatusTip)
        return true;
    if (event->type() == QEvent::WindowActivate) {
        keepFocusOnScreen();
        const bool handled = QMainWindow::event(event);
        tellActive();
        return handled;
    }
    return QMainWindow::event(event);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Ctrl+X exits from anywhere, also from a dimension field that would cut with it;
        // Ctrl+E exports there too rather than moving to the end of the line, and Ctrl+K
        // opens the calculation rather than deleting to the end of the field.
        if (qobject_cast<FilteredLineEdit*>(watched)) {
            const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
            if (pressed == mnuExit->shortcut() || pressed == mnuExportPdf->shortcut()
                || (pressed == mnuCalculation->shortcut() && mnuCalculation->isEnabled()))
                return true;
        }
        break;
    case QEvent::ToolTip:
        if (auto* widget = qobject_cast<QWidget*>(watched); widget && !widget->isEnabled()) {
            event->ignore();
            return true;
        }
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

// The window system gave the window the keyboard, yet Qt may not count it active:
// while a popup of a closing dialog (a file name's completions) is still open, Qt
// passes over the activation. The window's controls then work, but assistive tools
// are told the window is inactive, and a screen reader says nothing more in it.
void MainWindow::takeActivation()
{
    if (QGuiApplication::focusWindow() == windowHandle() && !isActiveWindow() && !QApplication::activePopupWidget())
        QApplication::setActiveWindow(this);
}

// Qt tells assistive tools whether the window is active as its system window takes the
// keyboard, as Qt counts it then; where Qt counts it active only later (above), they
// heard it inactive and a screen reader passed over every focus change in it. Told
// again each time the window becomes active.
void MainWindow::tellActive()
{
    QAccessible::State changed;
    changed.active = true;
    QAccessibleStateChangeEvent activated(this, changed);
    QAccessible::updateAccessibility(&activated);
}

void MainWindow::hideNotes()
{
    for (FactorTab* tab : m_factorTabs)
        tab->hideNote();
}

// Once the event in hand is over, so that the focus has settled and the screen reader
// has had its say about it.
void MainWindow::announceLater(std::function<QString()> text)
{
    QMetaObject::invokeMethod(
        m_announcer,
        [announcer = m_announcer, text = std::move(text)] {
            const QString spoken = text();
            if (!spoken.isEmpty())
                announcer->announce(spoken);
        },
        Qt::QueuedConnection);
}

void MainWindow::setHint(const QString& text)
{
    m_hintPanel->setText(text);
}

// The one road between the wizard's pages: `page` and the pages before it open, none
// beyond; Cancel shows past the first page and Print at the results, where the
// results are worked out, once, as the page is reached.
void MainWindow::goToPage(int page)
{
    m_page = page;
    // The page is current before the ones beyond it close: closing the current tab
    // would move the tab control on by itself.
    SSTab1->setTabEnabled(page, true);
    SSTab1->setCurrentIndex(page);
    for (int tab = 1; tab <= kResultsPage; ++tab)
        SSTab1->setTabEnabled(tab, tab <= page);
    cmdCancel->setVisible(page != 0 && page != kResultsPage);
    cmdPrint->setVisible(page == kResultsPage);
    if (page == kResultsPage) {
        calculateResults();
        mnuPrint->setEnabled(true);
        setHint(QString());
        announceLater([this] {
            return SSTab1->currentIndex() == kResultsPage ? m_resultsTab->spokenResults() : QString();
        });
    }
    keepFocusOnScreen();
}

// The user chose an earlier page on the tab strip (only pages reached are open). The
// pages after it close, which a screen reader is told: nothing on the tab it is on says so.
void MainWindow::tabChanged(int tab)
{
    if (tab == m_page)
        return;
    const int last = m_page;
    goToPage(tab);
    if (tab >= last)
        return;
    const QString closed = tab + 1 == last
                               ? tr("%1 is closed until Continue is pressed again").arg(SSTab1->tabText(last))
                               : tr("%1 to %2 are closed until Continue is pressed again")
                                     .arg(SSTab1->tabText(tab + 1), SSTab1->tabText(last));
    announceLater([this, tab, closed] { return m_page == tab ? closed : QString(); });
}

void MainWindow::cancel()
{
    m_structureTab->resetShape();
    goToPage(0);
}

void MainWindow::exitProgram()
{
    close();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Exit and the title-bar close button end the program alike, the secondary windows
    // with it, once unsaved work has been asked about as New and Open ask.
    if (!maybeSave()) {
        event->ignore();
        return;
    }
    event->accept();
    QCoreApplication::quit();
}

void MainWindow::calculateResults()
{
    setCursor(Qt::WaitCursor);
    m_results = CalculateResults(m_structureTab->state(), factorChoices());
    m_sheet = FormatResultSheet(m_results, localDecimalSeparator());
    m_resultsTab->showSheet(m_sheet);
    emit resultsCalculated();
    if (m_calculation) {
        m_calculation->showWorking(working());
        showWhetherCalculationIsCurrent();
    }
    unsetCursor();
}

FrmMap* MainWindow::mapWindow()
{
    if (!m_map) {
        m_map = new FrmMap(this, this);
        pressFocusedButtonOnEnter(m_map);
        describeWithoutMouseWording(m_map);
    }
    return m_map;
}

FrmDetails* MainWindow::detailsDialog()
{
    if (!m_details)
        m_details = new FrmDetails(m_alerts, m_clock, this);
    return m_details;
}

FrmAbout* MainWindow::aboutDialog()
{
    if (!m_about)
        m_about = new FrmAbout(this);
    return m_about;
}

void MainWindow::printReport()
{
    // The print system is asked first, off the window's thread: one that does not
    // answer would hold the print dialog, and the window with it, for minutes.
    const QString unavailable = m_printDialog.lookUpPrinters(this);
    if (!unavailable.isEmpty()) {
        if (m_alerts.offerInstead(this, tr("Print"),
                                  tr("Printing is not available: %1.\n\nThe report can be exported as a PDF file "
                                     "instead.")
                                      .arg(unavailable),
                                  tr("Export PDF...")))
            exportPdf();
        return;
    }
    // A cancelled dialog ends the report quietly: nothing printed, nothing said.
    QPrinter* printer = m_printDialog.choose(this, suggestedPath(QStringLiteral("pdf")));
    if (!printer)
        return;
    const bool toFile = printer->outputFormat() == QPrinter::PdfFormat && !printer->outputFileName().isEmpty();
    const QString where = toFile ? QDir::toNativeSeparators(printer->outputFileName()) : printer->printerName();
    const int copies = std::max(1, printer->copyCount());
    const CalculationWorking calculation = working();
    const QString reason =
        PrintReport(*printer, {m_results, m_sheet, m_project, m_includeCalculation ? &calculation : nullptr},
                    m_clock, m_printSystem.get());
    if (!reason.isEmpty()) {
        m_alerts.warning(this, tr("Print"),
                         tr("The report could not be printed on %1: %2.\n\nIt can still be exported as a PDF "
                            "file with File > Export PDF.")
                             .arg(where, reason));
        return;
    }
    const QString count = copies == 1 ? tr("1 copy") : tr("%1 copies").arg(copies);
    tellDone((toFile ? tr("Printed to %1: %2") : tr("Sent to %1: %2")).arg(where, count));
}

// What a finished command did, on the status bar and to a screen reader, which does
// not read the status bar by itself.
void MainWindow::tellDone(const QString& text)
{
    // Long enough to be read; the pointer's hints come back after it.
    constexpr int kShownMilliseconds = 15000;
    StatusBar1->showMessage(text, kShownMilliseconds);
    announceLater([text] { return text; });
}

CalculationWorking MainWindow::working() const
{
    return workingOf(m_results, localDecimalSeparator());
}

FactorChoices MainWindow::factorChoices() const
{
    FactorChoices choices = kNoFactorChoices;
    for (std::size_t i = 0; i < m_factorTabs.size(); ++i)
        choices[i] = m_factorTabs[i]->choice();
    return choices;
}

void MainWindow::showWhetherCalculationIsCurrent()
{
    if (!m_calculation)
        return;
    m_calculation->setOutOfDate(InputsDiffer(m_results, m_structureTab->state(), factorChoices()));
}

FrmCalculation* MainWindow::calculationWindow()
{
    if (!m_calculation) {
        m_calculation = new FrmCalculation(this);
        m_calculation->placeBeside(*this);
        describeWithoutMouseWording(m_calculation);
    }
    return m_calculation;
}

void MainWindow::showCalculation()
{
    FrmCalculation* window = calculationWindow();
    window->showWorking(working());
    showWhetherCalculationIsCurrent();
    window->show();
    window->raise();
    window->activateWindow();
}

void MainWindow::showProjectDetails()
{
    if (const std::optional<ProjectDetails> edited = detailsDialog()->edit(m_project))
        setProjectDetails(*edited);
}

void MainWindow::setProjectDetails(const ProjectDetails& details)
{
    m_project = details;
    updateModified();
}

void MainWindow::showAbout()
{
    aboutDialog()->exec();
}

void MainWindow::showMap()
{
    // The hourglass covers the first opening's drawing; the map's Ok restores the arrow.
    setCursor(Qt::WaitCursor);
    mapWindow()->showModal();
}

void MainWindow::resetMap()
{
    mapWindow()->resetScroll();
}

}  // namespace vantorel
