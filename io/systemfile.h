#pragma once

#include "io/filestamp.h"
#include "io/ordinaryfile.h"
#include "io/platform.h"

#include <cstdint>
#include <string>

// The few file calls that differ between the systems, for FileWriter, the opening of
// files to read and the file stamp. platform_posix.cpp and platform_windows.cpp each
// implement all of them; what they promise is the same.
namespace vantorel::systemfile {

// An open file: a descriptor on POSIX, a HANDLE on Windows.
using Handle = std::intptr_t;
inline constexpr Handle kNoHandle = -1;

// What sits at a path, or would be written when the path is the target of a write.
struct Target {
    std::string path;  // the name written: the path given, or the file a link there names
    FileKind kind = FileKind::Missing;
    bool readOnly = false;         // the user has protected it from writing
    std::uint32_t attributes = 0;  // kept by a file that replaces it (POSIX mode, Windows attributes)
    // POSIX: who owns it, and which file it is, so that a file written over in place is
    // the one that was looked at.
    std::uint32_t owner = 0;
    std::uint32_t group = 0;
    std::uint64_t links = 0;  // its names; more than one keeps it from being replaced
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
};

// Where a write to `path` goes. With `followLink`, a link leads to the file it names,
// and a link whose file does not exist yet leads to the name it would be created as;
// a link that cannot be followed for any other reason is a failure. Without it, a link
// is itself the target (kind FileKind::Link). A link on the way that sits in a folder
// everyone may write to with the sticky bit (/tmp), and belongs to neither this user
// nor the folder's owner, is refused by name (EACCES), as the system's own protection
// for such folders refuses it.
bool resolveTarget(const std::string& path, bool followLink, Target& target, SystemError& error);

// The new content of a target while it is written.
struct NewFile {
    Handle handle = kNoHandle;
    std::string name;  // its name beside the target; empty while it has none
    int slot = -1;     // where the name waits for a signal or a console close
    // The target cannot be replaced without losing what it is (its other names, its
    // owner, its access list): the new content is copied over it instead.
    bool inPlace = false;
    std::uint64_t targetDevice = 0;
    std::uint64_t targetInode = 0;
};

// Makes the new file beside `target` (in its folder), nameless where the system
// allows it, held (locked) by this writer until it is in place or removed, and with
// the target's owner, group, permissions and access list where it replaces one. Where
// it cannot take them, or the target has more than one name, it is marked `inPlace`.
// A failure to make it in the folder names the folder.
bool createNewFile(const Target& target, NewFile& file, SystemError& error);
// Every byte, or a failure.
bool writeAll(NewFile& file, const char* bytes, std::size_t size, SystemError& error);
// To the disk, and its stamp as it stands.
bool syncFile(NewFile& file, FileStamp& stamp, SystemError& error);
// Closes the file and gives it the target's name in one step: replacing what is there,
// or failing with EEXIST when `replace` is false and the name is taken. A file marked
// `inPlace` is instead copied over the target, its earlier content kept beside it
// until the copy is whole; after a failure the target holds its earlier content, or
// the message names the files beside it that hold the earlier and the new. `stamp`
// is then the target's as written.
bool putInPlace(NewFile& file, const std::string& target, bool replace, FileStamp& stamp, SystemError& error);
// Closes and removes the new file; the target stays as it was.
void removeNewFile(NewFile& file);

// The kind of what is at `path`, through links (FileKind::Missing when there is
// nothing, or it cannot be looked at; `error` then says why).
FileKind kindAt(const std::string& path, SystemError& error);
// A C run-time descriptor (closed on exec) of the ordinary file at `path`; anything
// else is refused with `kind` set to what it is, before it is opened for reading.
int openForReading(const std::string& path, FileKind& kind, SystemError& error);
// A C run-time descriptor for writing into a pipe or device at `path`, as a shell's
// redirection does; -1 with `error` set.
int openForWritingInto(const std::string& path, SystemError& error);

FileStamp stampAt(const std::string& path);

}  // namespace vantorel::systemfile
