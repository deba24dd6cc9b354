#pragma once

#include <QString>

#include <string_view>

namespace vantorel {

// A text of the core (UTF-8, as the tables, messages and number texts hold it) as Qt's.
inline QString qs(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

}  // namespace vantorel
