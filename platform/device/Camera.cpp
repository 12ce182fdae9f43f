#include "platform/device/Camera.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Sandbox.h"

#include <array>

namespace qk {

std::string Camera::folder()
{
    return files::join(Sandbox::device(), "Camera");
}

std::optional<DeviceFile> Camera::takePicture()
{
    constexpr std::array extensions { ".jpg", ".jpeg", ".png" };
    for (const auto& name : files::list(folder())) {
        std::string lowered = asciiLowered(name);
        bool picture = false;
        for (std::string_view e : extensions)
            picture = picture || (lowered.size() > e.size() && lowered.ends_with(e));
        std::string path = files::join(folder(), name);
        if (!picture || files::isDirectory(path))
            continue;
        auto bytes = files::read(path);
        if (!bytes) {
            NSLog("camera: cannot read " + path);
            continue;
        }
        std::string taken = files::join(folder(), "Taken");
        files::createDirectories(taken);
        std::string to = files::join(taken, name);
        files::remove(to);
        if (!files::move(path, to))
            NSLog("camera: cannot move " + path + " aside; it will be taken again");
        return DeviceFile { name, to, std::move(*bytes) };
    }
    return std::nullopt;
}

} // namespace qk
