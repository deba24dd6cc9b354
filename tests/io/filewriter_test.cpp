// The one file writer, the opening of files to read and the file stamp. Written once
// for both systems and run natively and under Wine; a test that only makes sense on
// one system says why.
#include "io/filestamp.h"
#include "io/filewriter.h"
#include "io/ordinaryfile.h"
#include "io/platform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#if defined(_WIN32)
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>
#endif

using namespace vantorel;
namespace fs = std::filesystem;

namespace {

// io/ takes the system's names on POSIX and UTF-8 on Windows; the names here are all
// UTF-8, which is both.
std::string nameOf(const fs::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

fs::path pathOf(const std::string& utf8)
{
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string readAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writePlain(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

std::vector<std::string> namesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.push_back(nameOf(entry.path().filename()));
    std::sort(names.begin(), names.end());
    return names;
}

// A folder of its own for each test, open to every user (a test may drop to nobody).
class Folder {
public:
    Folder()
    {
        std::random_device random;
        m_path = fs::temp_directory_path() / ("vantorel-io-" + std::to_string(random()));
        fs::create_directories(m_path);
        fs::permissions(m_path, fs::perms::all);
    }
    ~Folder()
    {
        std::error_code ignored;
        // What a test locked is opened again, so that it can be removed.
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(m_path, ignored))
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(m_path, ignored);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    const fs::path& path() const { return m_path; }
    fs::path operator/(const std::string& utf8) const { return m_path / pathOf(utf8); }

private:
    fs::path m_path;
};

const std::string kOld = "the earlier file\r\n";
const std::string kNew = "id,area\r\nworked,618.54\r\n";

#if !defined(_WIN32)
// Runs `body` as a user without the power to ignore permissions: here when this test
// is one already, else in a child process that drops to nobody first.
void asUnprivileged(const std::function<void()>& body)
{
    if (::geteuid() != 0) {
        body();
        return;
    }
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(3);
        body();
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the unprivileged part failed, status " << status;
}
#endif

// A test that makes io/ fail leaves it as it found it.
class FailingSteps : public ::testing::Test {
protected:
    void TearDown() override
    {
        failNextStepForTest(FailingStep::Write, 0, 0);
        useNamedNewFilesForTest(false);
    }
};

}  // namespace

TEST(FileWriter, ReplacesTheWholeFileAndLeavesNothingBeside)
{
    const Folder folder;
    const fs::path target = folder / "results.csv";
    writePlain(target, kOld + kOld + kOld);
    FileStamp written;
    EXPECT_EQ(writeWholeFile(nameOf(target), kNew, {}, &written), "");
    EXPECT_EQ(readAll(target), kNew);
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"results.csv"});
    EXPECT_EQ(written, fileStamp(nameOf(target)));
    EXPECT_EQ(written.size, std::int64_t(kNew.size()));
}

TEST(FileWriter, LeavesAnExistingFileWhenNotToReplaceIt)
{
    const Folder folder;
    const fs::path target = folder / "report.pdf";
    writePlain(target, kOld);
    FileWriter file(nameOf(target), {.replaceExisting = false});
    EXPECT_FALSE(file.open());
    EXPECT_EQ(file.error(), EEXIST);
    EXPECT_EQ(readAll(target), kOld);

    const fs::path fresh = folder / "fresh.pdf";
    EXPECT_EQ(writeWholeFile(nameOf(fresh), kNew, {.replaceExisting = false}), "");
    EXPECT_EQ(readAll(fresh), kNew);
    EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{"fresh.pdf", "report.pdf"}));
}

// A disk that fills up or fails at any step: the earlier file stays byte for byte,
// nothing is left beside it, and the reason is the system's.
TEST_F(FailingSteps, AFailedStepLeavesTheEarlierFile)
{
    const struct {
        const char* name;
        FailingStep step;
        int nth;
        int code;
        bool named;  // the new file has a name beside the target from the start
    } kCases[] = {
        {"the first write, disk full", FailingStep::Write, 1, ENOSPC, false},
        {"a later write, failing disk", FailingStep::Write, 3, EIO, false},
        {"the sync", FailingStep::Sync, 1, EIO, false},
        {"the move into place", FailingStep::PutInPlace, 1, ENOSPC, false},
        {"a write into a named new file", FailingStep::Write, 2, ENOSPC, true},
        {"the move of a named new file", FailingStep::PutInPlace, 1, EIO, true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const Folder folder;
        const fs::path target = folder / "old.vantorel";
        writePlain(target, kOld);
        useNamedNewFilesForTest(c.named);
        failNextStepForTest(c.step, c.nth, c.code);
        FileWriter file(nameOf(target));
        ASSERT_TRUE(file.open());
        // Past the buffer, three times, so that every write reaches the disk.
        const std::string block(200 * 1024, 'x');
        bool ok = true;
        for (int i = 0; i < 3 && ok; ++i)
            ok = file.write(block);
        ok = ok && file.commit();
        EXPECT_FALSE(ok);
        EXPECT_EQ(file.error(), c.code);
        EXPECT_EQ(file.reason(), systemError(c.code).words);
        EXPECT_FALSE(file.write("more")) << "a writer that failed writes nothing more";
        EXPECT_EQ(readAll(target), kOld);
        EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"old.vantorel"});
    }
}

TEST(FileWriter, NamesOutsideAsciiRoundTrip)
{
    const Folder folder;
    for (const std::string name : {"café.vantorel", "Gebäude.csv", "報告書/結果.pdf"}) {
        SCOPED_TRACE(name);
        const fs::path target = folder / name;
        fs::create_directories(target.parent_path());
        EXPECT_EQ(writeWholeFile(nameOf(target), kNew), "");
        // Seen by the system under that very name, and read back through io/.
        EXPECT_EQ(readAll(target), kNew);
        EXPECT_TRUE(fileStamp(nameOf(target)).exists);
        std::string reason;
        const int fd = openOrdinaryFile(nameOf(target), reason);
        EXPECT_GE(fd, 0) << reason;
        if (fd >= 0)
            ::close(fd);
    }
    EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{"Gebäude.csv", "café.vantorel", "報告書"}));
}

// A pipe or a device is neither replaced by a file nor opened to read: refused at once,
// by what it is.
TEST(FileWriter, RefusesWhatIsNotAnOrdinaryFile)
{
    const Folder folder;
#if defined(_WIN32)
    const std::string pipe = "\\\\.\\pipe\\vantorel-io-test";
    const HANDLE server = ::CreateNamedPipeW(L"\\\\.\\pipe\\vantorel-io-test", PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE,
                                             4, 4096, 4096, 0, nullptr);
    ASSERT_NE(server, INVALID_HANDLE_VALUE);
    const std::string device = "NUL";
#else
    const std::string pipe = nameOf(folder / "pipe.csv");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string device = "/dev/null";
#endif
    const struct {
        std::string path;
        std::string reason;
        bool written;  // also refused as the target of a write
    } kCases[] = {
        {pipe, "this is a named pipe, not a file", true},
        {device, "this is a device, not a file", true},
        {nameOf(folder.path()), systemError(EISDIR).words, true},
#if defined(__linux__)
        // Looks like an ordinary file; reading some of them (/proc/kmsg) waits for ever.
        {"/proc/self/status", "this is one of the system's views of itself (as in /proc or /sys), not a file on a disk",
         false},
#endif
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.path);
        FileWriter file(c.path);
        if (c.written) {
            EXPECT_FALSE(file.open());
            EXPECT_EQ(file.reason(), c.reason);
        }
        EXPECT_EQ(fileKindAt(c.path) == FileKind::Ordinary, !c.written);
        std::string reason;
        EXPECT_EQ(openOrdinaryFile(c.path, reason), -1);
        EXPECT_EQ(reason, c.reason);
    }
#if defined(_WIN32)
    ::CloseHandle(server);
#else
    EXPECT_EQ(fileKindAt(pipe), FileKind::Pipe);
#endif
}

// The user's write protection holds, as a shell's redirection respects it.
TEST(FileWriter, RefusesAReadOnlyFile)
{
    const Folder folder;
    const fs::path target = folder / "ro.csv";
    const auto check = [&] {
        writePlain(target, kOld);
#if defined(_WIN32)
        ASSERT_TRUE(::SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_READONLY));
#else
        fs::permissions(target, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
#endif
        FileWriter file(nameOf(target));
        EXPECT_FALSE(file.open());
        EXPECT_EQ(file.error(), EACCES);
        EXPECT_EQ(file.reason(), systemError(EACCES).words);
        EXPECT_EQ(readAll(target), kOld);
        EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"ro.csv"});
#if defined(_WIN32)
        ::SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);
#endif
    };
#if defined(_WIN32)
    check();
#else
    asUnprivileged(check);
#endif
}

// A run stopped for good (a kill, a power cut) leaves new files behind where the
// system cannot make them without a name; the next write into the folder removes every
// one of them that is its own: the programs' mark on the name, the user's own, one name
// only, and held by no writer (a writer keeps its new file locked, or open, while it
// writes). Which process made it, and whether that still runs, plays no part: it may
// run in another container, where its number means nothing here.
TEST_F(FailingSteps, TheCleanUpRemovesOnlyItsOwn)
{
    const Folder folder;
    const struct {
        const char* name;
        const char* why;
        bool removed;
    } kCases[] = {
        {".results.csv.Ab3dEf9h.vantorel-new", "a leftover beside the target", true},
        {".other.pdf.zzzzzzzz.vantorel-new", "a leftover beside another target", true},
        {".results.csv.2147483646.Ab3dEf9h", "a name of the earlier shape, without the mark", false},
        {".results.csv.Ab3dEf9.vantorel-new", "an ending one letter short", false},
        {"results.csv.Ab3dEf9h.vantorel-new", "no dot in front", false},
        {".results.csv.Ab3dEf9h.vantorel-earlier", "the earlier content of a file written over in place", false},
        {".live.csv.Ab3dEf9h.vantorel-new", "held by a writer", false},
#if !defined(_WIN32)
        {".linked.csv.Ab3dEf9h.vantorel-new", "a file with another name too", false},
        {".foreign.csv.Ab3dEf9h.vantorel-new", "another user's", false},
#endif
    };
    for (const auto& c : kCases)
        writePlain(folder / c.name, kOld);
    writePlain(folder / "results.csv", kOld);
    const fs::path live = folder / ".live.csv.Ab3dEf9h.vantorel-new";
#if defined(_WIN32)
    // A writer's handle: shared with a remover only.
    const HANDLE writer = ::CreateFileW(live.c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    useNamedNewFilesForTest(true);
    EXPECT_EQ(writeWholeFile(nameOf(folder / "results.csv"), kNew), "");
    ::CloseHandle(writer);
#else
    fs::create_hard_link(folder / ".linked.csv.Ab3dEf9h.vantorel-new", folder / "linked.csv");
    const int writer = ::open(live.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(::flock(writer, LOCK_EX), 0);
    // As root, the user's own files are nobody's, and the other user is root; as
    // anybody else there is no other user to make a file of.
    const bool root = ::geteuid() == 0;
    for (const auto& c : kCases) {
        if (root && std::string_view(c.why) != "another user's") {
            ASSERT_EQ(::chown((folder / c.name).c_str(), 65534, 65534), 0);
        }
    }
    if (root)
        ASSERT_EQ(::chown((folder / "results.csv").c_str(), 65534, 65534), 0);
    else
        fs::remove(folder / ".foreign.csv.Ab3dEf9h.vantorel-new");
    asUnprivileged([&] {
        useNamedNewFilesForTest(true);
        EXPECT_EQ(writeWholeFile(nameOf(folder / "results.csv"), kNew), "");
    });
    ::close(writer);
#endif
    std::vector<std::string> expected = {"results.csv"};
#if !defined(_WIN32)
    expected.push_back("linked.csv");
#endif
    for (const auto& c : kCases) {
        if (!c.removed && fs::exists(folder / c.name))
            expected.push_back(c.name);
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(namesIn(folder.path()), expected);
    for (const auto& c : kCases) {
        if (!c.removed && fs::exists(folder / c.name)) {
            EXPECT_EQ(readAll(folder / c.name), kOld) << c.why;
        }
    }
    EXPECT_EQ(readAll(folder / "results.csv"), kNew);
}

#if defined(__linux__)
// Linux makes the new file without a name, so a run killed while it writes leaves
// nothing behind; other systems fall back on the clean-up above.
TEST(FileWriter, TheNewFileHasNoNameWhileItIsWritten)
{
    const Folder folder;
    const fs::path target = folder / "results.csv";
    writePlain(target, kOld);
    FileWriter file(nameOf(target));
    ASSERT_TRUE(file.open());
    ASSERT_TRUE(file.write(std::string(300 * 1024, 'x')));
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"results.csv"});
    ASSERT_TRUE(file.commit());
    EXPECT_EQ(fs::file_size(target), 300u * 1024);
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"results.csv"});
}
#endif

#if !defined(_WIN32)
// POSIX only: Windows makes links only with a privilege that users and these tests
// lack.
TEST(FileWriter, ALinkKeepsPointingWhereItDid)
{
    const struct {
        const char* name;
        const char* leadsTo;  // from the link's folder
        bool fileThere;
        const char* reason;   // empty: written through the link
        const char* written;  // the file that receives the bytes
    } kCases[] = {
        {"to a file", "data/results.csv", true, "", "data/results.csv"},
        {"to a file not there yet", "data/results.csv", false, "", "data/results.csv"},
        {"to a link to a file not there yet", "second", false, "", "data/results.csv"},
        {"into a folder not there", "nowhere/results.csv", false, "No such file or directory", nullptr},
        {"in a loop", "loop", false, "the link cannot be followed: Too many levels of symbolic links", nullptr},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const Folder folder;
        fs::create_directories(folder / "data");
        if (c.fileThere)
            writePlain(folder / "data/results.csv", kOld);
        fs::create_symlink("data/results.csv", folder / "second");
        fs::create_symlink("loop", folder / "loop");
        fs::create_symlink(c.leadsTo, folder / "link.csv");
        const std::string reason = writeWholeFile(nameOf(folder / "link.csv"), kNew);
        EXPECT_EQ(reason, c.reason);
        EXPECT_TRUE(fs::is_symlink(folder / "link.csv"));
        EXPECT_EQ(fs::read_symlink(folder / "link.csv"), c.leadsTo);
        if (c.written) {
            EXPECT_EQ(readAll(folder / c.written), kNew);
        }
        EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{"data", "link.csv", "loop", "second"}));
    }
}

// POSIX only: the permissions that make these failures are POSIX's.
TEST(FileWriter, NamesTheFolderOrLinkThatRefuses)
{
    const Folder folder;
    asUnprivileged([&] {
        // A file the user may write, in a folder they may not.
        fs::create_directories(folder / "ro");
        writePlain(folder / "ro/out.csv", kOld);
        fs::permissions(folder / "ro", fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_EQ(writeWholeFile(nameOf(folder / "ro/out.csv"), kNew),
                  "the folder \"" + nameOf(folder / "ro") + "\" is not writable: Permission denied");
        EXPECT_EQ(readAll(folder / "ro/out.csv"), kOld);

        // A link into a folder the user may not search.
        fs::create_directories(folder / "locked");
        writePlain(folder / "locked/out.csv", kOld);
        fs::permissions(folder / "locked", fs::perms::owner_read | fs::perms::owner_write);
        fs::create_symlink("locked/out.csv", folder / "link.csv");
        EXPECT_EQ(writeWholeFile(nameOf(folder / "link.csv"), kNew),
                  "the link cannot be followed: Permission denied");
        EXPECT_TRUE(fs::is_symlink(folder / "link.csv"));
        fs::permissions(folder / "locked", fs::perms::owner_all);
        EXPECT_EQ(readAll(folder / "locked/out.csv"), kOld);
    });
}
#endif

#if !defined(_WIN32)
namespace {

// What a replaced file must keep: who owns it, its permissions and access list, and
// its other names.
struct Identity {
    uid_t owner = 0;
    gid_t group = 0;
    mode_t mode = 0;
    nlink_t links = 0;
    std::string accessList;  // the extended attribute's bytes; empty for none

    bool operator==(const Identity&) const = default;
};

Identity identityOf(const fs::path& path)
{
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0);
    Identity identity{status.st_uid, status.st_gid, status.st_mode & 07777, status.st_nlink, {}};
    std::vector<char> list(4096);
    const ssize_t size = ::getxattr(path.c_str(), "system.posix_acl_access", list.data(), list.size());
    if (size > 0)
        identity.accessList.assign(list.data(), std::size_t(size));
    return identity;
}

std::ostream& operator<<(std::ostream& out, const Identity& identity)
{
    return out << identity.owner << ":" << identity.group << " " << std::oct << identity.mode << std::dec << " "
               << identity.links << " links, access list of " << identity.accessList.size() << " bytes";
}

bool setAccessList(const fs::path& path, const std::string& entries)
{
    return std::system(("setfacl -m '" + entries + "' '" + path.string() + "' 2>/dev/null").c_str()) == 0;
}

}  // namespace

// A file that is written again is the same file to everyone else: its owner and
// group (root writing a user's file gives it back), its permissions, its access list
// (a user it lets in writing another's file leaves it theirs, and a group it keeps out
// stays out), and its other names, which show the new content too.
TEST(FileWriter, AReplacedFileKeepsWhatItIs)
{
    const bool root = ::geteuid() == 0;
    const struct {
        const char* name;
        bool needsRoot;     // to make a file of another user's
        bool unprivileged;  // written as nobody (else as this process)
        std::function<bool(const fs::path&, const fs::path& folder)> setUp;
    } kCases[] = {
        {"another user's file, written by root", true, false,
         [](const fs::path& file, const fs::path&) {
             return ::chown(file.c_str(), 65534, 65534) == 0 && ::chmod(file.c_str(), 0640) == 0;
         }},
        {"another user's file whose access list lets this user write", true, true,
         [](const fs::path& file, const fs::path&) {
             return ::chmod(file.c_str(), 0600) == 0 && setAccessList(file, "u:nobody:rw");
         }},
        {"an access list that keeps the group out", false, false,
         [](const fs::path& file, const fs::path&) {
             return ::chmod(file.c_str(), 0640) == 0 && setAccessList(file, "g::-,m::r,u:nobody:r");
         }},
        {"a file without an access list, in a folder that gives new files one", false, false,
         [](const fs::path& file, const fs::path& folder) {
             return ::chmod(file.c_str(), 0640) == 0 && setAccessList(folder, "d:u:nobody:rw");
         }},
        {"a file with a second name", false, false,
         [](const fs::path& file, const fs::path& folder) {
             std::error_code code;
             fs::create_hard_link(file, folder / "other-name.csv", code);
             return !code;
         }},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        if (c.needsRoot && !root) {
            std::cout << "[ SKIPPED  ] " << c.name << ": only root can make another user's file\n";
            continue;
        }
        const Folder folder;
        const fs::path target = folder / "results.csv";
        writePlain(target, kOld);
        if (!c.setUp(target, folder.path())) {
            std::cout << "[ SKIPPED  ] " << c.name << ": the file system here keeps no access lists\n";
            continue;
        }
        const Identity before = identityOf(target);
        const auto write = [&] { EXPECT_EQ(writeWholeFile(nameOf(target), kNew), ""); };
        if (c.unprivileged)
            asUnprivileged(write);
        else
            write();
        EXPECT_EQ(readAll(target), kNew);
        EXPECT_EQ(identityOf(target), before);
        if (fs::exists(folder / "other-name.csv")) {
            EXPECT_EQ(readAll(folder / "other-name.csv"), kNew);
        }
        std::vector<std::string> names = {"results.csv"};
        if (fs::exists(folder / "other-name.csv"))
            names.insert(names.begin(), "other-name.csv");
        EXPECT_EQ(namesIn(folder.path()), names) << "nothing is left beside it";
    }
}

// A file written over in place (it has a second name) keeps its earlier content whole
// beside it until the new content is whole in it: a failure at any step leaves the file
// as it was, or, when even putting it back fails, names where each content is.
TEST_F(FailingSteps, AFailureWhileWritingOverInPlaceLeavesOneWhole)
{
    const struct {
        const char* name;
        std::vector<std::pair<FailingStep, int>> steps;  // each fails with ENOSPC
        const char* reason;                              // the start of the reason
        bool leftAsItWas;
    } kCases[] = {
        {"keeping the earlier content", {{FailingStep::KeepEarlier, 1}},
         "its content could not be kept beside it while it was written over: No space left on device", true},
        {"the copy over it", {{FailingStep::CopyOver, 1}}, "No space left on device; the file was left as it was",
         true},
        {"the copy over it and the putting back", {{FailingStep::CopyOver, 1}, {FailingStep::PutBack, 1}},
         "No space left on device; the file may now be incomplete: its earlier content is kept in \"", false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const Folder folder;
        const fs::path target = folder / "results.csv";
        writePlain(target, kOld);
        fs::create_hard_link(target, folder / "other-name.csv");
        for (const auto& [step, nth] : c.steps)
            failNextStepForTest(step, nth, ENOSPC);
        const std::string reason = writeWholeFile(nameOf(target), kNew);
        failNextStepForTest(FailingStep::Write, 0, 0);
        EXPECT_TRUE(reason.starts_with(c.reason)) << reason;
        EXPECT_EQ(readAll(folder / "other-name.csv"), readAll(target)) << "still one file";
        if (c.leftAsItWas) {
            EXPECT_EQ(readAll(target), kOld);
            EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{"other-name.csv", "results.csv"}));
            continue;
        }
        // The two files the reason names hold the earlier and the new content whole.
        const std::size_t earlierAt = reason.find("kept in \"") + 9;
        const std::string earlier = reason.substr(earlierAt, reason.find('"', earlierAt) - earlierAt);
        const std::size_t newAt = reason.find("new content in \"") + 16;
        const std::string fresh = reason.substr(newAt, reason.find('"', newAt) - newAt);
        EXPECT_EQ(readAll(pathOf(earlier)), kOld);
        EXPECT_EQ(readAll(pathOf(fresh)), kNew);
        EXPECT_EQ(namesIn(folder.path()).size(), 4u);
    }
}

// A link that another user put in a folder everyone may write to (with the sticky bit,
// as /tmp) is neither written through nor read through: it could lead root to any file.
// Links of the folder's owner, or of the one who follows them, are followed as the
// system's own protection of such folders allows.
TEST(FileWriter, ALinkPlantedInASharedFolderIsNotFollowed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can follow another user's link here";
    const Folder folder;
    fs::create_directories(folder / "shared");
    fs::permissions(folder / "shared", fs::perms::all | fs::perms::sticky_bit);
    fs::create_directories(folder / "victim");
    writePlain(folder / "victim/config", kOld);
    writePlain(folder / "victim/mine.csv", kOld);
    fs::create_symlink("../victim/mine.csv", folder / "shared/mine.csv");
    asUnprivileged([&] { fs::create_symlink("../victim/config", folder / "shared/planted.csv"); });

    const std::string planted = nameOf(folder / "shared/planted.csv");
    const std::string refusal = "this is a link that another user made in \"" +
                                nameOf(folder / "shared") +
                                "\", a folder everyone may write to; it is not followed, since it could lead "
                                "wherever they chose";
    EXPECT_EQ(writeWholeFile(planted, kNew), refusal);
    std::string reason;
    EXPECT_EQ(openOrdinaryFile(planted, reason), -1);
    EXPECT_EQ(reason, refusal);
    EXPECT_EQ(readAll(folder / "victim/config"), kOld);
    EXPECT_TRUE(fs::is_symlink(folder / "shared/planted.csv"));

    EXPECT_EQ(writeWholeFile(nameOf(folder / "shared/mine.csv"), kNew), "") << "root's own link, in root's folder";
    EXPECT_EQ(readAll(folder / "victim/mine.csv"), kNew);

    // Met on the way, it is named.
    asUnprivileged([&] { fs::create_directory_symlink("../victim", folder / "shared/way"); });
    EXPECT_EQ(writeWholeFile(nameOf(folder / "shared/way/config"), kNew),
              "\"" + nameOf(folder / "shared/way") + "\" is a link that another user made in \"" +
                  nameOf(folder / "shared") +
                  "\", a folder everyone may write to; it is not followed, since it could lead wherever they chose");
    EXPECT_EQ(readAll(folder / "victim/config"), kOld);
}
#endif
