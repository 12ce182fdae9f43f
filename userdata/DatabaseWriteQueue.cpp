/*
 * Jobs leave the front of one deque and run singly, either in a drain on the global queue or on a
 * thread waiting in sync. Whichever thread sets m_running is the sole runner. The mutex guards the
 * deque and flags but is released while a job works, so jobs can be added meanwhile.
 */
#include "userdata/DatabaseWriteQueue.h"

#include "platform/foundation/Dispatch.h"

namespace {
thread_local DatabaseWriteQueue* t_running = nullptr;
}

void DatabaseWriteQueue::async(std::function<void()> job)
{
    std::lock_guard lock(m_mutex);
    m_jobs.push_back({ std::move(job), nullptr });
    if (!m_running)
        scheduleDrain();
}

void DatabaseWriteQueue::sync(const std::function<void()>& job)
{
    // Queueing here would deadlock: the running job would wait for one behind itself.
    if (t_running == this) {
        job();
        return;
    }
    bool done = false;
    std::unique_lock lock(m_mutex);
    m_jobs.push_back({ job, &done });
    while (!done) {
        if (m_running) {
            m_progress.wait(lock);
            continue;
        }
        m_running = true;
        // The deque cannot run empty first, as this caller's own job is in it.
        while (!done)
            runOne(lock);
        m_running = false;
        // async schedules no drain while m_running is set, so leftover jobs need one now.
        if (!m_jobs.empty())
            scheduleDrain();
        m_progress.notify_all();
    }
}

void DatabaseWriteQueue::runOne(std::unique_lock<std::mutex>& lock)
{
    Job job = std::move(m_jobs.front());
    m_jobs.pop_front();
    lock.unlock();
    DatabaseWriteQueue* outer = t_running;
    t_running = this;
    job.work();
    t_running = outer;
    lock.lock();
    if (job.done)
        *job.done = true;
    m_progress.notify_all();
}

// Called with the mutex held.
void DatabaseWriteQueue::scheduleDrain()
{
    if (m_drainScheduled)
        return;
    m_drainScheduled = true;
    qk::dispatchGlobal([this] { drain(); });
}

void DatabaseWriteQueue::drain()
{
    std::unique_lock lock(m_mutex);
    m_drainScheduled = false;
    if (m_running)
        return; // the runner goes on, or schedules another drain when it stops
    m_running = true;
    while (!m_jobs.empty())
        runOne(lock);
    m_running = false;
    m_progress.notify_all();
}
