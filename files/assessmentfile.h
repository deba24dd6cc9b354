#pragma once

#include "core/inputs.h"
#include "io/filestamp.h"

#include <QByteArray>
#include <QString>


namespace vantorel {

// Files larger than this are refused unread.
inline constexpr qint64 kMaxAssessmentFileBytes = 1024 * 1024;

// The outcome of reading a file: the data, or the first problem found, in plain words
// and led by the file's name ("name.vantorel: factor B option 9 does not exist (the
// page has 7)").
struct AssessmentRead {
    AssessmentInputs data;  // a new assessment when the file was refused
    QString problem;  // empty when the file was read

    bool ok() const { return problem.isEmpty(); }
};

// Reads and checks a file: a .vantorel file holds the inputs of one assessment, never
// its results. A dimension text of a field the shape shows is taken as a user could
// have typed it, without the spaces at its ends, or refuses the file
// (dimensionTextFromOutside); its value is checked as a typed one is, when the
// structure page is confirmed. The texts of fields that the shape hides are left out,
// as selecting the shape empties them.
AssessmentRead readAssessmentFile(const QString& path);
// The same on bytes already read; fileName leads any problem.
AssessmentRead parseAssessment(const QByteArray& bytes, const QString& fileName);

// The file's UTF-8 JSON text.
QByteArray assessmentJson(const AssessmentInputs& data);
// Writes the file atomically: on any failure the earlier file stays as it was.
// Returns the empty text on success, else the reason in plain words; `written`, when
// given, receives the new file's stamp.
QString writeAssessmentFile(const QString& path, const AssessmentInputs& data, FileStamp* written = nullptr);

}  // namespace vantorel
