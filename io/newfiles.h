#pragma once

#include "io/platform.h"

#include <cstddef>
#include <string>
#include <string_view>

// What both systems share about the new files beside a target: their names, and the
// failures that tests ask for.
namespace vantorel::newfiles {

// A new file's name, where it needs one, is the target's with a dot in front, the
// process id (which tells a later write whether the file is still being written) and a
// random ending: ".results.csv.4711.Ab3dEf9h". A long name is cut so that the new name
// still fits the file systems' limit of 255 bytes (or UTF-16 units).
inline constexpr std::size_t kNameBytesKept = 200;
inline constexpr std::size_t kRandomLetters = 8;

// ".name." for the target named `name` (without its folder).
std::string prefix(std::string_view name);
// "<prefix><pid>.<random ending>".
std::string name(std::string_view targetName, long pid);
// The process id in a name after its prefix ("4711.Ab3dEf9h"), or 0 when the rest is
// not exactly that.
long writerOf(std::string_view rest);

// True when a test asked this step to fail now; `error` is then the failure.
bool testFails(FailingStep step, SystemError& error);
bool testWantsNamedFiles();

}  // namespace vantorel::newfiles
