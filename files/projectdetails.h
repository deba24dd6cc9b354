#pragma once

#include <QString>

namespace vantorel {

// The most characters a one-line particular (all but the address) may hold. The report
// prints three lines of one at most, and a text box lays out its whole text again at
// every blink of its cursor: a megabyte kept the window busy.
inline constexpr qsizetype kMaxDetailLength = 1000;

// The project particulars that head the printed report, as the details dialog holds them.
struct ProjectDetails {
    QString company;
    QString contact;
    QString telephone;
    QString fax;
    QString projectName;
    QString address;  // lines separated by "\r\n"
    QString reference;
    bool printLogo = true;

    bool operator==(const ProjectDetails&) const = default;
};

}  // namespace vantorel
