#include "ui/map/rowsplitter.h"

#include <algorithm>

namespace vantorel {

namespace {

// Enough chunks that neither thread waits long for the other at the end.
constexpr int kChunksPerJob = 16;

}  // namespace

RowSplitter::~RowSplitter()
{
    if (!m_helper.joinable())
        return;
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    m_helper.join();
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
    if (!m_helper.joinable())
        m_helper = std::thread([this] { helperLoop(); });

    Job job;
    job.rows = &rows;
    job.first = first;
    job.last = last;
    job.chunkRows = std::max(1, (count + kChunksPerJob - 1) / kChunksPerJob);
    job.chunks = (count + job.chunkRows - 1) / job.chunkRows;
    {
        std::lock_guard lock(m_mutex);
        m_job = &job;
        m_helperBusy = true;
    }
    m_wake.notify_one();
    work(job);
    // The job lives on this stack: wait until the helper has let go of it, whether
    // it took chunks or woke only after all were done.
    std::unique_lock lock(m_mutex);
    m_done.wait(lock, [this] { return !m_helperBusy; });
}

void RowSplitter::work(Job& job)
{
    for (int chunk = job.next.fetch_add(1); chunk < job.chunks; chunk = job.next.fetch_add(1)) {
        const int from = job.first + chunk * job.chunkRows;
        (*job.rows)(from, std::min(job.last, from + job.chunkRows - 1));
    }
}

void RowSplitter::helperLoop()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || m_job; });
        if (m_stopping)
            return;
        Job* job = m_job;
        m_job = nullptr;
        lock.unlock();
        work(*job);
        lock.lock();
        m_helperBusy = false;
        m_done.notify_one();
    }
}

}  // namespace vantorel
