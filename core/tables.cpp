/*
 * Holds the fixed option lists of the five weighting-factor pages and the two flash-density lists,
 * each built once in a function-local static and handed out by reference. factorTables() pairs
 * each letter with its page's control names, captions and a span over one of the option arrays;
 * those arrays are namespace-scope constexpr, so the spans stay valid for the whole run. The
 * assessment file finds a density row by comparing its text exactly and stores a factor as its
 * 1-based place in the span, so reordering or rewording entries changes what saved files mean.
 */
#include "core/tables.h"

namespace vantorel {

namespace {

// Factor A's options in page order, top to bottom; a saved option 3 of A is the factories row,
// whose multiplying factor is 1.0.
constexpr FactorOption kFactorA[] = {
    {"Option4", "Houses and other buildings of comparable size", 0.3f, 7455},
    {"Option5", "Houses and other buildings of comparable size with outside aerial", 0.7f, 7455},
    {"Option6", "Factories, workshops and laboratories", 1.0f, 7455},
    {"Option7", "Office blocks, hotels, blocks of flats and other residential buildings other than below", 1.2f, 6615},
    {"Option8",
     "Places of assembly, e.g. churches, halls, theatres, museums, exibitions, department stores, post offices, "
     "stations, airports, and stadium structures",
     1.3f, 7095},
    {"Option9", "Schools, hospitals, children's and other homes", 1.7f, 5895},
};

// Rows run down the page while the control names mostly count down (Option14, 16, 15, 13 ...); the
// factor rises from 0.1 at the top to 2.0 at the bottom.
constexpr FactorOption kFactorB[] = {
    {"Option14", "Steel framed encased or reinforced concrete with metal roof", 0.1f, 7335},
    {"Option16", "Steel framed encased with any roof other than metal", 0.2f, 7335},
    {"Option15", "Reinforced concrete with any roof other than metal", 0.4f, 7455},
    {"Option13", "Brick, plain concrete or masonry with any roof other than metal or thatch", 1.0f, 7455},
    {"Option12", "Timber framed or clad with any roof other than metal or thatch", 1.4f, 7455},
    {"Option11", "Brick, plain concrete, masonry, timber framed but with metal roofing", 1.7f, 7215},
    {"Option10", "Any building with a thatched roof", 2.0f, 5655},
};

constexpr FactorOption kFactorC[] = {
    {"Option21",
     "Ordinary domestic or office buildings, factories and workshops not containing valuable or specially "
     "susceptible contents",
     0.3f, 7215},
    {"Option20", "Industrial and agricultural buildings with specially susceptible contents", 0.8f, 7215},
    {"Option19", "Power stations, gas installations, telephone exchanges, radio stations", 1.0f, 7215},
    {"Option18",
     "Key industrial plants, ancient monuments and historic buildings, museums, art galleries or other buildings "
     "with specially susceptible contents",
     1.3f, 7215},
    {"Option17", "Schools, hospitals, children's and other homes, places of assembly", 1.7f, 7095},
};

// Option22 is the last row on the page though its number is the lowest of the three.
constexpr FactorOption kFactorD[] = {
    {"Option23",
     "Structure located in a large area of structures or trees of the same or greater height, eg. in a large "
     "town or forest",
     0.4f, 6255},
    {"Option24", "Structure located in an area with few other structures or trees of similar height", 1.0f, 7215},
    {"Option22",
     "Structure completely isolated or exceeding at least twice the height of surrounding structures or trees",
     2.0f, 6135},
};

constexpr FactorOption kFactorE[] = {
    {"Option25", "Flat country at any level", 0.3f, 3975},
    {"Option26", "Hill country", 1.0f, 3855},
    {"Option27", "Mountain country between 300m and 900m", 1.3f, 4575},
    {"Option28", "Mountain country above 900m", 1.7f, 3975},
};

// Shared by pages A to D; page E gives its own text, as its Continue leads to the results.
constexpr std::string_view kNextFactorTooltip = "Left click to continue and apply the next weighting factor";
constexpr std::string_view kNextFactorHint = "Continue to the next weighting factor";

}  // namespace

const std::array<FactorTable, 5>& factorTables()
{
    // Ordered as the file code's letters A to E, so tables[i] is the page whose letter is
    // kFactorLetters[i] and whose saved choice is factors[i]; each Continue width is in twips, A's
    // being 1095 against 1100 for the rest.
    static const std::array<FactorTable, 5> tables = {{
        {'A', "Weighting factor A", "Frame3", "Use of structure", "Table 8", "Weighting factor A (Table 8): Use of structure",
         "Label21", "LblSumFactorA", "lblFactorA", "cmdContinue2", 1095, kNextFactorTooltip, kNextFactorHint,
         kFactorA},
        {'B', "Weighting factor B", "Frame1", "Type of construction", "Table 9",
         "Weighting factor B (Table 9): Type of construction", "Label22", "LblSumFactorB", "lblFactorB",
         "cmdContinue3", 1100, kNextFactorTooltip, kNextFactorHint, kFactorB},
        {'C', "Weighting factor C", "Frame4", "Contents or consequential effects", "Table 10",
         "Weighting factor C (Table 10): Contents or consequential effects", "Label23", "LblSumFactorC",
         "lblFactorC", "cmdContinue4", 1100, kNextFactorTooltip, kNextFactorHint, kFactorC},
        {'D', "Weighting factor D", "Frame5", "Degree of isolation", "Table 11",
         "Weighting factor D (Table 11): Degree of isolation", "Label24", "LblSumFactorD", "lblFactorD",
         "cmdContinue5", 1100, kNextFactorTooltip, kNextFactorHint, kFactorD},
        {'E', "Weighting factor E", "Frame2", "Type of terrain", "Table 12", "Weighting factor E (Table 12): Type of terrain",
         "Label25", "LblSumFactorE", "LblFactorE", "cmdContinue6", 1100,
         "Left click to continue and see the results", "Continue to see the calculation results", kFactorE},
    }};
    return tables;
}

const std::array<UkEntry, 16>& ukFlashDensities()
{
    // The text is what a saved file holds and is matched exactly, so "1.0" keeps its trailing
    // zero: a file holding "1" would find no row and be refused.
    static const std::array<UkEntry, 16> entries = {{
        {"0.02", 0.02f}, {"0.04", 0.04f}, {"0.06", 0.06f}, {"0.08", 0.08f},
        {"0.1", 0.1f},   {"0.2", 0.2f},   {"0.3", 0.3f},   {"0.4", 0.4f},
        {"0.5", 0.5f},   {"0.6", 0.6f},   {"0.7", 0.7f},   {"0.8", 0.8f},
        {"0.9", 0.9f},   {"1.0", 1.0f},   {"1.2", 1.2f},   {"1.4", 1.4f},
    }};
    return entries;
}

const std::array<WorldEntry, 9>& worldThunderstormDays()
{
    // Each entry keeps the days both as text, for matching a saved file, and as a number, beside
    // the flash density they stand for: 40 days gives 2.8.
    static const std::array<WorldEntry, 9> entries = {{
        {"5", 5, 0.2f},   {"10", 10, 0.5f}, {"20", 20, 1.1f},
        {"30", 30, 1.9f}, {"40", 40, 2.8f}, {"50", 50, 3.7f},
        {"60", 60, 4.7f}, {"80", 80, 6.9f}, {"100", 100, 9.2f},
    }};
    return entries;
}

}  // namespace vantorel
