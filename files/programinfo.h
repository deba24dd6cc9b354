#pragma once

#include <QString>

namespace vantorel {

// The program's name and version, as --version and the exported PDF's creator give them.
inline QString programName()
{
    return QStringLiteral("Vantorel");
}

// From the build's project version, the one place the version is set.
inline QString programVersion()
{
    return QStringLiteral(VANTOREL_VERSION);
}

// The main window's caption: the publisher, the product and its version.
inline QString programCaption()
{
    return QStringLiteral("Calden Vantorel V") + programVersion();
}

}  // namespace vantorel
