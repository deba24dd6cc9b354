#pragma once

#include <filesystem>

namespace vantorel {

// What differs between the systems the programs build on, each with a fallback that
// any POSIX system has.

// rename(2) that never replaces: fails with EEXIST when `to` exists, and otherwise
// moves `from` there in one step. Returns 0, or -1 with errno set.
int renameWithoutReplacing(const char* from, const char* to);

// Where the running program's file is, or an empty path where the system does not say.
std::filesystem::path runningProgramPath();

}  // namespace vantorel
