#include "io/unfinishedfiles.h"

#include <array>
#include <atomic>
#include <cstring>

namespace vantorel {

namespace {

// Long enough for any name the systems take (PATH_MAX on Linux, 32,767 UTF-16 units
// on Windows would be more, but such names are refused long before).
constexpr std::size_t kLongestName = 4096;

// A slot is claimed, filled and only then marked in use, so that the handler never
// reads a name half-written.
struct UnfinishedFile {
    std::atomic<bool> claimed{false};
    std::atomic<bool> inUse{false};
    char path[kLongestName];
};
std::array<UnfinishedFile, 16> unfinishedFiles;

}  // namespace

int rememberUnfinished(const std::string& path)
{
    if (path.size() >= kLongestName)
        return -1;
    for (std::size_t i = 0; i < unfinishedFiles.size(); ++i) {
        UnfinishedFile& slot = unfinishedFiles[i];
        bool expected = false;
        if (slot.claimed.compare_exchange_strong(expected, true)) {
            std::memcpy(slot.path, path.c_str(), path.size() + 1);
            slot.inUse.store(true);
            return int(i);
        }
    }
    return -1;
}

void forgetUnfinished(int slot)
{
    if (slot < 0)
        return;
    UnfinishedFile& file = unfinishedFiles[std::size_t(slot)];
    file.inUse.store(false);
    file.claimed.store(false);
}

void forEachUnfinished(void (*remove)(const char* path))
{
    for (UnfinishedFile& slot : unfinishedFiles) {
        if (slot.inUse.load())
            remove(slot.path);
    }
}

}  // namespace vantorel
