#include "platform/foundation/Dispatch.h"

#include <condition_variable>
#include <deque>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace qk {

namespace {

class WorkerPool {
public:
    WorkerPool()
    {
        // Finished work posts to the main loop, so that loop must outlive the pool's threads.
        RunLoop::main();
        for (int i = 0; i < threadCount; ++i)
            m_threads.emplace_back([this] { serve(); });
    }

    ~WorkerPool()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
            m_queue.clear();
        }
        m_wake.notify_all();
        // At exit nobody pumps the main loop any more: release workers waiting in dispatchMainSync.
        RunLoop::main().discardPending();
        for (auto& thread : m_threads)
            thread.join();
    }

    void add(std::function<void()> work)
    {
        {
            std::lock_guard lock(m_mutex);
            m_queue.push_back(std::move(work));
        }
        m_wake.notify_one();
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

void dispatchMain(std::function<void()> task)
{
    RunLoop::main().post(std::move(task));
}

void dispatchMainSync(std::function<void()> task)
{
    auto& loop = RunLoop::main();
    if (loop.isMainThread()) {
        task();
        return;
    }
    // Releases the waiting thread also when the loop drops the task unrun (discardPending), rather
    // than leaving it blocked for good.
    struct Handoff {
        std::promise<void> finished;
        ~Handoff() { finished.set_value(); }
    };
    auto handoff = std::make_shared<Handoff>();
    auto waited = handoff->finished.get_future();
    loop.post([handoff = std::move(handoff), task = std::move(task)]() mutable {
        task();
        handoff.reset();
    });
    waited.wait();
}

void dispatchGlobal(std::function<void()> work)
{
    pool().add(std::move(work));
}

} // namespace qk
