#include "batch/assessmentinput.h"

#include "core/outsidetext.h"
#include "core/structurerow.h"
#include "files/assessmentfile.h"
#include "files/nativename.h"
#include "io/ordinaryfile.h"

#include <QFileInfo>

#include <unistd.h>

namespace vantorel {

namespace {

std::string utf8(const QString& text)
{
    return text.toStdString();
}

}  // namespace

bool readAssessmentRow(const std::string& path, StructureRow& row, std::string& reportName, std::string& error)
{
    // Not there, a folder, a pipe, not readable: the same file errors as for a table.
    std::string reason;
    const int fd = openOrdinaryFile(path, reason);
    if (fd < 0) {
        error = shownUtf8(path) + ": " + reason;
        return false;
    }
    ::close(fd);

    // The name as given, bytes that are not UTF-8 and all: it finds the file, and the
    // results' id keeps it.
    const QString file = nameFromNative(path);
    const AssessmentRead read = readAssessmentFile(file);
    row = StructureRow();
    row.id = path;
    reportName = nativeName(QFileInfo(file).completeBaseName()).toStdString();
    if (!read.ok()) {
        row.problem = utf8(read.problem);
        return true;
    }
    const AssessmentFile& data = read.data;
    row.page = structurePageOf(data);
    row.option = data.factorOptions;
    const ProjectDetails& p = data.project;
    row.details = {utf8(p.company), utf8(p.contact), utf8(p.telephone), utf8(p.fax),
                   utf8(p.projectName), utf8(p.address), utf8(p.reference), p.printLogo,
                   data.includeCalculation};
    return true;
}

}  // namespace vantorel
