#pragma once

#include <functional>
#include <memory>

namespace qk {

// Work that must not overlap (a database's writes): runs one job at a time, in the order added, on
// the worker pool. Jobs already added still run after the queue object is destroyed.
class SerialQueue {
public:
    SerialQueue();

    void async(std::function<void()> work);

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace qk
