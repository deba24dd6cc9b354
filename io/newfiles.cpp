/*
 * Makes and recognises the names of new and earlier files beside a target, and keeps the failures
 * that tests ask for. Those failures are a list of faults under a lock; each counts down the calls
 * of its step until it fires once and is dropped.
 */
#include "io/newfiles.h"

#include <atomic>
#include <mutex>
#include <random>
#include <vector>

namespace vantorel {

namespace {

struct TestFault {
    FailingStep step = FailingStep::Write;
    int countdown = 0;
    int code = 0;
};
std::mutex testLock;
std::vector<TestFault> testFaults;
std::atomic<bool> testNamedFiles{false};

bool isLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

std::string randomEnding()
{
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937_64 generator(std::random_device{}());
    std::string ending(newfiles::kRandomLetters, ' ');
    for (char& c : ending)
        c = kLetters[generator() % (sizeof kLetters - 1)];
    return ending;
}

std::string marked(std::string_view targetName, std::string_view mark)
{
    std::string name = ".";
    // At most 200 bytes of the name are kept: with two dots, 8 letters and the 17-byte earlier
    // mark, the result is at most 227 bytes.
    name += targetName.substr(0, newfiles::kNameBytesKept);
    name += '.';
    name += randomEnding();
    name += mark;
    return name;
}

}  // namespace

void failNextStepForTest(FailingStep step, int nth, int code)
{
    std::lock_guard lock(testLock);
    // Any nth of 0 or less drops all the faults asked for so far.
    if (nth <= 0)
        testFaults.clear();
    else
        testFaults.push_back({step, nth, code});
}

void useNamedNewFilesForTest(bool named)
{
    testNamedFiles = named;
}

namespace newfiles {

std::string name(std::string_view targetName)
{
    return marked(targetName, kNewMark);
}

std::string earlierName(std::string_view targetName)
{
    return marked(targetName, kEarlierMark);
}

bool isNewFileName(std::string_view name)
{
    // "." + at least one byte of the target + "." + the ending + the mark.
    if (name.size() < 3 + kRandomLetters + kNewMark.size() || name[0] != '.' || !name.ends_with(kNewMark))
        return false;
    const std::string_view rest = name.substr(0, name.size() - kNewMark.size());
    const std::string_view ending = rest.substr(rest.size() - kRandomLetters);
    for (char c : ending) {
        if (!isLetter(c))
            return false;
    }
    return rest[rest.size() - kRandomLetters - 1] == '.';
}

bool testFails(FailingStep step, SystemError& error)
{
    std::lock_guard lock(testLock);
    for (auto fault = testFaults.begin(); fault != testFaults.end(); ++fault) {
        // Every fault of this step counts down on each call; an nth of 2 lets the first call
        // through and fails the second.
        if (fault->step != step || --fault->countdown > 0)
            continue;
        error = systemError(fault->code);
        testFaults.erase(fault);
        return true;
    }
    return false;
}

bool testWantsNamedFiles()
{
    return testNamedFiles;
}

}  // namespace newfiles

}  // namespace vantorel
