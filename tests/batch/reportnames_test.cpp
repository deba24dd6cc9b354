/*
 * Table-driven tests of safeFileStem and ReportNames. Each stem case gives an id and the stem
 * expected when 9 is the row number. The cases show ids that cannot be names falling back to
 * "row-N", separators and forbidden characters becoming underscores, a leading dot guarded, and
 * reserved device names prefixed. The ReportNames test shows repeats numbered without regard to
 * case, with ".pdf" appended.
 */
#include "batch/reportnames.h"

#include <gtest/gtest.h>

#include <string>

namespace vantorel {
namespace {

TEST(SafeFileStem, KeepsTheNameInsideTheFolder)
{
    const struct {
        const char* name;
        std::string id;
        const char* stem;
    } cases[] = {
        {"plain", "Block 7", "Block 7"},
        {"UTF-8 kept", "Caf\xC3\xA9", "Caf\xC3\xA9"},
        {"parent folder", "..", "row-9"},
        {"current folder", ".", "row-9"},
        {"climbing out", "../../x", "_._.._x"},
        {"absolute path", "/etc/passwd", "_etc_passwd"},
        {"backslashes", "a\\b", "a_b"},
        {"control characters", std::string("a\tb\nc\x7F") + '\0' + "d", "a_b_c__d"},
        {"characters Windows forbids", "a:b*c?d\"e<f>g|h", "a_b_c_d_e_f_g_h"},
        {"hidden file", ".profile", "_profile"},
        {"trailing dots and blanks", "name. . ", "name"},
        {"reserved device name", "CON", "_CON"},
        {"reserved with an extension", "lpt1.txt", "_lpt1.txt"},
        {"reserved in lower case", "aux", "_aux"},
        {"not reserved", "console", "console"},
        {"COM without a digit", "COMX", "COMX"},
        {"empty", "", "row-9"},
        {"only blanks", "   ", "row-9"},
    };
    // The second argument is the row number used in the fallback, so "..", ".", empty and blank
    // ids all give "row-9".
    for (const auto& c : cases)
        EXPECT_EQ(safeFileStem(c.id, 9), c.stem) << c.name;
}

TEST(SafeFileStem, CutsLongNamesBetweenCharacters)
{
    // 150 two-byte characters make 300 bytes, and the stem keeps 200. With an extra leading "x",
    // the pairs start at odd offsets, so byte 199 begins a pair; cutting at 200 would split it,
    // and the cut falls back to 199.
    std::string id;
    for (int i = 0; i < 150; ++i)
        id += "\xC3\xA9";  // two bytes each
    const std::string stem = safeFileStem(id, 1);
    EXPECT_EQ(stem.size(), 200u);
    EXPECT_EQ(safeFileStem("x" + id, 1).size(), 199u) << "the cut never splits a character";
}

// "A" after "a" counts as a repeat, so comparison ignores case. "a-2" then clashes with the "A-2"
// already given, so it becomes "a-2-2". "a/" becomes "a_", which makes the later literal "a_" a
// repeat.
TEST(ReportNames, NumbersRepeatedNames)
{
    ReportNames names;
    EXPECT_EQ(names.next("a", 2), "a.pdf");
    EXPECT_EQ(names.next("A", 3), "A-2.pdf");
    EXPECT_EQ(names.next("a", 4), "a-3.pdf");
    EXPECT_EQ(names.next("a-2", 5), "a-2-2.pdf");
    EXPECT_EQ(names.next("a/", 6), "a_.pdf");
    EXPECT_EQ(names.next("a_", 7), "a_-2.pdf");
    EXPECT_EQ(names.next("", 8), "row-8.pdf");
}

}  // namespace
}  // namespace vantorel
