#pragma once

#include <QString>

#include <memory>

namespace vantorel {

// What the print system can tell that Qt's printer cannot: whether it answers at all,
// whether a queue takes jobs now, and whether a job reached it. Every question waits
// at most a few seconds for the print system; where it cannot tell, the answer says so
// rather than guess. Tests put a recording one in its place.
class PrintSystem {
public:
    virtual ~PrintSystem() = default;

    // The empty text when the print system answered within `milliseconds`, else why
    // not ("the print system is not answering"). Safe to call on any thread.
    virtual QString reachable(int milliseconds) const = 0;
    // Why `printer` would turn a job away now ("it is not accepting jobs"), or the
    // empty text when it would take one or the print system cannot tell.
    virtual QString refusal(const QString& printer) const = 0;
    // The number of the newest job of this user on `printer`: 0 when there is none,
    // -1 when the print system cannot tell.
    virtual int newestJob(const QString& printer) const = 0;
    // Why the print system turned away the job that Qt's printer has just handed it,
    // as it told this thread, or the empty text when it took it or did not say.
    virtual QString handOverError() const = 0;
};

// The system's: CUPS where the program was built with it; elsewhere one that always
// answers that it cannot tell, and Qt's printer is taken at its word.
std::unique_ptr<PrintSystem> systemPrintSystem();

}  // namespace vantorel
