#pragma once

#include <filesystem>
#include <string>

namespace vantorel {

// What differs between the systems the programs build on; platform_posix.cpp and
// platform_windows.cpp implement the same functions.
//
// File names given to io/ are the system's own on POSIX (bytes, whatever their
// encoding) and UTF-8 on Windows, which io/ turns into the system's UTF-16 at each
// call.
//
// kSettingsInRegistry: a program's settings belong in the system's registry (Windows),
// not in a file of the user's configuration folder.
#if defined(_WIN32)
inline constexpr bool kFileNamesAreUtf8 = true;
inline constexpr const char* kProgramSuffix = ".exe";
inline constexpr bool kSettingsInRegistry = true;
#else
inline constexpr bool kFileNamesAreUtf8 = false;
inline constexpr const char* kProgramSuffix = "";
inline constexpr bool kSettingsInRegistry = false;
#endif

// A failure as the system reported it: the nearest errno value, for callers to tell
// one failure from another (Windows' own codes are mapped), and the system's words
// for it ("No space left on device"), for the user.
struct SystemError {
    int code = 0;
    std::string words;
};

// The failure of the last system call on this thread (errno, or GetLastError()).
SystemError lastSystemError();
// The failure an errno value stands for, in the system's words.
SystemError systemError(int code);

// Where the running program's file is, or an empty path where the system does not say.
std::filesystem::path runningProgramPath();

// The command line as UTF-8: on POSIX `argv` itself; on Windows the UTF-16 command
// line converted, since `argv` there is in the local code page and loses what it
// cannot show. The result lives as long as the program.
char** commandLineAsUtf8(int& argc, char** argv);

// Runs `program` with the arguments `argv` (UTF-8 on Windows) in place of this program:
// on POSIX it replaces this process; on Windows this process waits for it and ends
// with its exit status. Returns only when it cannot start it, with the reason.
SystemError runInstead(const std::filesystem::path& program, char** argv);

// Standard input, output and error that the program was started without (a shell's
// "2>&-") are opened on the null device, before anything else is opened: the next file
// the program opens would otherwise take their number, and what is meant for standard
// error would go into it.
void openMissingStandardStreams();

// Standard input and output pass bytes as they are: on Windows no CR is added before
// LF nor taken away, and a Ctrl+Z does not end the input.
void useBinaryStandardStreams();

// A new folder that only this user can reach, in the system's folder for temporary
// files, for a library that keeps temporary files of its own there: its name, which
// the C library's fopen takes as it is (on Windows the short name, plain ASCII, where
// the system has one). Empty with `error` set when it cannot be made.
std::string makePrivateFolder(SystemError& error);
// Removes a folder made by makePrivateFolder with everything in it; quietly, as there
// is nothing a user could do about a temporary folder left behind.
void removeFolderTree(const std::string& path);

// For tests of what a failing disk does, on every system alike: the `nth` next write,
// sync or move into place of a new file fails with the errno value `code`; for a file
// written over in place, also the keeping of its earlier content beside it, the copy
// of the new content over it, and the putting back of the earlier content after that
// copy failed. Several steps may be asked to fail; an `nth` of 0 asks none to fail.
enum class FailingStep { Write, Sync, PutInPlace, KeepEarlier, CopyOver, PutBack };
void failNextStepForTest(FailingStep step, int nth, int code);
// For tests of the systems that cannot make a file without a name: every new file
// gets a name beside its target from the start.
void useNamedNewFilesForTest(bool named);

}  // namespace vantorel
