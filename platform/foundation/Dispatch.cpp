#include "platform/foundation/Dispatch.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace qk {

namespace {

// Kept outside the pool so that asking does not start its threads.
std::atomic<int> jobsInFlight { 0 };
std::atomic<bool> stopping { false };

class WorkerPool {
public:
    WorkerPool()
    {
        // Finished work posts to the main loop, so that loop must outlive the pool's threads.
        RunLoop::main();
        for (int i = 0; i < threadCount; ++i)
            m_threads.emplace_back([this] { serve(); });
    }

    ~WorkerPool() { shutDown(); }

    void shutDown()
    {
        stopping = true;
        std::deque<std::function<void()>> dropped; // destroyed outside the lock
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
            dropped.swap(m_queue);
            jobsInFlight -= int(dropped.size());
        }
        m_wake.notify_all();
        // At exit nobody pumps the main loop any more. Refusing its posts releases a worker waiting
        // in dispatchMainSync now and any that would wait later, so every worker can be joined.
        RunLoop::main().shutDown();
        for (auto& thread : m_threads) {
            if (thread.joinable())
                thread.join();
        }
    }

    bool add(std::function<void()> work)
    {
        {
            std::lock_guard lock(m_mutex);
            if (m_stopping)
                return false;
            m_queue.push_back(std::move(work));
            ++jobsInFlight;
        }
        m_wake.notify_one();
        return true;
    }

private:
    static constexpr int threadCount = 4;

    void serve()
    {
        for (;;) {
            std::function<void()> work;
            {
                std::unique_lock lock(m_mutex);
                m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
                if (m_stopping)
                    return;
                work = std::move(m_queue.front());
                m_queue.pop_front();
            }
            work();
            work = nullptr; // its captures go before the job counts as done
            if (--jobsInFlight == 0)
                RunLoop::main().wake();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_queue;
    bool m_stopping { false };
    std::vector<std::thread> m_threads;
};

WorkerPool& pool()
{
    static WorkerPool pool;
    return pool;
}

} // namespace

void dispatchMain(Owner owner, std::function<void()> task)
{
    RunLoop::main().post(std::move(owner), std::move(task));
}

bool dispatchMainSync(std::function<void()> task)
{
    auto& loop = RunLoop::main();
    if (loop.isMainThread()) {
        task();
        return true;
    }
    // Releases the waiting thread also when the loop drops the task unrun (discardPending), rather
    // than leaving it blocked for good.
    struct Handoff {
        std::promise<void> finished;
        ~Handoff() { finished.set_value(); }
    };
    auto handoff = std::make_shared<Handoff>();
    auto waited = handoff->finished.get_future();
    auto ran = std::make_shared<std::atomic<bool>>(false);
    loop.post(Owner(), [handoff = std::move(handoff), task = std::move(task), ran]() mutable {
        task();
        *ran = true;
        handoff.reset();
    });
    waited.wait();
    return *ran;
}

bool dispatchGlobal(std::function<void()> work)
{
    return pool().add(std::move(work));
}

void shutDownGlobalQueue()
{
    pool().shutDown();
}

bool globalQueueStopping()
{
    return stopping;
}

int globalJobsInFlight()
{
    return jobsInFlight;
}

} // namespace qk
