#pragma once

#include <functional>

namespace qk {

// Whether the main thread's waits for the worker pool (a headless clock's advance) give way now. A
// host sets the test (its run is asked to end), so that a worker that never finishes cannot hold
// the run; unset, they wait as long as it takes. Set and asked on the main thread.
inline std::function<bool()>& workerWaitsGiveWay()
{
    static std::function<bool()> giveWay;
    return giveWay;
}

} // namespace qk
