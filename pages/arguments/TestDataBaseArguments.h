#pragma once

#include <memory>

namespace qk {
class ViewController;
}

// The city manager. The forecast view opens it for itself (setWeatherviewcontroller: the opener);
// the weather page opens it as its own (setQkweatherviewcontroller: the opener) and hands on its
// forecast view.
struct TestDataBaseArguments {
    // The opener is the weather page: it becomes qkweatherviewcontroller.
    bool openedByWeatherPage = false;
    // setWeatherviewcontroller: the forecast view; empty when the opener is the forecast view.
    std::weak_ptr<qk::ViewController> weatherviewcontroller;
};
