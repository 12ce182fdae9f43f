#pragma once

#include <memory>

namespace qk {
class View;
class ViewController;
} // namespace qk

// What the weather page asks of its forecast sub-view (the page "WeatherViewController", made
// through the page registry) after a weather answer. The sub-view implements it beside being a
// page; the weather page finds it with dynamic_cast.
class WeatherForecastPanel {
public:
    virtual ~WeatherForecastPanel() = default;

    // The weather page that holds the sub-view (not owned).
    virtual void setQkweatherviewcontroller(std::weak_ptr<qk::ViewController> page) = 0;
    // Lays the sub-view out and fills it again from the page-text cache and the curve data.
    virtual void reloadFromCache() = 0;
    // Redraws the date strip (its qkweatherdateview).
    virtual void redrawDateStrip() = 0;
    // The life-index panel, hidden while an answer is read.
    virtual qk::View* zhiShuView() = 0;
    // Sets the five life-index labels from the cache.
    virtual void updateWeaterInfo() = 0;
};
