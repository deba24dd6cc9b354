#include "ui/common/fonts.h"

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

QFont sansSerifFont(double points)
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(points);
    return font;
}

}  // namespace vantorel
