#include "batch/assessmentinput.h"

#include "core/outsidetext.h"
#include "core/structurerow.h"
#include "files/assessmentfile.h"
#include "files/nativename.h"
#include "io/ordinaryfile.h"

#include <QFileInfo>

#include <unistd.h>

namespace vantorel {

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
        row.problem = read.problem.toStdString();
        return true;
    }
    row.inputs = read.data;
    return true;
}

}  // namespace vantorel
