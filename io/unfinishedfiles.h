#pragma once

#include <string>

namespace vantorel {

// The names of the new files that exist now, for a signal handler (or Windows' console
// handler) to remove when the program is stopped. The handler may run at any moment,
// so the list is a fixed array, read without locks or allocation.

// Keeps `path` in the list; returns its slot, or -1 when the name does not fit or the
// list is full (the file is then left to the next write's clean-up).
int rememberUnfinished(const std::string& path);
void forgetUnfinished(int slot);
// Calls `remove` with each name in the list; safe in a signal handler.
void forEachUnfinished(void (*remove)(const char* path));

}  // namespace vantorel
