#include "ui/common/filteredlineedit.h"

#include "ui/common/alerts.h"

#include <QKeyEvent>
#include <QValidator>

namespace vantorel {

namespace {

// Strips refused characters from text that arrives whole (paste, drop). Qt takes the
// changed text when the validator accepts it, so one rule covers every way in.
class RuleValidator final : public QValidator {
public:
    RuleValidator(FilteredLineEdit::CharRule rule, Alerts& alerts, QObject* parent)
        : QValidator(parent), m_rule(rule), m_alerts(alerts)
    {
    }

    State validate(QString& input, int& pos) const override
    {
        QString kept;
        kept.reserve(input.size());
        int keptBeforeCursor = 0;
        for (qsizetype i = 0; i < input.size(); ++i) {
            if (m_rule(input.at(i).unicode())) {
                kept.append(input.at(i));
                if (i < pos)
                    ++keptBeforeCursor;
            }
        }
        if (kept.size() != input.size()) {
            input = kept;
            pos = keptBeforeCursor;
            m_alerts.beep();
        }
        return Acceptable;
    }

private:
    FilteredLineEdit::CharRule m_rule;
    Alerts& m_alerts;
};

// The characters a key press types: printable ones, and Enter and Escape, which a
// filtered field answers with a beep instead of their usual meaning.
bool reachesFilter(QChar c)
{
    return c.isPrint() || c == u'\r' || c == u'\n' || c == QChar(0x1b);
}

}  // namespace

FilteredLineEdit::FilteredLineEdit(CharRule rule, Alerts& alerts, QWidget* parent)
    : QLineEdit(parent), m_rule(rule), m_alerts(alerts)
{
    setValidator(new RuleValidator(rule, alerts, this));
}

bool FilteredLineEdit::dimensionChar(char16_t c)
{
    return c == 8 || (c >= 46 && c <= 57);
}

bool FilteredLineEdit::phoneChar(char16_t c)
{
    return c == 8 || c == 32 || c == 40 || c == 41 || (c >= 48 && c <= 57);
}

void FilteredLineEdit::keyPressEvent(QKeyEvent* event)
{
    // Editing shortcuts (copy, paste, select all, ...) keep working; what they bring
    // in passes the validator.
    const bool shortcut = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const QString text = event->text();
    if (!shortcut && !text.isEmpty() && reachesFilter(text.front())) {
        for (const QChar c : text) {
            if (!m_rule(c.unicode())) {
                event->accept();
                m_alerts.beep();
                return;
            }
        }
    }
    QLineEdit::keyPressEvent(event);
}

}  // namespace vantorel
