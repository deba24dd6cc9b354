#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>

namespace vantorel {

// A file name made from a structure's id that stays inside the report folder and is
// usable on any system: path separators, control characters and the characters
// Windows forbids become '_', a leading dot becomes '_' (so "." and ".." cannot
// name a folder), trailing dots and blanks go, Windows' reserved device names (CON,
// NUL, COM1...) get a '_' in front, and it is cut to 200 bytes. An id that leaves
// nothing gives "row-N" from its line. No extension.
std::string safeFileStem(std::string_view id, std::size_t line);

// Hands out one report file name per structure, "stem.pdf", with "-2", "-3"... for
// a stem already handed out in this run (compared without regard to case, as some
// file systems do). Remembers a hash of each name only, so memory stays small; two
// names sharing a hash merely cost one an extra suffix.
class ReportNames {
public:
    std::string next(std::string_view id, std::size_t line);

private:
    bool take(const std::string& name);
    std::unordered_set<std::uint64_t> m_taken;
};

}  // namespace vantorel
