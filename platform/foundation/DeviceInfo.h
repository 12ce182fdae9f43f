#pragma once

#include <string>

namespace qk {

// What the running phone reports about itself: the main screen and the system. The host sets it
// before the application starts (from its device class); code reads it through deviceInfo().
struct DeviceInfo {
    double screenWidth = 320; // points
    double screenHeight = 568;
    double scale = 2; // pixels per point
    bool hasScreenMode = true; // whether the screen reports a current mode
    std::string systemVersion = "8.0";
    std::string machine = "x86_64"; // hardware model text ("iPhone7,2")

    double modeWidth() const { return screenWidth * scale; }
    double modeHeight() const { return screenHeight * scale; }
};

DeviceInfo deviceInfo();
void setDeviceInfo(DeviceInfo info);

} // namespace qk
