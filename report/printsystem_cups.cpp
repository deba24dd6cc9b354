#include "report/printsystem.h"

#include <cups/cups.h>

#include <QByteArray>
#include <QLibrary>

#include <algorithm>
#include <memory>

namespace vantorel {

namespace {

using namespace Qt::Literals::StringLiterals;

// libcups is loaded at the first question rather than linked: it brings a dozen
// libraries (TLS, Kerberos, Avahi) whose loading and set-up cost every start of the
// program about 15 ms of CPU, for a print system most runs never ask. Its header gives
// the functions' types; each is looked up once by name.
#define VANTOREL_CUPS_FUNCTIONS(F)                                                                         \
    F(cupsDoRequest) F(cupsEncryption) F(cupsFreeJobs) F(cupsGetJobs2) F(cupsLastError)                   \
    F(cupsLastErrorString) F(cupsServer) F(httpAssembleURIf) F(httpClose) F(httpConnect2) F(httpSetTimeout) \
    F(ippAddString) F(ippAddStrings) F(ippDelete) F(ippFindAttribute) F(ippGetBoolean) F(ippGetString)     \
    F(ippNewRequest) F(ippPort)

struct Cups {
#define VANTOREL_CUPS_DECLARE(name) decltype(&::name) name = nullptr;
    VANTOREL_CUPS_FUNCTIONS(VANTOREL_CUPS_DECLARE)
#undef VANTOREL_CUPS_DECLARE
    bool loaded = false;  // every function found; otherwise nothing is asked
};

// Loaded once, by whichever thread asks first; the library stays loaded (Qt's own
// printing uses it too).
const Cups& cups()
{
    static const Cups library = [] {
        Cups found;
        QLibrary file(u"cups"_s, 2);
        if (!file.load())
            return found;
        bool all = true;
#define VANTOREL_CUPS_RESOLVE(name)                                             \
    found.name = reinterpret_cast<decltype(found.name)>(file.resolve(#name)); \
    all = all && found.name != nullptr;
        VANTOREL_CUPS_FUNCTIONS(VANTOREL_CUPS_RESOLVE)
#undef VANTOREL_CUPS_RESOLVE
        found.loaded = all;
        return found;
    }();
    return library;
}

// How long a question to the print system may take before it counts as not answering.
constexpr int kAnswerMilliseconds = 3000;

struct HttpClose {
    void operator()(http_t* http) const { cups().httpClose(http); }
};
struct IppDelete {
    void operator()(ipp_t* ipp) const { cups().ippDelete(ipp); }
};
using Http = std::unique_ptr<http_t, HttpClose>;
using Ipp = std::unique_ptr<ipp_t, IppDelete>;

// A connection of our own to the CUPS server, which gives up on a reply that takes
// longer than `milliseconds` (libcups's shared one would wait for minutes).
Http connect(int milliseconds)
{
    const Cups& c = cups();
    Http http(c.httpConnect2(c.cupsServer(), c.ippPort(), nullptr, AF_UNSPEC, c.cupsEncryption(), 1, milliseconds,
                             nullptr));
    if (http)
        c.httpSetTimeout(http.get(), milliseconds / 1000.0, [](http_t*, void*) { return 0; }, nullptr);
    return http;
}

// Qt names an instance of a queue "queue/instance"; the print system knows the queue.
QByteArray queueOf(const QString& printer)
{
    return printer.section(u'/', 0, 0).toUtf8();
}

// Where libcups cannot be loaded the questions are not asked, and the answers are
// those of a system that cannot tell: Qt's printer is taken at its word.
class CupsPrintSystem final : public PrintSystem {
public:
    QString reachable(int milliseconds) const override
    {
        const Cups& c = cups();
        if (!c.loaded)
            return {};
        const Http http = connect(milliseconds);
        if (!http)
            return u"the print system cannot be reached"_s;
        // Any reply, a "no default printer" among them, means it is there.
        const Ipp reply(c.cupsDoRequest(http.get(), c.ippNewRequest(IPP_OP_CUPS_GET_DEFAULT), "/"));
        return reply ? QString() : u"the print system is not answering"_s;
    }

    QString refusal(const QString& printer) const override
    {
        const Cups& c = cups();
        if (!c.loaded)
            return {};
        // A server that cannot be reached takes no job: Qt's printer would drop the pages.
        const Http http = connect(kAnswerMilliseconds);
        if (!http)
            return u"the print system cannot be reached"_s;
        char uri[HTTP_MAX_URI];
        c.httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", c.ippPort(),
                           "/printers/%s", queueOf(printer).constData());
        ipp_t* request = c.ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
        c.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
        static const char* const wanted[] = {"printer-is-accepting-jobs", "printer-state-message"};
        c.ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr, wanted);
        const Ipp reply(c.cupsDoRequest(http.get(), request, "/"));
        if (!reply)
            return u"the print system is not answering"_s;
        if (c.cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND)
            return u"the print system does not know this printer"_s;
        ipp_attribute_t* accepting = c.ippFindAttribute(reply.get(), "printer-is-accepting-jobs", IPP_TAG_BOOLEAN);
        if (!accepting || c.ippGetBoolean(accepting, 0))
            return {};
        QString why = u"it is not accepting jobs"_s;
        if (ipp_attribute_t* message = c.ippFindAttribute(reply.get(), "printer-state-message", IPP_TAG_TEXT)) {
            const QString said = QString::fromUtf8(c.ippGetString(message, 0, nullptr)).trimmed();
            if (!said.isEmpty())
                why += u" ("_s + said + u')';
        }
        return why;
    }

    int newestJob(const QString& printer) const override
    {
        const Cups& c = cups();
        if (!c.loaded)
            return -1;
        const Http http = connect(kAnswerMilliseconds);
        if (!http)
            return -1;
        cups_job_t* jobs = nullptr;
        const int count = c.cupsGetJobs2(http.get(), &jobs, queueOf(printer).constData(), 1, CUPS_WHICHJOBS_ALL);
        if (count < 0)
            return -1;
        int newest = 0;
        for (int i = 0; i < count; ++i)
            newest = std::max(newest, jobs[i].id);
        c.cupsFreeJobs(count, jobs);
        return newest;
    }

    QString handOverError() const override
    {
        const Cups& c = cups();
        // libcups keeps the last status for each thread: that of the hand-over, which
        // Qt's printer makes on this thread and does not report.
        if (!c.loaded || c.cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE)
            return {};
        return u"the print system did not take the job ("_s + QString::fromUtf8(c.cupsLastErrorString()) + u')';
    }
};

}  // namespace

std::unique_ptr<PrintSystem> systemPrintSystem()
{
    return std::make_unique<CupsPrintSystem>();
}

}  // namespace vantorel
