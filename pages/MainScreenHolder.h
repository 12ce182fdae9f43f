#pragma once

#include <memory>

namespace qk {
class ViewController;
}

// What a page opened from a hub (the tools page) asks of that hub, found with dynamic_cast on its
// opener: the main screen the hub was opened from, for pages that refresh or mark its grid.
class MainScreenHolder {
public:
    virtual ~MainScreenHolder() = default;
    virtual std::shared_ptr<qk::ViewController> qkrootviewController() const = 0;
};
