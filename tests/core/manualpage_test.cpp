// The manual page of vantorel-batch lists the tables a user fills a table of structures
// from; it must say what the program uses.
#include "core/numbertext.h"
#include "core/tables.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace vantorel {
namespace {

// The page's text with its line breaks as spaces, as a reader sees it.
std::string manualPageText()
{
    std::ifstream file(VANTOREL_SOURCE_DIR "/packaging/man/vantorel-batch.1.in");
    std::stringstream text;
    text << file.rdbuf();
    std::string joined = text.str();
    for (char& c : joined) {
        if (c == '\n')
            c = ' ';
    }
    return joined;
}

TEST(ManualPage, ListsEachFactorOptionWithItsWordsAndFactor)
{
    const std::string page = manualPageText();
    ASSERT_FALSE(page.empty());
    for (const FactorTable& table : factorTables()) {
        for (const FactorOption& option : table.options) {
            char factor[16];
            std::snprintf(factor, sizeof factor, "%.1f", double(option.value));
            const std::string entry = std::string(option.text) + ": " + factor;
            EXPECT_NE(page.find(entry), std::string::npos) << table.letter << ": " << entry;
        }
    }
}

TEST(ManualPage, GivesTheFlashDensityOfEachThunderstormDaysEntry)
{
    const std::string page = manualPageText();
    for (const WorldEntry& entry : worldThunderstormDays()) {
        const std::string pair = std::string(entry.text) + " days " + numberText(entry.density);
        EXPECT_NE(page.find(pair), std::string::npos) << pair;
    }
}

}  // namespace
}  // namespace vantorel
