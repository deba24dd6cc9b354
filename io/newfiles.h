#pragma once

#include "io/platform.h"

#include <cstddef>
#include <string>
#include <string_view>

// What both systems share about the new files beside a target: their names, and the
// failures that tests ask for.
namespace vantorel::newfiles {

// A new file's name, where it needs one, is the target's with a dot in front, a random
// ending and the programs' mark: ".results.csv.Ab3dEf9h.vantorel-new". The mark, not a
// process number, is what the clean-up goes by (with the owner, and whether a writer
// still holds the file). A long name is cut so that the new name still fits the file
// systems' limit of 255 bytes (or UTF-16 units).
inline constexpr std::size_t kNameBytesKept = 200;
inline constexpr std::size_t kRandomLetters = 8;
inline constexpr std::string_view kNewMark = ".vantorel-new";
// The earlier content of a file that is written over in place, kept beside it until the
// new content is whole in it: ".results.csv.Ab3dEf9h.vantorel-earlier". Never cleaned
// up by the programs, since after a power cut it may be the only whole copy.
inline constexpr std::string_view kEarlierMark = ".vantorel-earlier";

// ".<name>.<random>.vantorel-new" for the target named `name` (without its folder).
std::string name(std::string_view targetName);
// ".<name>.<random>.vantorel-earlier".
std::string earlierName(std::string_view targetName);
// Whether `name` has the shape name() gives.
bool isNewFileName(std::string_view name);

// True when a test asked this step to fail now; `error` is then the failure.
bool testFails(FailingStep step, SystemError& error);
bool testWantsNamedFiles();

}  // namespace vantorel::newfiles
