#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

// The one line in which every write to a database file waits its turn. Jobs run one at a time in
// the order they were added, whichever thread adds them. An asynchronous job runs on the worker
// pool; a caller that waits for its job takes the runner's part itself when no one else is
// running, so waiting callers on the worker pool never starve the queue of threads.
class DatabaseWriteQueue {
public:
    DatabaseWriteQueue() = default;
    DatabaseWriteQueue(const DatabaseWriteQueue&) = delete;
    DatabaseWriteQueue& operator=(const DatabaseWriteQueue&) = delete;

    // Queues `job` and returns at once.
    void async(std::function<void()> job);
    // Queues `job` and returns when it has run, after every job queued before it. A job that
    // itself writes through the same queue runs that write at once, in its own turn.
    void sync(const std::function<void()>& job);

private:
    struct Job {
        std::function<void()> work;
        bool* done = nullptr; // set when the job has run, for a waiting caller
    };

    void runOne(std::unique_lock<std::mutex>& lock);
    void scheduleDrain();
    void drain();

    std::mutex m_mutex;
    std::condition_variable m_progress;
    std::deque<Job> m_jobs;
    bool m_running = false;
    bool m_drainScheduled = false;
};
