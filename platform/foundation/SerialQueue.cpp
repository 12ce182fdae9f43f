#include "platform/foundation/SerialQueue.h"

#include "platform/foundation/Dispatch.h"

#include <deque>
#include <mutex>

namespace qk {

struct SerialQueue::State {
    std::mutex mutex;
    std::deque<std::function<void()>> jobs;
    bool draining = false; // a worker is taking jobs
};

SerialQueue::SerialQueue()
    : m_state(std::make_shared<State>())
{
}

void SerialQueue::async(std::function<void()> work)
{
    {
        std::lock_guard lock(m_state->mutex);
        m_state->jobs.push_back(std::move(work));
        if (m_state->draining)
            return;
        m_state->draining = true;
    }
    dispatchGlobal([state = m_state] {
        for (;;) {
            std::function<void()> job;
            {
                std::lock_guard lock(state->mutex);
                if (state->jobs.empty()) {
                    state->draining = false;
                    return;
                }
                job = std::move(state->jobs.front());
                state->jobs.pop_front();
            }
            job();
        }
    });
}

} // namespace qk
