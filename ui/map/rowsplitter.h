#pragma once

#include <QThreadPool>
#include <QtGlobal>
#include <functional>

namespace vantorel {

// Shares the rows of a large paint between the calling thread and one helper thread.
// Writing a whole window of pixels is bound by how fast one core fills memory, and
// two cores fill it in little more than half the time. The rows go out in chunks to
// whichever thread is free, so a helper that wakes late takes fewer. A small job stays
// on the calling thread, where waking the helper would cost more than it saves.
class RowSplitter {
public:
    RowSplitter();

    using Rows = std::function<void(int first, int last)>;

    // Calls rows over every row from first to last (inclusive) exactly once, in parts
    // that may run at the same time on the two threads, and returns when all are done.
    // pixels is the job's size, which decides whether the helper is worth waking.
    void run(int first, int last, qsizetype pixels, const Rows& rows);

    // Jobs smaller than this (in pixels) stay on the calling thread.
    static constexpr qsizetype kSmallestShared = qsizetype(1) << 18;

private:
    QThreadPool m_helper;  // one thread, kept from one paint to the next
};

}  // namespace vantorel
