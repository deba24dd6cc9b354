#pragma once

// Stand-ins for what window tests cannot drive: the beep, the warning box and the
// question about unsaved changes, the clock, the print dialog, the file choosers, and
// modal windows that wait in exec().

#include "ui/common/printdialog.h"
#include "report/printsystem.h"
#include "ui/common/alerts.h"
#include "ui/common/filedialogs.h"
#include "files/clock.h"

#include <QApplication>
#include <QDate>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <functional>

namespace vantorel::test {

// Records the beep and the warning box as "beep" and "warning:<title>:<message>",
// and what the window looked like when the box came up, so that the order beep,
// message, emptied field, focus can be checked.
class RecordingAlerts final : public Alerts {
public:
    void beep() override { events << QStringLiteral("beep"); }
    void warning(QWidget* parent, const QString& title, const QString& message) override
    {
        events << QStringLiteral("warning:%1:%2").arg(title, message);
        filledFieldsAtWarning.clear();
        if (parent) {
            static const QRegularExpression dimensionField(QStringLiteral("^txtDim\\d$"));
            for (QLineEdit* field : parent->findChildren<QLineEdit*>(dimensionField)) {
                if (!field->text().isEmpty())
                    filledFieldsAtWarning << field->objectName();
            }
        }
        QWidget* focus = QApplication::focusWidget();
        focusAtWarning = focus ? focus->objectName() : QString();
    }

    // Recorded as "question:<title>:<question>"; answered with `answer`.
    SaveAnswer askToSave(QWidget*, const QString& title, const QString& question) override
    {
        events << QStringLiteral("question:%1:%2").arg(title, question);
        return answer;
    }
    // Recorded as "overwrite:<title>:<question>"; answered with `overwrite`.
    bool askToOverwrite(QWidget*, const QString& title, const QString& question) override
    {
        events << QStringLiteral("overwrite:%1:%2").arg(title, question);
        return overwrite;
    }
    // Recorded as "offer:<title>:<message>:<instead>"; answered with `takeOffer`.
    bool offerInstead(QWidget*, const QString& title, const QString& message, const QString& instead) override
    {
        events << QStringLiteral("offer:%1:%2:%3").arg(title, message, instead);
        return takeOffer;
    }

    qsizetype beeps() const { return events.count(QStringLiteral("beep")); }
    qsizetype warnings() const { return events.filter(QRegularExpression(QStringLiteral("^warning:"))).size(); }
    qsizetype questions() const { return events.filter(QRegularExpression(QStringLiteral("^question:"))).size(); }

    SaveAnswer answer = SaveAnswer::Cancel;
    bool overwrite = false;
    bool takeOffer = false;
    QStringList events;
    QStringList filledFieldsAtWarning;
    QString focusAtWarning;
};

class FixedClock final : public Clock {
public:
    explicit FixedClock(QDate date = QDate(2026, 3, 14)) : m_date(date) {}
    QDate today() const override { return m_date; }

private:
    QDate m_date;
};

// Records each request for the print dialog and hands back the chosen printer, or
// nullptr as a cancelled dialog does; the look-up of printers answers `unavailable`.
class RecordingPrintDialog final : public PrintDialog {
public:
    QString lookUpPrinters(QWidget*) override
    {
        ++lookUps;
        return unavailable;
    }
    QPrinter* choose(QWidget*, const QString& fileName) override
    {
        ++requests;
        fileNames << fileName;
        return printer;
    }

    int lookUps = 0;
    int requests = 0;
    QString unavailable;
    QStringList fileNames;  // proposed for printing to a file, at each request
    QPrinter* printer = nullptr;
};

// A print system that answers as told, and records which queues it was asked about.
class RecordingPrintSystem final : public PrintSystem {
public:
    QString reachable(int) const override { return unreachable; }
    QString refusal(const QString& printer) const override
    {
        asked << printer;
        return refuses;
    }
    int newestJob(const QString&) const override { return -1; }
    QString handOverError() const override { return {}; }

    QString unreachable;
    QString refuses;
    mutable QStringList asked;
};

// Answers the file choosers with the names queued in `answers`, first in first out; an
// empty queue answers as a cancelled dialog. Each request is recorded as
// "open:<caption>" or "save:<caption>:<suggestion>:<defaultSuffix>".
class RecordingFileDialogs final : public FileDialogs {
public:
    QString openFileName(QWidget*, const QString& caption, const QString&, const QString&) override
    {
        requests << QStringLiteral("open:%1").arg(caption);
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }
    QString saveFileName(QWidget*, const QString& caption, const QString& suggestion, const QString& filter,
                         const QString& defaultSuffix, QString* chosenFilter) override
    {
        requests << QStringLiteral("save:%1:%2:%3").arg(caption, suggestion, defaultSuffix);
        filters << filter;
        startFilters << (chosenFilter ? *chosenFilter : QString());
        if (chosenFilter && !filterAnswer.isEmpty())
            *chosenFilter = filterAnswer;
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }

    QStringList answers;
    QStringList requests;
    QStringList filters;       // the filters offered at each save request
    QStringList startFilters;  // the filter each save dialog started on
    QString filterAnswer;      // the filter "chosen", when set
};

// Runs `step` once the next modal window is up, while exec() waits for it. A step
// that leaves the window open fails, and the window is hidden so the test goes on.
inline void whenModalShows(std::function<void()> step)
{
    QTimer::singleShot(0, [step = std::move(step)] {
        QTRY_VERIFY(QApplication::activeModalWidget() != nullptr);
        QWidget* modal = QApplication::activeModalWidget();
        step();
        if (modal->isVisible()) {
            modal->hide();
            QFAIL(qPrintable(QStringLiteral("%1 stayed open").arg(modal->objectName())));
        }
    });
}

}  // namespace vantorel::test
