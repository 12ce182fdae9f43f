/*
 * Finds pictures by name in two bundle folders and compares the running system's version with a
 * minimum.
 */
#include "app/AWUtil.h"

#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/Sandbox.h"

#include <cstdlib>
#include <filesystem>

namespace AWUtil {

namespace {

qk::Image fromBundle(const std::string& bundle, const std::string& name)
{
    std::string folder = qk::Sandbox::bundle() + "/" + bundle + ".bundle/";
    for (const std::string& file : { name + "@2x.png", name + ".png" }) {
        std::error_code error;
        // With an error code, a missing folder gives false instead of throwing.
        if (std::filesystem::is_regular_file(folder + file, error))
            return qk::Image::fromFile(folder + file);
    }
    return {};
}

} // namespace

bool supportiOSVerson(float version)
{
    // strtof stops at the second dot: "6.1.3" becomes 6.1, which passes 6.0 but not 7.0.
    return std::strtof(qk::deviceInfo().systemVersion.c_str(), nullptr) >= version;
}

qk::Image getUIImageFromAWBundleWithImageName(const std::string& name)
{
    return fromBundle("AWAppWallBundle", name);
}

qk::Image imageNamedFromGameCenterBundle(const std::string& name)
{
    return fromBundle("AWAppWallGameCenter", name);
}

} // namespace AWUtil
