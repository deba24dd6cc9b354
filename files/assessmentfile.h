#pragma once

#include "core/assessment.h"
#include "files/projectdetails.h"
#include "io/filestamp.h"

#include <QByteArray>
#include <QString>

#include <array>

namespace vantorel {

// What one .vantorel file holds: the inputs of one assessment, never its results.
// A default-made one is a new assessment.
struct AssessmentFile {
    bool ukChosen = true;   // "uses": "uk" (Option1), else "world" (Option2)
    int ukEntry = -1;       // row of List1 (ukFlashDensities()), -1 for none
    int worldEntry = -1;    // row of List2 (worldThunderstormDays()), -1 for none
    int shape = 0;          // row of cboShape, 0..4
    std::array<QString, 4> dimensions;  // txtDim1..txtDim4 exactly as the fields hold them
    FactorChoices factorOptions = kNoFactorChoices;  // A..E: option row from 0 at the top, -1 for none
    ProjectDetails project;             // address lines separated by "\r\n", as the dialog holds them
    bool includeCalculation = false;

    bool operator==(const AssessmentFile&) const = default;
};

// Files larger than this are refused unread.
inline constexpr qint64 kMaxAssessmentFileBytes = 1024 * 1024;

// The outcome of reading a file: the data, or the first problem found, in plain words
// and led by the file's name ("name.vantorel: factor B option 9 does not exist (the
// page has 7)").
struct AssessmentRead {
    AssessmentFile data;
    QString problem;  // empty when the file was read

    bool ok() const { return problem.isEmpty(); }
};

// Reads and checks a file. A dimension text of a field the shape shows is taken as a
// user could have typed it, without the spaces at its ends, or refuses the file
// (dimensionTextFromOutside); its value is checked as a typed one is, when the
// structure page is confirmed.
AssessmentRead readAssessmentFile(const QString& path);
// The same on bytes already read; fileName leads any problem.
AssessmentRead parseAssessment(const QByteArray& bytes, const QString& fileName);

// The file's UTF-8 JSON text.
QByteArray assessmentJson(const AssessmentFile& data);
// Writes the file atomically: on any failure the earlier file stays as it was.
// Returns the empty text on success, else the reason in plain words; `written`, when
// given, receives the new file's stamp.
QString writeAssessmentFile(const QString& path, const AssessmentFile& data, FileStamp* written = nullptr);

// The structure page as the window shows it once the file is opened: texts of fields
// that the shape hides are left out, as SelectShape empties them. With the file's
// factorOptions it is what WalkWizard and CalculateResults take.
StructurePage structurePageOf(const AssessmentFile& data);

}  // namespace vantorel
