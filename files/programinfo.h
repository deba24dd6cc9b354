#pragma once

#include <QString>

namespace vantorel {

// The program's name and version, as --version and the exported PDF's creator give them.
inline QString programName()
{
    return QStringLiteral("Vantorel");
}

inline QString programVersion()
{
    return QStringLiteral(VANTOREL_VERSION);
}

}  // namespace vantorel
