// The main window's commands on assessment files: New, Open, Save, Save As, the recent
// files, Export PDF, the caption and the questions about unsaved changes and about a
// file that another program changed.
#include "ui/main/mainwindow.h"

#include "files/assessmentfile.h"
#include "files/coretext.h"
#include "files/filelookup.h"
#include "files/nativename.h"
#include "files/programinfo.h"
#include "files/savefile.h"
#include "io/ordinaryfile.h"
#include "ui/common/alerts.h"
#include "ui/common/filedialogs.h"
#include "report/calculationpage.h"
#include "report/printreport.h"
#include "ui/dialogs/frmdetails.h"
#include "ui/main/factortab.h"
#include "ui/main/resultstab.h"
#include "ui/main/structuretab.h"
#include "ui/main/wizardtabwidget.h"
#include "ui/map/frmmap.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QGuiApplication>
#include <QMenu>
#include <QRegularExpression>
#include <QStandardPaths>

namespace vantorel {

namespace {

using namespace Qt::Literals::StringLiterals;

// The window's caption while no file is attached, and the title of its questions.
const QString kCaption = programCaption();
const QString kSuffix = u"vantorel"_s;

QString assessmentFilter()
{
    return MainWindow::tr("Vantorel assessments (*.vantorel);;All files (*)");
}

FileStamp stampOf(const QString& path)
{
    return fileStamp(nativeName(path).toStdString());
}

// A file's name as messages and the caption show it.
QString shownFileName(const QString& path)
{
    return shownName(QFileInfo(path).fileName());
}

// A file name for a menu entry: an ampersand shows as itself, not as an accelerator.
QString menuText(const QString& text)
{
    return QString(text).replace(u'&', u"&&"_s);
}

}  // namespace

void MainWindow::createFileActions()
{
    m_systemFileDialogs = std::make_unique<SystemFileDialogs>();
    m_fileDialogs = m_systemFileDialogs.get();

    const auto addAction = [this](const QString& text, const char* name, const QKeySequence& shortcut,
                                  auto slot) {
        QAction* action = mnuFile->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(shortcut);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    mnuNew = addAction(tr("&New"), "mnuNew", QKeySequence(Qt::CTRL | Qt::Key_N), [this] { newAssessment(); });
    mnuOpen = addAction(tr("&Open..."), "mnuOpen", QKeySequence(Qt::CTRL | Qt::Key_O), [this] { openAssessment(); });
    mnuSave = addAction(tr("&Save"), "mnuSave", QKeySequence(Qt::CTRL | Qt::Key_S), [this] { save(); });
    mnuSaveAs = addAction(tr("Save &As..."), "mnuSaveAs", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
                          [this] { saveAs(); });
    mnuFile->addSeparator()->setObjectName(u"spaceSave"_s);
    mnuExportPdf = addAction(tr("Export PDF..."), "mnuExportPdf", QKeySequence(Qt::CTRL | Qt::Key_E),
                             [this] { exportPdf(); });
}

void MainWindow::createRecentFileActions()
{
    for (int i = 0; i < RecentFiles::kMaxCount; ++i) {
        mnuRecent[std::size_t(i)] = mnuFile->addAction(QString(), this, [this, i] { openRecent(i); });
        mnuRecent[std::size_t(i)]->setObjectName(u"mnuRecent%1"_s.arg(i + 1));
    }
    spaceRecent = mnuFile->addSeparator();
    spaceRecent->setObjectName(u"spaceRecent"_s);
    // Read now: the File menu's entries are the list, also to assistive tools.
    updateRecentMenu();
}

void MainWindow::setFileDialogs(FileDialogs& dialogs)
{
    m_fileDialogs = &dialogs;
}

// Every input that the file keeps marks the attached file changed or, when it is put
// back, unchanged again.
void MainWindow::watchForChanges()
{
    connect(m_structureTab, &StructureTab::changed, this, &MainWindow::inputsChanged);
    for (FactorTab* tab : m_factorTabs)
        connect(tab, &FactorTab::changed, this, &MainWindow::inputsChanged);
    connect(this, &MainWindow::inputsChanged, this, &MainWindow::updateModified);
}

AssessmentInputs MainWindow::inputs() const
{
    AssessmentInputs inputs;
    inputs.structure = m_structureTab->state();
    inputs.factors = factorChoices();
    inputs.project = m_project;
    inputs.includeCalculation = m_includeCalculation;
    return inputs;
}

void MainWindow::setIncludeCalculation(bool include)
{
    if (include == m_includeCalculation)
        return;
    m_includeCalculation = include;
    emit includeCalculationChanged(include);
    updateModified();
}

void MainWindow::updateModified()
{
    setWindowModified(!m_filePath.isEmpty() && inputs() != m_savedInputs);
}

void MainWindow::updateCaption()
{
    if (m_filePath.isEmpty()) {
        setWindowTitle(kCaption);
        setWindowModified(false);
        return;
    }
    // "[*]" is where Qt shows the modified marker; one in the file name is doubled to show as itself.
    const QString name = shownFileName(m_filePath).replace(u"[*]"_s, u"[*][*]"_s);
    setWindowTitle(kCaption + u" - "_s + name + u"[*]"_s);
    updateModified();
}

void MainWindow::updateRecentMenu()
{
    const QStringList paths = m_recentFiles.paths();
    QStringList names;
    for (const QString& path : paths)
        names << shownFileName(path);
    for (int i = 0; i < RecentFiles::kMaxCount; ++i) {
        QAction* action = mnuRecent[std::size_t(i)];
        action->setVisible(i < paths.size());
        if (i >= paths.size())
            continue;
        const QString& path = paths[i];
        QString text = names[i];
        // Two files of one name tell themselves apart by their folders.
        if (names.count(names[i]) > 1)
            text += u" ("_s + shownName(QDir::toNativeSeparators(QFileInfo(path).absolutePath())) + u')';
        action->setText(u"&%1 %2"_s.arg(i + 1).arg(menuText(text)));
        action->setData(path);
        action->setToolTip(shownName(QDir::toNativeSeparators(path)));
    }
    spaceRecent->setVisible(!paths.isEmpty());
}

bool MainWindow::maybeSave()
{
    updateModified();
    if (inputs() == m_savedInputs)
        return true;
    const QString name = m_filePath.isEmpty() ? tr("the new assessment") : shownFileName(m_filePath);
    switch (m_alerts.askToSave(this, kCaption, tr("Save changes to %1?").arg(name))) {
    case SaveAnswer::Save: return save();
    case SaveAnswer::Discard: return true;
    case SaveAnswer::Cancel: break;
    }
    return false;
}

void MainWindow::newAssessment()
{
    if (!maybeSave())
        return;
    resetToStart();
}

// The program as it starts: the wizard on its first page with nothing chosen, empty
// project details with the logo ticked, no file.
void MainWindow::resetToStart()
{
    m_filePath.clear();
    m_savedInputs = AssessmentInputs();
    m_savedStamp = FileStamp();

    goToPage(0);
    mnuPrint->setEnabled(false);

    m_results = Results();
    m_sheet = ResultSheet();
    m_structureTab->setState(StructurePage());
    for (FactorTab* tab : m_factorTabs)
        tab->setChoice(-1);
    hideNotes();
    m_resultsTab->showSheet(m_sheet);
    setHint(QString());

    m_project = ProjectDetails();
    // The dialog too starts afresh at its next opening, as at the program's start:
    // today's date, and the focus in the first field.
    delete m_details;
    m_details = nullptr;
    if (m_map)
        m_map->resetScroll();
    setIncludeCalculation(false);
    updateCaption();
}

void MainWindow::openAssessment()
{
    if (!maybeSave())
        return;
    const QString start = m_filePath.isEmpty()
                              ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                              : QFileInfo(m_filePath).absolutePath();
    const QString path = m_fileDialogs->openFileName(this, tr("Open"), start, assessmentFilter());
    if (!path.isEmpty())
        openFile(path);
}

void MainWindow::openRecent(int index)
{
    const QString path = mnuRecent[std::size_t(index)]->data().toString();
    const FileStamp stamp = stampOf(path);
    if (isGone(stamp)) {
        m_recentFiles.remove(path);
        updateRecentMenu();
        m_alerts.warning(this, tr("Open"),
                         tr("%1 is no longer there (%2), so it has been taken off the recent files.")
                             .arg(shownFileName(path), shownName(QDir::toNativeSeparators(path))));
        return;
    }
    // Something is there but cannot be opened (a folder on the way cannot be searched,
    // a named pipe stands at the name): say what, before any question about unsaved
    // work, and keep it on the list, since it may come back.
    if (const QString problem = whyNotReadable(path); !problem.isEmpty()) {
        m_alerts.warning(this, tr("Open"), tr("%1 cannot be opened: %2").arg(shownFileName(path), problem));
        return;
    }
    if (maybeSave())
        openFile(path);
}

bool MainWindow::openFile(const QString& path)
{
    // Taken before reading, so that a change made while the file is read shows too.
    const FileStamp stamp = stampOf(path);
    const AssessmentRead read = readAssessmentFile(path);
    if (!read.ok()) {
        m_alerts.warning(this, tr("Open"), read.problem);
        return false;
    }
    resetToStart();
    setInputs(read.data);
    m_filePath = absoluteName(path);
    m_savedStamp = stamp;
    m_savedInputs = inputs();
    updateCaption();
    m_recentFiles.add(m_filePath);
    updateRecentMenu();
    walkToFurthestPage();
    updateModified();
    return true;
}

// The inputs as the user would have entered them, on the first page.
void MainWindow::setInputs(const AssessmentInputs& inputs)
{
    m_structureTab->setState(inputs.structure);
    for (std::size_t i = 0; i < 5; ++i)
        m_factorTabs[i]->setChoice(inputs.factors[i]);
    m_project = inputs.project;
    setIncludeCalculation(inputs.includeCalculation);
}

// Continue page after page as far as the inputs go (WalkWizard): to the results when
// they are complete. Dimensions are checked as typed ones are, so a file whose
// dimensions Continue refuses stays on the first page with that refusal; an unfinished
// first page stays quietly.
void MainWindow::walkToFurthestPage()
{
    const WizardProgress progress = WalkWizard(m_structureTab->state(), factorChoices());
    if (!progress.structureFilled)
        return;
    // Continue shows the structure page's refusal, if any, as a click would.
    m_structureTab->pressContinue();
    // The factor pages before the furthest all have their option chosen, so their
    // Continue passes: the wizard goes where those presses would take it at once. Opened
    // one by one, each page told assistive tools of every control it showed and hid, and
    // a screen reader dropped what was said after that flood (the results).
    if (m_page == 1 && progress.page > 1)
        goToPage(progress.page);
}

bool MainWindow::save()
{
    if (m_filePath.isEmpty())
        return saveAs();
    if (!mayOverwriteAttachedFile())
        return false;
    return saveTo(m_filePath);
}

bool MainWindow::saveAs()
{
    const QString path = m_fileDialogs->saveFileName(this, tr("Save As"), suggestedPath(kSuffix),
                                                     assessmentFilter(), kSuffix);
    if (path.isEmpty())
        return false;
    return saveTo(withSuffix(path, kSuffix));
}

// The attached file is as this window last saw it, or the user agrees to write over
// what another program did to it.
bool MainWindow::mayOverwriteAttachedFile()
{
    const FileStamp now = stampOf(m_filePath);
    if (now == m_savedStamp)
        return true;
    const QString name = shownFileName(m_filePath);
    // A file out of reach (a folder on the way lost its search permission) was not
    // removed: say what stands in the way, and save nothing.
    if (!now.exists && !isGone(now)) {
        m_alerts.warning(this, tr("Save"), tr("%1 could not be saved: %2").arg(name, whyNotThere(m_filePath, now)));
        return false;
    }
    // Its folder was removed too: there is nowhere to save it again.
    const QString folder = QFileInfo(m_filePath).absolutePath();
    if (!now.exists && !QFileInfo(folder).isDir()) {
        m_alerts.warning(this, tr("Save"),
                         tr("%1 could not be saved: the folder %2 no longer exists")
                             .arg(name, shownName(QDir::toNativeSeparators(folder))));
        return false;
    }
    // Something that is no file now stands at its name (a named pipe, a folder): it
    // would be refused whatever the answer, so nothing is asked.
    if (now.exists && now.folder) {
        m_alerts.warning(this, tr("Save"), tr("%1 could not be saved: this is a folder, not a file").arg(name));
        return false;
    }
    if (const std::string wrongKind = wrongKindReason(fileKindAt(ioPath(m_filePath)));
        now.exists && !wrongKind.empty()) {
        m_alerts.warning(this, tr("Save"), tr("%1 could not be saved: %2").arg(name, ioText(wrongKind)));
        return false;
    }
    const QString question =
        now.exists ? tr("%1 was changed by another program since it was opened. Overwrite it?").arg(name)
                   : tr("%1 was removed by another program since it was opened. Save it again?").arg(name);
    return m_alerts.askToOverwrite(this, kCaption, question);
}

bool MainWindow::saveTo(const QString& path)
{
    const AssessmentInputs data = inputs();
    FileStamp written;
    const QString reason = writeAssessmentFile(path, data, &written);
    if (!reason.isEmpty()) {
        m_alerts.warning(this, tr("Save"),
                         tr("%1 could not be saved: %2").arg(shownFileName(path), reason));
        return false;
    }
    m_filePath = absoluteName(path);
    m_savedInputs = data;
    m_savedStamp = written;
    m_recentFiles.add(m_filePath);
    updateRecentMenu();
    updateCaption();
    return true;
}

// The attached file's name with another suffix, else one made from the project name,
// in the attached file's folder or the user's documents.
QString MainWindow::suggestedPath(const QString& suffix) const
{
    if (!m_filePath.isEmpty()) {
        const QFileInfo file(m_filePath);
        return file.absoluteDir().filePath(file.completeBaseName() + u'.' + suffix);
    }
    QString name = qs(m_project.projectName).trimmed();
    static const QRegularExpression unsafe(u"[\\\\/:*?\"<>|\\x00-\\x1f]"_s);
    name.replace(unsafe, u"-"_s);
    if (name.isEmpty() || name.startsWith(u'.'))
        name = suffix == kSuffix ? u"assessment"_s : u"report"_s;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
        .filePath(name + u'.' + suffix);
}

void MainWindow::exportPdf()
{
    if (!mnuExportPdf->isEnabled())
        return;
    // The paper is chosen with the file's type; the locale's paper comes first.
    const QString a4 = tr("PDF on A4 paper (*.pdf)");
    const QString letter = tr("PDF on US Letter paper (*.pdf)");
    const QPageSize::PageSizeId local = localPaper(QLocale());
    QString chosen = local == QPageSize::Letter ? letter : a4;
    const QString filters = (local == QPageSize::Letter ? letter + u";;"_s + a4 : a4 + u";;"_s + letter)
                            + u";;"_s + tr("All files (*)");
    QString path =
        m_fileDialogs->saveFileName(this, tr("Export PDF"), suggestedPath(u"pdf"_s), filters, u"pdf"_s, &chosen);
    if (path.isEmpty())
        return;
    path = withSuffix(path, u"pdf"_s);
    const QPageSize::PageSizeId paper = chosen == letter ? QPageSize::Letter : chosen == a4 ? QPageSize::A4 : local;
    const CalculationWorking calculation = working();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const QString reason =
        writeReportPdf(path, {m_results, m_sheet, m_project, m_includeCalculation ? &calculation : nullptr}, m_clock,
                       paper);
    QGuiApplication::restoreOverrideCursor();
    if (!reason.isEmpty()) {
        m_alerts.warning(this, tr("Export PDF"),
                         tr("%1 could not be written: %2").arg(shownFileName(path), reason));
        return;
    }
    tellDone(tr("Exported to %1").arg(shownName(QDir::toNativeSeparators(path))));
}

}  // namespace vantorel
