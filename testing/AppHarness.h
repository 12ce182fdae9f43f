#pragma once

#include "platform/host/HeadlessHost.h"

#include <string>
#include <string_view>

namespace qk::testing {

// Runs one application headless for a screen test: a fixed device class, date and time zone,
// the virtual clock, and taps, swipes, typing and clock advances by name or point.
class AppHarness : public HeadlessHost {
public:
    struct Options {
        DeviceClass device = DeviceClass::Phone4;
        std::string dateTime = "2020-05-23 10:00:00";
        std::string timeZone = "Asia/Shanghai";
        std::string home; // empty: keep the sandbox already set (a SandboxGuard's)
        double scale = 2;
        bool awaitNetwork = true; // see HostOptions
        std::optional<Size> screenSize; // see HostOptions
    };

    explicit AppHarness(DelegateFactory factory);
    AppHarness(DelegateFactory factory, Options options);

    // The visible view with that name as its class; null when missing or of another class.
    template <typename T> T* find(std::string_view name) const { return dynamic_cast<T*>(HeadlessHost::find(name)); }
    using HeadlessHost::find;

    // Scrolls the row to the middle of the table, taps its centre and lets the page answer for
    // a second.
    void tapRow(TableView& table, IndexPath path);

    // Saves a screenshot for people to look at under the build folder's test-output/, and
    // returns the file's path.
    std::string saveScreenshot(const std::string& name);

    // The label shows its whole text: nothing cut off at its right edge (one line) or bottom.
    static bool showsWholeText(const Label& label);
};

} // namespace qk::testing
