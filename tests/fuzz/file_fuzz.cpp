// Feeds arbitrary bytes to the assessment file reader: it must never crash or hang,
// every refusal must be a message naming the file, and whatever it accepts must
// write back to a file that reads the same and go through the core.
#include "core/assessment.h"
#include "files/assessmentfile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "file_fuzz: %s\n", what);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace vantorel;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString name = QStringLiteral("fuzz.vantorel");
    const AssessmentRead read = parseAssessment(bytes, name);
    if (!read.ok()) {
        check(read.problem.startsWith(name + QStringLiteral(": ")), "a refusal does not name the file");
        check(read.problem.size() > name.size() + 2, "a refusal says nothing");
        check(read.data == AssessmentInputs(), "a refused file left data behind");
        return 0;
    }

    const AssessmentRead again = parseAssessment(assessmentJson(read.data), name);
    check(again.ok(), "a file written from accepted data is refused");
    check(again.data == read.data, "accepted data does not survive writing and reading");

    const StructurePage& page = read.data.structure;
    for (const std::string& dimension : page.dimText) {
        check(dimension.find_first_not_of("./0123456789") == std::string::npos,
              "a dimension text holds what no user could type");
    }
    check(withHiddenFieldsEmpty(page) == page, "a hidden field's text was kept");
    if (WalkWizard(page, read.data.factors).complete()) {
        const ResultSheet sheet = FormatResultSheet(CalculateResults(page, read.data.factors));
        check(!sheet.verdictText.empty(), "no verdict");
    }
    return 0;
}
