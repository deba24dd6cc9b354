#include "ui/map/rowsplitter.h"

#include <QSemaphore>
#include <algorithm>
#include <atomic>
#include <thread>

namespace vantorel {

namespace {

// Enough chunks that neither thread waits long for the other at the end.
constexpr int kChunksPerJob = 16;

}  // namespace

RowSplitter::RowSplitter()
{
    m_helper.setMaxThreadCount(1);
    m_helper.setExpiryTimeout(-1);
}

void RowSplitter::run(int first, int last, qsizetype pixels, const Rows& rows)
{
    if (last < first)
        return;
    const int count = last - first + 1;
    if (pixels < kSmallestShared || count < 2 || std::thread::hardware_concurrency() < 2) {
        rows(first, last);
        return;
    }
    const int chunkRows = std::max(1, (count + kChunksPerJob - 1) / kChunksPerJob);
    const int chunks = (count + chunkRows - 1) / chunkRows;
    std::atomic<int> next{0};
    const auto work = [&] {
        for (int chunk = next++; chunk < chunks; chunk = next++) {
            const int from = first + chunk * chunkRows;
            rows(from, std::min(last, from + chunkRows - 1));
        }
    };
    // Everything the helper uses lives on this stack: wait for it to let go, whether
    // it took chunks or woke only after all were done.
    QSemaphore helperDone;
    m_helper.start([&] {
        work();
        helperDone.release();
    });
    work();
    helperDone.acquire();
}

}  // namespace vantorel
