/*
 * Turns a structure's id into a file stem, then into a report name not yet handed out in this run.
 * safeFileStem cleans the id byte by byte. ReportNames::next adds ".pdf" and tries "-2", "-3"...
 * until take() meets a hash it has not stored.
 */
#include "batch/reportnames.h"

#include <algorithm>
#include <array>

namespace vantorel {

namespace {

// A count of bytes, not characters; the cut below steps back to the start of a UTF-8 character.
constexpr std::size_t kMostStemBytes = 200;

char lower(char c)
{
    // Only ASCII letters change, so the bytes of "É" and "é" stay different.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool reservedOnWindows(std::string_view stem)
{
    // The device names are reserved with any extension too: "con.txt".
    const std::string_view base = stem.substr(0, stem.find('.'));
    std::string name;
    for (const char c : base)
        name += lower(c);
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    static constexpr std::array<std::string_view, 4> fixed = {"con", "prn", "aux", "nul"};
    if (std::find(fixed.begin(), fixed.end(), name) != fixed.end())
        return true;
    // "com1" and "LPT9" are reserved; "com10" has five characters and is not.
    return name.size() == 4 && (name.starts_with("com") || name.starts_with("lpt")) && name[3] >= '0' &&
           name[3] <= '9';
}

std::uint64_t hashOf(std::string_view text)
{
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (const char c : text) {
        // Lowered before mixing, so "Ab.pdf" and "ab.pdf" give one hash.
        hash ^= static_cast<unsigned char>(lower(c));
        hash *= 1099511628211ull;
    }
    return hash;
}

}  // namespace

std::string safeFileStem(std::string_view id, std::size_t line)
{
    std::string stem;
    for (const char c : id) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes from 0x80 up pass unchanged, so UTF-8 ids keep their letters.
        const bool forbidden = byte < 0x20 || byte == 0x7F || std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos;
        stem += forbidden ? '_' : c;
    }
    if (stem.size() > kMostStemBytes) {
        std::size_t cut = kMostStemBytes;
        // If stem[200] is a continuation byte, the cut moves back to that character's first byte,
        // dropping the whole character.
        while (cut > 0 && (static_cast<unsigned char>(stem[cut]) & 0xC0) == 0x80)
            --cut;  // not inside a UTF-8 character
        stem.resize(cut);
    }
    while (!stem.empty() && (stem.back() == '.' || stem.back() == ' '))
        stem.pop_back();
    if (!stem.empty() && stem.front() == '.')
        stem.front() = '_';
    if (stem.empty())
        return "row-" + std::to_string(line);
    if (reservedOnWindows(stem))
        stem.insert(stem.begin(), '_');
    return stem;
}

bool ReportNames::take(const std::string& name)
{
    // The second of insert's pair is false when the hash is there already.
    return m_taken.insert(hashOf(name)).second;
}

std::string ReportNames::next(std::string_view id, std::size_t line)
{
    const std::string stem = safeFileStem(id, line);
    std::string name = stem + ".pdf";
    for (int n = 2; !take(name); ++n)
        name = stem + "-" + std::to_string(n) + ".pdf";
    return name;
}

}  // namespace vantorel
