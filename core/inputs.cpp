#include "core/inputs.h"

#include "core/shapes.h"

namespace vantorel {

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
