#include "report/fontsubstitutes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QStringList>

namespace vantorel {

namespace {

// The stand-ins that travel with the program where the system has none (Windows
// without the fonts, or under Wine): in fonts/ beside the program.
void loadShippedFonts(const QString& family, const QString& fileStem)
{
    if (QFontDatabase::hasFamily(family))
        return;
    const QDir folder(QCoreApplication::applicationDirPath() + QStringLiteral("/fonts"));
    for (const char* style : {"Regular", "Bold", "Italic", "BoldItalic"}) {
        const QString file = folder.filePath(fileStem + u'-' + QLatin1String(style) + QStringLiteral(".ttf"));
        if (QFile::exists(file))
            QFontDatabase::addApplicationFont(file);
    }
}

}  // namespace

void installFontSubstitutes()
{
    // The real fonts where the system has them; the substitutions below apply only
    // where it does not.
    if (!QFontDatabase::hasFamily(QStringLiteral("Arial")))
        loadShippedFonts(QStringLiteral("Liberation Sans"), QStringLiteral("LiberationSans"));
    if (!QFontDatabase::hasFamily(QStringLiteral("Times New Roman")))
        loadShippedFonts(QStringLiteral("Liberation Serif"), QStringLiteral("LiberationSerif"));

    const QStringList arial{QStringLiteral("Liberation Sans"), QStringLiteral("Arimo")};
    const QStringList times{QStringLiteral("Liberation Serif"), QStringLiteral("Tinos")};
    const QStringList msSans{QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")};
    QFont::insertSubstitutions(QStringLiteral("Arial"), arial);
    QFont::insertSubstitutions(QStringLiteral("Times New Roman"), times);
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), msSans);
}

}  // namespace vantorel
