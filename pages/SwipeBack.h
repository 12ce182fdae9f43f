#pragma once

#include <functional>

namespace qk {
class View;
}

// A swipe to the right anywhere on `view` runs `back`: how the tool and birth-chart pages are left.
void addSwipeBack(qk::View& view, std::function<void()> back);
