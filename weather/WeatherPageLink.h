#pragma once

#include <string>

// What the forecast view and the city pages ask of the weather page behind them, found with
// dynamic_cast on the page they were given.
class WeatherPageLink {
public:
    virtual ~WeatherPageLink() = default;
    // "1": the current city was switched, so the next build fetches at once.
    virtual void setQiehuanchengshi(const std::string& flag) = 0;
    // Loads the page again for the current city.
    virtual void reload() = 0;
    // Takes the forecast view's root view off the page.
    virtual void removeForecastView() = 0;
    // Re-applies the scroll fade for the page's scroll view (scrollViewDidScroll: with
    // backScrollView).
    virtual void scrollBackScrollView() = 0;
};
