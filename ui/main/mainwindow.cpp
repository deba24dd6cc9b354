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
#include "ui/common/optionaccessible.h"
#include "ui/common/twips.h"
#include "ui/dialogs/frmabout.h"
#include "ui/dialogs/frmdetails.h"
#include "ui/calculation/frmcalculation.h"
#include "ui/main/factortab.h"
#include "ui/main/filedrop.h"
#include "ui/common/framestyle.h"
#include "ui/main/optiongroupfocus.h"
#include "ui/main/pointerhints.h"
#include "ui/main/resultstab.h"
#include "ui/main/structuretab.h"
#include "ui/common/picturebox.h"
#include "ui/main/wizardtabwidget.h"
#include "ui/main/wrappingradiobutton.h"
#include "ui/map/frmmap.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QStatusBar>
#include <QTabBar>

#include <algorithm>

namespace vantorel {

namespace {

constexpr int kResultsTab = kResultsPage;

}  // namespace

MainWindow::MainWindow(Alerts& alerts, const Clock& clock, PrintDialog& printDialog, QWidget* parent)
    : QMainWindow(parent), m_alerts(alerts), m_clock(clock), m_printDialog(printDialog), m_printSystem(systemPrintSystem())
{
    setObjectName(QStringLiteral("frmMain"));
    updateCaption();
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFont(sansSerifFont());
    // Before any control exists, so that assistive tools see every one the same way.
    nameOptionsByTheirOwnCaption();
    tellStateOfCheckableMenuEntries();

    auto* client = new QWidget(this);
    client->setFixedSize(twipsSize(8655, 6870));
    setCentralWidget(client);

    createTabs();
    createButtons();
    createMenus();
    createStatusBar(clock);
    createNotes();
    setFocusOrder();
    watchPointer();
    pressFocusedButtonOnEnter(this);
    m_announcer = new Announcer(centralWidget());
    describeWithoutMouseWording(this);
    describeNotes();

    m_frameStyle = new FrameStyle;
    m_frameStyle->setParent(this);
    for (QGroupBox* frame : findChildren<QGroupBox*>())
        frame->setStyle(m_frameStyle);

    // The window keeps the size it was laid out for; minimizing and restoring still work.
    setFixedSize(sizeHint());
    load();
    watchForChanges();
    connect(this, &MainWindow::inputsChanged, this, &MainWindow::showWhetherCalculationIsCurrent);
    // A file dropped onto the window opens as File > Open opens it, after the question
    // about unsaved changes.
    new FileDrop(this, [this](const QString& path) {
        if (maybeSave(NewWork::Ask))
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

    m_structureTab = new StructureTab(m_assessment, m_alerts);
    SSTab1->addTab(m_structureTab, QStringLiteral("Structure"));
    const auto& tables = factorTables();
    for (int i = 0; i < 5; ++i) {
        m_factorTabs[i] = new FactorTab(tables[std::size_t(i)], i, m_assessment);
        SSTab1->addTab(m_factorTabs[i], qs(tables[std::size_t(i)].pageCaption));
        connect(m_factorTabs[i], &FactorTab::continueClicked, this, [this, i] { continueFromFactor(i); });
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
    connect(m_structureTab, &StructureTab::continueClicked, this, &MainWindow::continueFromStructure);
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

void MainWindow::createNotes()
{
    for (const NoteRule& note : notes())
        m_factorTabs[std::size_t(note.factor)]->addNote(qs(note.name), qs(note.text), note.left, note.top, note.width,
                                                         note.height);
}

// A note shows while the keyboard focus is on an option that shows it; a screen reader
// hears it as part of that option's description.
void MainWindow::describeNotes()
{
    for (auto rule = m_pointerRules.cbegin(); rule != m_pointerRules.cend(); ++rule) {
        auto* option = qobject_cast<QRadioButton*>(rule.key());
        if (!option || !rule->note || rule->noteEffect != NoteEffect::Show)
            continue;
        const QString described = option->accessibleDescription();
        option->setAccessibleDescription(described.isEmpty() ? rule->note->text()
                                                             : described + QStringLiteral(". ") + rule->note->text());
    }
}

void MainWindow::setFocusOrder()
{
    const StructureTab& page = *m_structureTab;
    QList<QWidget*> order = {page.List2, page.List1, page.Option2, page.Option1, page.cmdMap,
                             page.cboShape, page.txtDim1, page.txtDim2, page.txtDim3, page.txtDim4,
                             page.cmdContinue1, cmdExit};
    for (int i = 0; i < 5; ++i) {
        // Factor D's Continue comes after the tab strip, as it always has.
        for (WrappingRadioButton* option : m_factorTabs[i]->options)
            order << option;
        if (i != 3)
            order << m_factorTabs[i]->continueButton;
    }
    order << cmdCancel << SSTab1 << m_factorTabs[3]->continueButton << cmdPrint;
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    m_focusOrder = order;

    keepOneTabStop({page.Option2, page.Option1});
    for (FactorTab* tab : m_factorTabs)
        keepOneTabStop(QList<QRadioButton*>(tab->options.begin(), tab->options.end()));
}

void MainWindow::watchPointer()
{
    const HintedControls controls{
        .background = *centralWidget(),
        .SSTab1 = *SSTab1,
        .Image2 = *Image2,
        .cmdCancel = *cmdCancel,
        .cmdExit = *cmdExit,
        .structure = *m_structureTab,
        .factors = m_factorTabs,
        .results = *m_resultsTab,
    };
    for (const auto& [control, rule] : pointerRules(controls)) {
        QList<QWidget*> watched = {control};
        if (auto* list = qobject_cast<QListWidget*>(control))
            watched << list->viewport();
        if (control == SSTab1) {
            watched << SSTab1->tabBar();
            for (int i = 0; i < SSTab1->count(); ++i)
                watched << SSTab1->widget(i);
        }
        for (QWidget* widget : watched) {
            m_pointerRules.insert(widget, rule);
            widget->installEventFilter(this);
            widget->setMouseTracking(true);
            // The control's own rule decides; its movement must not reach the frame behind.
            widget->setAttribute(Qt::WA_NoMousePropagation);
        }
    }
    // Tooltips are declined while their control is disabled.
    for (QWidget* widget : findChildren<QWidget*>()) {
        if (!widget->toolTip().isEmpty())
            widget->installEventFilter(this);
    }
}

void MainWindow::load()
{
    SSTab1->setCurrentIndex(0);
    for (int tab = 1; tab <= kResultsTab; ++tab)
        SSTab1->setTabEnabled(tab, false);
    m_structureTab->selectFirstShape();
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
    if (event->type() == QEvent::WindowActivate)
        keepFocusOnScreen();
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
    case QEvent::MouseMove:
    case QEvent::Enter:
        if (m_pointerRules.contains(watched))
            pointerMoved(static_cast<QWidget*>(watched), event);
        break;
    case QEvent::FocusIn:
        // An option that shows or hides a note under the pointer does the same while it
        // has the keyboard focus, once the keyboard has been moving the focus (as the
        // focus ring shows); a mouse user's notes follow the pointer alone.
        if (const auto rule = m_pointerRules.constFind(watched);
            rule != m_pointerRules.cend() && testAttribute(Qt::WA_KeyboardFocusChange))
            applyNoteEffect(*rule);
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

void MainWindow::pointerMoved(QWidget* control, QEvent* event)
{
    // A disabled control takes no pointer movement: the nearest enabled container with
    // a rule (the frame under it) has it, as if over its own background.
    if (!control->isEnabled()) {
        QWidget* under = control->parentWidget();
        while (under && !(under->isEnabled() && m_pointerRules.contains(under)))
            under = under->parentWidget();
        if (under)
            applyPointerRule(under, m_pointerRules.value(under));
        return;
    }
    // A container reacts only to its own background: movement over a child without a
    // rule of its own (a label, an option) leaves everything as it was.
    const QPoint pos = static_cast<QSinglePointEvent*>(event)->position().toPoint();
    if (!control->childAt(pos))
        applyPointerRule(control, m_pointerRules.value(control));
}

void MainWindow::applyPointerRule(QWidget* control, const PointerRule& rule)
{
    switch (rule.hint) {
    case HintSource::None:
        break;
    case HintSource::Fixed:
        setHint(qs(rule.text));
        break;
    case HintSource::Empty:
        setHint(QString());
        break;
    case HintSource::DimensionField:
        setHint(QString::fromStdString(m_assessment.statusHint(rule.field)));
        break;
    case HintSource::FlashList: {
        const QString text = qs(m_structureTab->Option1->isChecked() ? kUkListHint : kWorldListHint);
        setHint(text);
        if (auto* list = qobject_cast<QListWidget*>(control) ? control : control->parentWidget())
            list->setToolTip(text);
        break;
    }
    }
    applyNoteEffect(rule);
}

void MainWindow::applyNoteEffect(const PointerRule& rule)
{
    if (rule.note && rule.noteEffect != NoteEffect::None)
        rule.note->setVisible(rule.noteEffect == NoteEffect::Show);
}

void MainWindow::hideNotes()
{
    for (FactorTab* tab : m_factorTabs) {
        if (tab->note)
            tab->note->hide();
    }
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

void MainWindow::tabChanged(int tab)
{
    if (tab < kResultsTab) {
        for (int later = tab + 1; later <= kResultsTab; ++later)
            SSTab1->setTabEnabled(later, false);
        cmdCancel->setVisible(tab != 0);
        cmdPrint->hide();
    }
    if (SSTab1->currentIndex() == kResultsTab) {
        calculateResults();
        announceLater([this] {
            return SSTab1->currentIndex() == kResultsTab ? m_resultsTab->spokenResults() : QString();
        });
    }
    keepFocusOnScreen();
}

void MainWindow::continueFromStructure()
{
    const Validation result = ValidateStructure(m_assessment, m_structureTab->state());
    if (!result.ok) {
        // The refused field is emptied before the warning opens, while the focus is
        // still on Continue: a screen reader that heard the field change first would
        // take the focus's return to it as nothing new and say nothing. The user still
        // meets the beep, the message, the emptied field and the focus in that order.
        m_alerts.beep();
        if (result.emptyField >= 1 && result.emptyField <= 4)
            m_structureTab->dimensionFields()[std::size_t(result.emptyField - 1)]->clear();
        m_alerts.warning(this, QString::fromStdString(result.title), QString::fromStdString(result.message));
        m_structureTab->focusTarget(result.focus)->setFocus(Qt::OtherFocusReason);
        return;
    }
    SSTab1->setTabEnabled(1, true);
    SSTab1->setCurrentIndex(1);
    cmdCancel->show();
}

void MainWindow::continueFromFactor(int factor)
{
    FactorTab& page = *m_factorTabs[std::size_t(factor)];
    if (!page.hasChoice()) {
        m_alerts.beep();
        m_alerts.warning(this, qs(page.table().pageCaption), qs(kChooseAnOption));
        page.continueButton->setFocus();
        return;
    }
    const int next = factor + 2;
    SSTab1->setTabEnabled(next, true);
    SSTab1->setCurrentIndex(next);
    if (next == kResultsTab) {
        calculateResults();
        mnuPrint->setEnabled(true);
        cmdPrint->show();
        cmdCancel->hide();
        setHint(QString());
        keepFocusOnScreen();
    }
}

void MainWindow::cancel()
{
    for (int tab = 1; tab <= kResultsTab; ++tab)
        SSTab1->setTabEnabled(tab, false);
    m_structureTab->clearDimensions();
    cmdCancel->hide();
    m_structureTab->selectFirstShape();
    SSTab1->setCurrentIndex(0);
}

void MainWindow::exitProgram()
{
    close();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Exit and the title-bar close button end the program alike, the secondary windows
    // with it; a question comes only for unsaved changes to an attached file.
    if (!maybeSave(NewWork::LetGo)) {
        event->ignore();
        return;
    }
    event->accept();
    QCoreApplication::quit();
}

void MainWindow::calculateResults()
{
    setCursor(Qt::WaitCursor);
    m_calculatedPage = m_structureTab->state();
    CalculateResults(m_assessment, m_sheet, m_calculatedPage, localDecimalSeparator());
    m_calculated = m_assessment;
    m_resultsTab->showSheet(m_sheet);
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
        PrintReport(*printer, {m_calculated, m_sheet, m_project, m_includeCalculation ? &calculation : nullptr},
                    m_clock, m_printSystem.get());
    if (!reason.isEmpty()) {
        m_alerts.warning(this, tr("Print"),
                         tr("The report could not be printed on %1: %2.\n\nIt can still be exported as a PDF "
                            "file with File > Export PDF.")
                             .arg(where, reason));
        return;
    }
    const QString count = copies == 1 ? tr("1 copy") : tr("%1 copies").arg(copies);
    const QString sent = (toFile ? tr("Printed to %1: %2") : tr("Sent to %1: %2")).arg(where, count);
    // Long enough to be read; the pointer's hints come back after it.
    constexpr int kShownMilliseconds = 15000;
    StatusBar1->showMessage(sent, kShownMilliseconds);
    announceLater([sent] { return sent; });
}

CalculationWorking MainWindow::working() const
{
    return workingOf(m_calculated, m_calculatedPage, localDecimalSeparator());
}

void MainWindow::showWhetherCalculationIsCurrent()
{
    if (!m_calculation)
        return;
    // The factors as the pages show them: an option's signal may come before its page
    // has stored the factor.
    Assessment now = m_assessment;
    for (std::size_t i = 0; i < m_factorTabs.size(); ++i) {
        const int choice = m_factorTabs[i]->choice();
        now.factor(int(i)) = choice < 0 ? 0 : m_factorTabs[i]->table().options[std::size_t(choice)].value;
    }
    m_calculation->setOutOfDate(InputsDiffer(m_calculated, m_calculatedPage, now, m_structureTab->state()));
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
