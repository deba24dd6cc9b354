#include "report/fontsubstitutes.h"

#include <QFont>
#include <QStringList>

namespace vantorel {

void installFontSubstitutes()
{
    const QStringList arial{QStringLiteral("Liberation Sans"), QStringLiteral("Arimo")};
    const QStringList times{QStringLiteral("Liberation Serif"), QStringLiteral("Tinos")};
    const QStringList msSans{QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")};
    QFont::insertSubstitutions(QStringLiteral("Arial"), arial);
    QFont::insertSubstitutions(QStringLiteral("Times New Roman"), times);
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), msSans);
}

}  // namespace vantorel
