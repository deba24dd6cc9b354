#include "report/printsystem.h"

#include <cups/cups.h>

#include <QByteArray>

#include <algorithm>
#include <memory>

namespace vantorel {

namespace {

using namespace Qt::Literals::StringLiterals;

// How long a question to the print system may take before it counts as not answering.
constexpr int kAnswerMilliseconds = 3000;

struct HttpClose {
    void operator()(http_t* http) const { httpClose(http); }
};
struct IppDelete {
    void operator()(ipp_t* ipp) const { ippDelete(ipp); }
};
using Http = std::unique_ptr<http_t, HttpClose>;
using Ipp = std::unique_ptr<ipp_t, IppDelete>;

// A connection of our own to the CUPS server, which gives up on a reply that takes
// longer than `milliseconds` (libcups's shared one would wait for minutes).
Http connect(int milliseconds)
{
    Http http(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, milliseconds,
                           nullptr));
    if (http)
        httpSetTimeout(http.get(), milliseconds / 1000.0, [](http_t*, void*) { return 0; }, nullptr);
    return http;
}

// Qt names an instance of a queue "queue/instance"; the print system knows the queue.
QByteArray queueOf(const QString& printer)
{
    return printer.section(u'/', 0, 0).toUtf8();
}

class CupsPrintSystem final : public PrintSystem {
public:
    QString reachable(int milliseconds) const override
    {
        const Http http = connect(milliseconds);
        if (!http)
            return u"the print system cannot be reached"_s;
        // Any reply, a "no default printer" among them, means it is there.
        const Ipp reply(cupsDoRequest(http.get(), ippNewRequest(IPP_OP_CUPS_GET_DEFAULT), "/"));
        return reply ? QString() : u"the print system is not answering"_s;
    }

    QString refusal(const QString& printer) const override
    {
        // A server that cannot be reached takes no job: Qt's printer would drop the pages.
        const Http http = connect(kAnswerMilliseconds);
        if (!http)
            return u"the print system cannot be reached"_s;
        char uri[HTTP_MAX_URI];
        httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                         "/printers/%s", queueOf(printer).constData());
        ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
        static const char* const wanted[] = {"printer-is-accepting-jobs", "printer-state-message"};
        ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr, wanted);
        const Ipp reply(cupsDoRequest(http.get(), request, "/"));
        if (!reply)
            return u"the print system is not answering"_s;
        if (cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND)
            return u"the print system does not know this printer"_s;
        ipp_attribute_t* accepting = ippFindAttribute(reply.get(), "printer-is-accepting-jobs", IPP_TAG_BOOLEAN);
        if (!accepting || ippGetBoolean(accepting, 0))
            return {};
        QString why = u"it is not accepting jobs"_s;
        if (ipp_attribute_t* message = ippFindAttribute(reply.get(), "printer-state-message", IPP_TAG_TEXT)) {
            const QString said = QString::fromUtf8(ippGetString(message, 0, nullptr)).trimmed();
            if (!said.isEmpty())
                why += u" ("_s + said + u')';
        }
        return why;
    }

    int newestJob(const QString& printer) const override
    {
        const Http http = connect(kAnswerMilliseconds);
        if (!http)
            return -1;
        cups_job_t* jobs = nullptr;
        const int count = cupsGetJobs2(http.get(), &jobs, queueOf(printer).constData(), 1, CUPS_WHICHJOBS_ALL);
        if (count < 0)
            return -1;
        int newest = 0;
        for (int i = 0; i < count; ++i)
            newest = std::max(newest, jobs[i].id);
        cupsFreeJobs(count, jobs);
        return newest;
    }

    QString handOverError() const override
    {
        // libcups keeps the last status for each thread: that of the hand-over, which
        // Qt's printer makes on this thread and does not report.
        if (cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE)
            return {};
        return u"the print system did not take the job ("_s + QString::fromUtf8(cupsLastErrorString()) + u')';
    }
};

}  // namespace

std::unique_ptr<PrintSystem> systemPrintSystem()
{
    return std::make_unique<CupsPrintSystem>();
}

}  // namespace vantorel
