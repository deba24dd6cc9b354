// The Windows side of io/platform.h and io/systemfile.h. Every name goes through the
// wide (UTF-16) calls: io/ takes UTF-8 and converts here, at the edge.
#include "io/filewriter.h"
#include "io/newfiles.h"
#include "io/platform.h"
#include "io/systemfile.h"
#include "io/unfinishedfiles.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <io.h>
#include <mutex>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <shellapi.h>

namespace vantorel {

namespace {

// Held while a new file's name comes into being or goes into place, and by the console
// handler (which runs on a thread of its own), so that it never misses a name.
std::mutex namesLock;

// Windows' codes as the errno values callers tell failures apart by.
int errnoOf(DWORD code)
{
    switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return EACCES;
    case ERROR_WRITE_PROTECT:
        return EROFS;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_FILENAME_EXCED_RANGE:
        return ENAMETOOLONG;
    case ERROR_DIRECTORY:
        return ENOTDIR;
    case ERROR_INVALID_NAME:
    case ERROR_INVALID_PARAMETER:
    case ERROR_NO_UNICODE_TRANSLATION:
        return EINVAL;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return ENOMEM;
    default:
        return EIO;
    }
}

// The Windows code for an errno value, where there is one of the same meaning.
DWORD windowsCodeOf(int code)
{
    switch (code) {
    case ENOENT:
        return ERROR_FILE_NOT_FOUND;
    case EACCES:
        return ERROR_ACCESS_DENIED;
    case EROFS:
        return ERROR_WRITE_PROTECT;
    case EEXIST:
        return ERROR_FILE_EXISTS;
    case ENOSPC:
        return ERROR_DISK_FULL;
    case ENAMETOOLONG:
        return ERROR_FILENAME_EXCED_RANGE;
    case EIO:
        return ERROR_WRITE_FAULT;
    default:
        return 0;
    }
}

std::string utf8Of(const wchar_t* text, int length)
{
    if (length == 0)
        return {};
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string result(std::size_t(size > 0 ? size : 0), '\0');
    if (size > 0)
        ::WideCharToMultiByte(CP_UTF8, 0, text, length, result.data(), size, nullptr, nullptr);
    return result;
}

std::string utf8Of(const std::wstring& text)
{
    return utf8Of(text.data(), int(text.size()));
}

// The name as the system takes it; false when `text` is not UTF-8, which no file name
// of the user's can be turned into without changing it.
bool wideOf(const std::string& text, std::wstring& wide)
{
    wide.clear();
    if (text.empty())
        return true;
    const int size = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), int(text.size()), nullptr, 0);
    if (size <= 0)
        return false;
    wide.resize(std::size_t(size));
    ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), int(text.size()), wide.data(), size);
    return true;
}

// The system's words for a Windows code, as one line without the closing full stop.
std::string wordsOf(DWORD code)
{
    wchar_t* buffer = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
        0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::string words = buffer ? utf8Of(buffer, int(length)) : std::string();
    if (buffer)
        ::LocalFree(buffer);
    while (!words.empty() && (words.back() == '\n' || words.back() == '\r' || words.back() == ' '))
        words.pop_back();
    if (!words.empty() && words.back() == '.')
        words.pop_back();
    return words.empty() ? "Windows error " + std::to_string(code) : words;
}

SystemError windowsError(DWORD code)
{
    return {errnoOf(code), wordsOf(code)};
}

SystemError notUtf8()
{
    return {EINVAL, "the name is not valid UTF-8"};
}

class HandleCloser {
public:
    explicit HandleCloser(HANDLE handle) : m_handle(handle) {}
    ~HandleCloser()
    {
        if (m_handle != INVALID_HANDLE_VALUE)
            ::CloseHandle(m_handle);
    }
    HandleCloser(const HandleCloser&) = delete;
    HandleCloser& operator=(const HandleCloser&) = delete;

private:
    HANDLE m_handle;
};

HANDLE handleOf(systemfile::Handle handle)
{
    return reinterpret_cast<HANDLE>(handle);
}

bool isSeparator(char c)
{
    return c == '/' || c == '\\';
}

std::string folderOf(const std::string& path)
{
    std::size_t end = path.size();
    while (end > 0 && !isSeparator(path[end - 1]))
        --end;
    if (end == 0)
        return ".";
    // "C:\x" keeps its separator: "C:" alone is the working folder of drive C.
    const std::string folder = path.substr(0, end - 1);
    return folder.empty() || folder.back() == ':' ? path.substr(0, end) : folder;
}

std::string nameOf(const std::string& path)
{
    std::size_t start = path.size();
    while (start > 0 && !isSeparator(path[start - 1]) && path[start - 1] != ':')
        --start;
    return path.substr(start);
}

std::string besideFolder(const std::string& folder, const std::string& name)
{
    return folder + (folder.empty() || isSeparator(folder.back()) ? "" : "\\") + name;
}

std::uint64_t wholeOf(DWORD high, DWORD low)
{
    return (std::uint64_t(high) << 32) | low;
}

FileStamp stampOf(const BY_HANDLE_FILE_INFORMATION& info)
{
    // FILETIME counts 100 ns from 1601; the stamp counts from 1970.
    constexpr std::int64_t kFrom1601To1970 = 116444736000000000LL;
    const std::int64_t ticks =
        std::int64_t(wholeOf(info.ftLastWriteTime.dwHighDateTime, info.ftLastWriteTime.dwLowDateTime)) -
        kFrom1601To1970;
    FileStamp stamp;
    stamp.exists = true;
    stamp.device = info.dwVolumeSerialNumber;
    stamp.inode = wholeOf(info.nFileIndexHigh, info.nFileIndexLow);
    stamp.size = std::int64_t(wholeOf(info.nFileSizeHigh, info.nFileSizeLow));
    stamp.modifiedSeconds = ticks / 10000000;
    stamp.modifiedNanoseconds = (ticks % 10000000) * 100;
    stamp.folder = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    return stamp;
}

// What is at `path`, through links: looked at through a handle that may only read its
// attributes, so that nothing is read from a device or a pipe.
FileKind probe(const std::wstring& path, BY_HANDLE_FILE_INFORMATION* info, SystemError& error)
{
    const HANDLE handle = ::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD code = ::GetLastError();
        // A pipe whose every instance is taken is a pipe all the same.
        if (code == ERROR_PIPE_BUSY)
            return FileKind::Pipe;
        error = windowsError(code);
        if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND)
            return FileKind::Missing;
        // Locked or kept from us: what the attributes say, without opening it.
        WIN32_FILE_ATTRIBUTE_DATA data{};
        if (!::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
            return FileKind::Missing;
        if (info) {
            *info = {};
            info->dwFileAttributes = data.dwFileAttributes;
        }
        return data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY ? FileKind::Folder : FileKind::Ordinary;
    }
    HandleCloser closer(handle);
    switch (::GetFileType(handle)) {
    case FILE_TYPE_DISK:
        break;
    case FILE_TYPE_CHAR:
        return FileKind::Device;
    case FILE_TYPE_PIPE:
        return FileKind::Pipe;
    default:
        return FileKind::Other;
    }
    BY_HANDLE_FILE_INFORMATION found{};
    if (!::GetFileInformationByHandle(handle, &found)) {
        error = windowsError(::GetLastError());
        return FileKind::Missing;
    }
    if (info)
        *info = found;
    return found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY ? FileKind::Folder : FileKind::Ordinary;
}

// The file a link at `path` names, as the system spells it.
bool finalPathOf(const std::wstring& path, std::string& result)
{
    const HANDLE handle = ::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    HandleCloser closer(handle);
    std::wstring name(MAX_PATH, L'\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        const DWORD length = ::GetFinalPathNameByHandleW(handle, name.data(), DWORD(name.size()), FILE_NAME_NORMALIZED);
        if (length == 0)
            return false;
        if (length < name.size()) {
            name.resize(length);
            result = utf8Of(name);
            return true;
        }
        name.resize(length + 1);
    }
    return false;
}

// Removes what stopped runs left beside `target`: only files of the new files' name,
// ordinary, with one name, and only those that no program has open. A writer keeps its
// new file open, shared with none but a remover, until it is in place, so the opening
// here, which shares it with nobody, fails while one writes. Whether the process that
// made it still runs says nothing.
void removeLeftNewFiles(const std::string& target)
{
    const std::string folder = folderOf(target);
    std::wstring pattern;
    if (!wideOf(besideFolder(folder, "*" + std::string(newfiles::kNewMark)), pattern))
        return;
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileW(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        const std::string name = utf8Of(found.cFileName, int(wcslen(found.cFileName)));
        std::wstring path;
        if (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT) ||
            !newfiles::isNewFileName(name) || !wideOf(besideFolder(folder, name), path))
            continue;
        const HANDLE file = ::CreateFileW(path.c_str(), DELETE | FILE_READ_ATTRIBUTES, 0, nullptr, OPEN_EXISTING,
                                          FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            continue;
        HandleCloser closer(file);
        BY_HANDLE_FILE_INFORMATION info{};
        FILE_DISPOSITION_INFO disposition{TRUE};
        if (::GetFileInformationByHandle(file, &info) && info.nNumberOfLinks == 1 &&
            !(info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)))
            ::SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition);
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
}

// A failure to make a file in the folder of `target`: where the folder is what
// refuses, the message says so.
SystemError folderError(const std::string& target, DWORD code)
{
    SystemError error = windowsError(code);
    if (error.code == EACCES || error.code == EROFS)
        error.words = "the folder \"" + folderOf(target) + "\" is not writable: " + error.words;
    else if (error.code == ENOENT)
        error.words = "the folder \"" + folderOf(target) + "\" does not exist";
    return error;
}

BOOL WINAPI removeUnfinishedAndEnd(DWORD)
{
    {
        std::lock_guard lock(namesLock);
        // A folder in the list (a library's temporary one) goes once the files in it have.
        forEachUnfinished([](const char* path) {
            std::wstring wide;
            if (wideOf(path, wide) && !::DeleteFileW(wide.c_str()))
                ::RemoveDirectoryW(wide.c_str());
        });
    }
    // Ended as the system's own handler ends a program, with the status that says it
    // was interrupted (Wine's handler would end it with 0, as if it had succeeded).
    ::ExitProcess(STATUS_CONTROL_C_EXIT);
}

// One argument on a command line, as the C run-time of the program started reads it
// back: quoted when needed, with its backslashes doubled before a quote.
std::wstring argumentText(const std::wstring& argument)
{
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos)
        return argument;
    std::wstring result = L"\"";
    std::size_t backslashes = 0;
    for (wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        result.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        result += c;
    }
    result.append(backslashes * 2, L'\\');
    return result + L"\"";
}

}  // namespace

std::string makePrivateFolder(SystemError& error)
{
    wchar_t temporary[MAX_PATH + 1];
    const DWORD length = ::GetTempPathW(MAX_PATH + 1, temporary);
    if (length == 0 || length > MAX_PATH) {
        error = windowsError(length == 0 ? ::GetLastError() : ERROR_FILENAME_EXCED_RANGE);
        return {};
    }
    // The user's own temporary folder is theirs alone; the folder made in it is too.
    std::wstring base(temporary, length);
    const auto plain = [](const std::wstring& name) {
        return std::all_of(name.begin(), name.end(), [](wchar_t c) { return c > 0 && c < 0x80; });
    };
    if (!plain(base)) {
        wchar_t shortName[MAX_PATH + 1];
        const DWORD shortLength = ::GetShortPathNameW(base.c_str(), shortName, MAX_PATH + 1);
        if (shortLength > 0 && shortLength <= MAX_PATH && plain(std::wstring(shortName, shortLength)))
            base.assign(shortName, shortLength);
    }
    static const wchar_t letters[] = L"abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::wstring name = base + L"vantorel-";
        for (int i = 0; i < 8; ++i)
            name += letters[random() % 36];
        if (::CreateDirectoryW(name.c_str(), nullptr))
            return utf8Of(name);
        if (::GetLastError() != ERROR_ALREADY_EXISTS) {
            error = windowsError(::GetLastError());
            return {};
        }
    }
    error = windowsError(ERROR_ALREADY_EXISTS);
    return {};
}

void removeFolderTree(const std::string& path)
{
    std::wstring wide;
    if (!wideOf(path, wide))
        return;
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(wide), ignored);
}

SystemError lastSystemError()
{
    return windowsError(::GetLastError());
}

SystemError systemError(int code)
{
    if (const DWORD windowsCode = windowsCodeOf(code))
        return {code, wordsOf(windowsCode)};
    return {code, std::generic_category().message(code)};
}

std::filesystem::path runningProgramPath()
{
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetModuleFileNameW(nullptr, name.data(), DWORD(name.size()));
        if (length == 0)
            return {};
        if (length < name.size()) {
            name.resize(length);
            return std::filesystem::path(name);
        }
        name.resize(name.size() * 2);
    }
}

char** commandLineAsUtf8(int& argc, char** argv)
{
    static std::vector<std::string> arguments;
    static std::vector<char*> pointers;
    int count = 0;
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (!wide)
        return argv;
    arguments.clear();
    for (int i = 0; i < count; ++i)
        arguments.push_back(utf8Of(wide[i], int(wcslen(wide[i]))));
    ::LocalFree(wide);
    pointers.clear();
    for (std::string& argument : arguments)
        pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    argc = count;
    return pointers.data();
}

SystemError runInstead(const std::filesystem::path& program, char** argv)
{
    std::wstring commandLine = argumentText(program.wstring());
    for (char** argument = argv + 1; *argument; ++argument) {
        std::wstring wide;
        if (!wideOf(*argument, wide))
            return notUtf8();
        commandLine += L' ' + argumentText(wide);
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!::CreateProcessW(program.wstring().c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                          &startup, &started))
        return lastSystemError();
    ::CloseHandle(started.hThread);
    ::WaitForSingleObject(started.hProcess, INFINITE);
    DWORD status = 2;
    ::GetExitCodeProcess(started.hProcess, &status);
    ::CloseHandle(started.hProcess);
    std::fflush(stdout);
    std::exit(int(status));
}

// A Windows program started without standard handles has none to lose to a file: the
// C run-time keeps their numbers for them.
void openMissingStandardStreams() {}

void useBinaryStandardStreams()
{
    std::fflush(stdout);
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
}

void removeUnfinishedFilesOnSignals()
{
    ::SetConsoleCtrlHandler(removeUnfinishedAndEnd, TRUE);
}

namespace systemfile {

bool resolveTarget(const std::string& path, bool followLink, Target& target, SystemError& error)
{
    target = Target{path};
    std::wstring wide;
    if (!wideOf(path, wide)) {
        error = notUtf8();
        return false;
    }
    const DWORD own = ::GetFileAttributesW(wide.c_str());
    if (own != INVALID_FILE_ATTRIBUTES && (own & FILE_ATTRIBUTE_REPARSE_POINT) && !(own & FILE_ATTRIBUTE_DIRECTORY)) {
        if (!followLink) {
            target.kind = FileKind::Link;
            return true;
        }
        // A link keeps pointing where it did: its file is replaced. One that leads
        // nowhere cannot be followed, and is not replaced either.
        if (!finalPathOf(wide, target.path)) {
            error = lastSystemError();
            error.words = "the link cannot be followed: " + error.words;
            return false;
        }
        if (!wideOf(target.path, wide)) {
            error = notUtf8();
            return false;
        }
    }
    BY_HANDLE_FILE_INFORMATION info{};
    SystemError looked;
    target.kind = probe(wide, &info, looked);
    if (target.kind == FileKind::Missing && looked.code != ENOENT && looked.code != 0) {
        error = looked;
        return false;
    }
    target.attributes = info.dwFileAttributes;
    target.readOnly = target.kind == FileKind::Ordinary && (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY);
    return true;
}

bool createNewFile(const Target& target, NewFile& file, SystemError& error)
{
    removeLeftNewFiles(target.path);
    // A file replaced keeps its attributes (hidden, not indexed and the like).
    constexpr DWORD kKept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                            FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    DWORD attributes = target.kind == FileKind::Ordinary ? DWORD(target.attributes) & kKept : 0;
    if (attributes == 0)
        attributes = FILE_ATTRIBUTE_NORMAL;
    std::lock_guard lock(namesLock);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = besideFolder(folderOf(target.path), newfiles::name(nameOf(target.path)));
        std::wstring wide;
        if (!wideOf(name, wide)) {
            error = notUtf8();
            return false;
        }
        // Shared for deletion only, so that the console handler can remove it while
        // it is still open.
        const HANDLE handle =
            ::CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr, CREATE_NEW, attributes, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            file.handle = reinterpret_cast<Handle>(handle);
            file.name = name;
            file.slot = rememberUnfinished(name);
            return true;
        }
        const DWORD code = ::GetLastError();
        if (code != ERROR_FILE_EXISTS && code != ERROR_ALREADY_EXISTS) {
            error = folderError(target.path, code);
            return false;
        }
    }
    error = folderError(target.path, ERROR_FILE_EXISTS);
    return false;
}

bool writeAll(NewFile& file, const char* bytes, std::size_t size, SystemError& error)
{
    std::size_t done = 0;
    while (done < size) {
        if (newfiles::testFails(FailingStep::Write, error))
            return false;
        const DWORD part = DWORD(std::min<std::size_t>(size - done, 1u << 30));
        DWORD wrote = 0;
        if (!::WriteFile(handleOf(file.handle), bytes + done, part, &wrote, nullptr)) {
            error = lastSystemError();
            return false;
        }
        if (wrote == 0) {
            error = systemError(EIO);
            return false;
        }
        done += wrote;
    }
    return true;
}

bool syncFile(NewFile& file, FileStamp& stamp, SystemError& error)
{
    if (newfiles::testFails(FailingStep::Sync, error))
        return false;
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::FlushFileBuffers(handleOf(file.handle)) || !::GetFileInformationByHandle(handleOf(file.handle), &info)) {
        error = lastSystemError();
        return false;
    }
    stamp = stampOf(info);
    return true;
}

bool putInPlace(NewFile& file, const std::string& target, bool replace, FileStamp&, SystemError& error)
{
    if (newfiles::testFails(FailingStep::PutInPlace, error))
        return false;
    const HANDLE handle = handleOf(file.handle);
    file.handle = kNoHandle;
    if (!::CloseHandle(handle)) {
        error = lastSystemError();
        return false;
    }
    std::wstring from;
    std::wstring to;
    if (!wideOf(file.name, from) || !wideOf(target, to)) {
        error = notUtf8();
        return false;
    }
    std::lock_guard lock(namesLock);
    if (replace) {
        // ReplaceFileW keeps the replaced file's security (owner, access list),
        // attributes and streams. Its earlier content goes to a name beside it on the
        // way, so that a failure half-way leaves it there, said, rather than lost.
        std::wstring earlier;
        if (!wideOf(besideFolder(folderOf(target), newfiles::earlierName(nameOf(target))), earlier)) {
            error = notUtf8();
            return false;
        }
        if (::ReplaceFileW(to.c_str(), from.c_str(), earlier.c_str(), 0, nullptr, nullptr)) {
            ::DeleteFileW(earlier.c_str());
            forgetUnfinished(file.slot);
            file.slot = -1;
            file.name.clear();
            return true;
        }
        const DWORD code = ::GetLastError();
        if (code == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2) {
            // The earlier file went aside and the new one could not take its name.
            error = windowsError(code);
            error.words += "; the earlier content is kept in \"" + utf8Of(earlier) + "\" and the new content in \"" +
                           file.name + "\"";
            forgetUnfinished(file.slot);
            file.slot = -1;
            file.name.clear();
            return false;
        }
        // Nothing to replace (it was removed meanwhile): moved into place below.
        if (code != ERROR_FILE_NOT_FOUND) {
            error = windowsError(code);
            return false;
        }
    }
    // Without MOVEFILE_REPLACE_EXISTING the move fails when the name is taken.
    const DWORD flags = MOVEFILE_WRITE_THROUGH | (replace ? MOVEFILE_REPLACE_EXISTING : 0);
    if (!::MoveFileExW(from.c_str(), to.c_str(), flags)) {
        error = lastSystemError();
        return false;
    }
    forgetUnfinished(file.slot);
    file.slot = -1;
    file.name.clear();
    return true;
}

void removeNewFile(NewFile& file)
{
    if (file.handle != kNoHandle) {
        ::CloseHandle(handleOf(file.handle));
        file.handle = kNoHandle;
    }
    if (file.name.empty())
        return;
    std::lock_guard lock(namesLock);
    std::wstring wide;
    if (wideOf(file.name, wide))
        ::DeleteFileW(wide.c_str());
    forgetUnfinished(file.slot);
    file.slot = -1;
    file.name.clear();
}

FileKind kindAt(const std::string& path, SystemError& error)
{
    std::wstring wide;
    if (!wideOf(path, wide)) {
        error = notUtf8();
        return FileKind::Missing;
    }
    return probe(wide, nullptr, error);
}

int openForReading(const std::string& path, FileKind& kind, SystemError& error)
{
    std::wstring wide;
    if (!wideOf(path, wide)) {
        error = notUtf8();
        kind = FileKind::Missing;
        return -1;
    }
    // Looked at before opening for reading, which a pipe's server or a device would
    // notice; and again once open, in case the name was given to something else.
    kind = probe(wide, nullptr, error);
    if (kind != FileKind::Ordinary)
        return -1;
    const HANDLE handle = ::CreateFileW(wide.c_str(), GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        error = lastSystemError();
        return -1;
    }
    if (::GetFileType(handle) != FILE_TYPE_DISK) {
        kind = ::GetFileType(handle) == FILE_TYPE_PIPE ? FileKind::Pipe : FileKind::Device;
        ::CloseHandle(handle);
        return -1;
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
    if (fd < 0) {
        error = systemError(errno);
        ::CloseHandle(handle);
    }
    return fd;
}

int openForWritingInto(const std::string& path, SystemError& error)
{
    std::wstring wide;
    if (!wideOf(path, wide)) {
        error = notUtf8();
        return -1;
    }
    const HANDLE handle = ::CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        error = lastSystemError();
        return -1;
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
    if (fd < 0) {
        error = systemError(errno);
        ::CloseHandle(handle);
    }
    return fd;
}

FileStamp stampAt(const std::string& path)
{
    std::wstring wide;
    if (!wideOf(path, wide))
        return {};
    BY_HANDLE_FILE_INFORMATION info{};
    SystemError error;
    if (probe(wide, &info, error) == FileKind::Missing) {
        FileStamp missing;
        missing.error = error.code;
        return missing;
    }
    if (info.nFileIndexHigh == 0 && info.nFileIndexLow == 0 && info.dwVolumeSerialNumber == 0)
        return {};
    return stampOf(info);
}

}  // namespace systemfile

}  // namespace vantorel
