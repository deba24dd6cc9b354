#pragma once

// Stand-ins for what window tests cannot drive: the beep and warning box, the clock,
// the print dialog, and modal windows that wait in exec().

#include "report/printdialog.h"
#include "ui/common/alerts.h"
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

    qsizetype beeps() const { return events.count(QStringLiteral("beep")); }
    qsizetype warnings() const { return events.size() - beeps(); }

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
// nullptr as a cancelled dialog does.
class RecordingPrintDialog final : public PrintDialog {
public:
    QPrinter* choose(QWidget*) override
    {
        ++requests;
        return printer;
    }

    int requests = 0;
    QPrinter* printer = nullptr;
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
