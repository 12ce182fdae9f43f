#pragma once

#include "platform/device/DeviceFiles.h"

#include <optional>
#include <string>

namespace qk {

// The phone's camera, fed from Device/Camera: each shot hands over the next picture there (jpg,
// jpeg, png, in name order) and moves it to Device/Camera/Taken, so the shot after gets the one
// after. With no picture left there is nothing to hand over, as when the user cancels.
class Camera {
public:
    static std::string folder();
    static std::optional<DeviceFile> takePicture();
};

} // namespace qk
