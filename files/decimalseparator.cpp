/*
 * Reads the separator from the default QLocale, falling back to '.' unless it is one ASCII
 * character.
 */
#include "files/decimalseparator.h"

#include <QLocale>

namespace vantorel {

char localDecimalSeparator()
{
    const QString separator = QLocale().decimalPoint();
    if (separator.size() != 1 || separator.front().unicode() > 0x7f)
        return '.';
    return char(separator.front().unicode());
}

}  // namespace vantorel
