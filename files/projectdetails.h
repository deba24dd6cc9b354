#pragma once

#include <QString>

namespace vantorel {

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
