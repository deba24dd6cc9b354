#include "ui/common/printdialog.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPrintDialog>
#include <QScopeGuard>
#include <QTimer>

#include <mutex>
#include <thread>

namespace vantorel {

namespace {

// With a CUPS print system Qt offers a page range even when the range option is off,
// to be applied by the print server. Every copy of the report is one page, and a
// range would be ignored for a file anyway: the range group stays hidden whenever
// the dialog would show it.
class PageRangeHider final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ShowToParent)
            static_cast<QWidget*>(watched)->hide();
        return false;
    }
};

}  // namespace

void withoutPageRange(QPrintDialog& dialog)
{
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    if (auto* range = dialog.findChild<QWidget*>(QStringLiteral("gbPrintRange"))) {
        range->hide();
        range->installEventFilter(new PageRangeHider(&dialog));
    }
}

SystemPrintDialog::SystemPrintDialog(Reachable reachable)
    : m_reachable(std::move(reachable))
{
}

QString SystemPrintDialog::lookUpPrinters(QWidget* parent)
{
    if (!m_reachable)
        return {};
    // The question runs on a thread of its own, which keeps to its own time limit and
    // may end after the answer is no longer awaited: it owns its share of the answer.
    constexpr int kQuestionMilliseconds = 3000;
    constexpr int kWaitMilliseconds = 4000;
    struct Answer {
        std::mutex mutex;
        bool given = false;
        QString reason;
    };
    const auto answer = std::make_shared<Answer>();
    std::thread([answer, reachable = m_reachable] {
        const QString reason = reachable(kQuestionMilliseconds);
        const std::lock_guard lock(answer->mutex);
        answer->reason = reason;
        answer->given = true;
    }).detach();

    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restoreCursor = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
    // The window paints and the system sees it alive; input waits, so that nothing
    // starts another report meanwhile.
    QEventLoop loop;
    QElapsedTimer waited;
    waited.start();
    QTimer poll;
    poll.setInterval(25);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        const std::lock_guard lock(answer->mutex);
        if (answer->given || waited.elapsed() >= kWaitMilliseconds)
            loop.quit();
    });
    poll.start();
    if (parent)
        parent->update();
    loop.exec(QEventLoop::ExcludeUserInputEvents);

    const std::lock_guard lock(answer->mutex);
    if (!answer->given)
        return QStringLiteral("the print system is not answering");
    return answer->reason;
}

QPrinter* SystemPrintDialog::choose(QWidget* parent, const QString& fileName)
{
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // Printing to a file proposes this name every time: as the file the last report
    // went to, or as the document's name, from which the dialog makes one.
    if (m_printer->outputFormat() == QPrinter::PdfFormat && !m_printer->outputFileName().isEmpty())
        m_printer->setOutputFileName(fileName);
    m_printer->setDocName(QFileInfo(fileName).fileName());
    QPrintDialog dialog(m_printer.get(), parent);
    dialog.setOption(QAbstractPrintDialog::PrintToFile);
    withoutPageRange(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return nullptr;
    return m_printer.get();
}

}  // namespace vantorel
