#pragma once

#include "platform/foundation/Clock.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qk {

class Timer;

// A compass reading in degrees clockwise from north.
struct Heading {
    double magneticHeading = 0;
    double trueHeading = 0;
};

class LocationManager;

class LocationManagerDelegate {
public:
    virtual ~LocationManagerDelegate() = default;
    virtual void didUpdateHeading(LocationManager&, const Heading&) { }
};

// The phone's compass, read from "heading.txt" in the sandbox's device folder: one reading in
// degrees per line. Started, it reports the first line at once (on the main loop) and each
// further line `readingInterval` later, then holds the last; without the file the phone has no
// compass. Lines that are not numbers are skipped.
class LocationManager {
public:
    static constexpr Seconds readingInterval { 1.0 };

    LocationManager();
    ~LocationManager();
    LocationManager(const LocationManager&) = delete;
    LocationManager& operator=(const LocationManager&) = delete;

    static std::string headingFile();
    static bool headingAvailable();
    // The readings the file holds now; none without the file.
    static std::optional<std::vector<double>> readings();

    LocationManagerDelegate* delegate() const { return m_delegate; }
    // Non-owning; the delegate outlives the manager or clears itself.
    void setDelegate(LocationManagerDelegate* delegate) { m_delegate = delegate; }
    // Kept for the callers that set them; readings come as the file gives them.
    void setDesiredAccuracy(double accuracy) { m_desiredAccuracy = accuracy; }
    void setHeadingFilter(double filter) { m_headingFilter = filter; }

    void startUpdatingHeading();
    void stopUpdatingHeading();
    bool isUpdatingHeading() const { return m_updating; }

private:
    void report();

    LocationManagerDelegate* m_delegate = nullptr;
    double m_desiredAccuracy = 0;
    double m_headingFilter = 0;
    bool m_updating = false;
    std::vector<double> m_readings;
    std::size_t m_next = 0;
    std::shared_ptr<Timer> m_timer;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

} // namespace qk
