#pragma once

#include <QtGlobal>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace vantorel {

// Shares the rows of a large paint between the calling thread and one helper thread.
// Writing a whole window of pixels is bound by how fast one core fills memory, and
// two cores fill it in little more than half the time. The rows go out in chunks to
// whichever thread is free, so a helper that wakes late takes fewer. A small job stays
// on the calling thread, where waking the helper would cost more than it saves.
class RowSplitter {
public:
    RowSplitter() = default;
    ~RowSplitter();
    RowSplitter(const RowSplitter&) = delete;
    RowSplitter& operator=(const RowSplitter&) = delete;

    using Rows = std::function<void(int first, int last)>;

    // Calls rows over every row from first to last (inclusive) exactly once, in parts
    // that may run at the same time on the two threads, and returns when all are done.
    // pixels is the job's size, which decides whether the helper is worth waking.
    void run(int first, int last, qsizetype pixels, const Rows& rows);

    // Jobs smaller than this (in pixels) stay on the calling thread.
    static constexpr qsizetype kSmallestShared = qsizetype(1) << 18;

private:
    struct Job {
        const Rows* rows = nullptr;
        int first = 0;
        int last = -1;
        int chunkRows = 1;
        int chunks = 0;
        std::atomic<int> next{0};
    };

    static void work(Job& job);
    void helperLoop();

    std::thread m_helper;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    Job* m_job = nullptr;      // handed to the helper; null when it has none
    bool m_helperBusy = false;
    bool m_stopping = false;
};

}  // namespace vantorel
