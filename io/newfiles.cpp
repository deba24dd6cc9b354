#include "io/newfiles.h"

#include <atomic>
#include <mutex>
#include <random>

namespace vantorel {

namespace {

struct TestFault {
    FailingStep step = FailingStep::Write;
    int countdown = 0;
    int code = 0;
};
std::mutex testLock;
TestFault testFault;
std::atomic<bool> testNamedFiles{false};

}  // namespace

void failNextStepForTest(FailingStep step, int nth, int code)
{
    std::lock_guard lock(testLock);
    testFault = {step, nth, code};
}

void useNamedNewFilesForTest(bool named)
{
    testNamedFiles = named;
}

namespace newfiles {

std::string prefix(std::string_view name)
{
    return "." + std::string(name.substr(0, kNameBytesKept)) + ".";
}

std::string name(std::string_view targetName, long pid)
{
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937_64 generator(std::random_device{}() ^ (std::uint64_t(pid) << 32));
    std::string ending(kRandomLetters, ' ');
    for (char& c : ending)
        c = kLetters[generator() % (sizeof kLetters - 1)];
    return prefix(targetName) + std::to_string(pid) + "." + ending;
}

long writerOf(std::string_view rest)
{
    const std::size_t dot = rest.find('.');
    if (dot == 0 || dot == std::string_view::npos || dot > 10 || rest.size() - dot - 1 != kRandomLetters)
        return 0;
    long pid = 0;
    for (char c : rest.substr(0, dot)) {
        if (c < '0' || c > '9')
            return 0;
        pid = pid * 10 + (c - '0');
    }
    for (char c : rest.substr(dot + 1)) {
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (!letter)
            return 0;
    }
    return pid;
}

bool testFails(FailingStep step, SystemError& error)
{
    std::lock_guard lock(testLock);
    if (testFault.countdown <= 0 || testFault.step != step || --testFault.countdown > 0)
        return false;
    error = systemError(testFault.code);
    return true;
}

bool testWantsNamedFiles()
{
    return testNamedFiles;
}

}  // namespace newfiles

}  // namespace vantorel
