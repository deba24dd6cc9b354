#include "core/inputs.h"

#include "core/shapes.h"

namespace vantorel {

std::ptrdiff_t characterCount(std::string_view utf8)
{
    // Each character starts with a byte that does not continue another (10xxxxxx); a
    // stray continuation byte, being no part of a character, counts on its own.
    std::ptrdiff_t count = 0;
    std::size_t following = 0;  // continuation bytes the last lead byte announced
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte & 0xC0) == 0x80 && following > 0) {
            --following;
            continue;
        }
        ++count;
        following = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : byte >= 0xC0 ? 1 : 0;
    }
    return count;
}

StructurePage withHiddenFieldsEmpty(StructurePage page)
{
    const Shape* shape = shapeAt(page.shape);
    const std::size_t shown = shape ? shape->fields.size() : 0;
    for (std::size_t i = shown; i < page.dimText.size(); ++i)
        page.dimText[i].clear();
    return page;
}

std::string addressWithCrLf(std::string_view address)
{
    std::string text;
    text.reserve(address.size());
    for (std::size_t i = 0; i < address.size(); ++i) {
        const char c = address[i];
        if (c == '\r' || c == '\n') {
            text += "\r\n";
            if (c == '\r' && i + 1 < address.size() && address[i + 1] == '\n')
                ++i;
        } else {
            text += c;
        }
    }
    return text;
}

}  // namespace vantorel
