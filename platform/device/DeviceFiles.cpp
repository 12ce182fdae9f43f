#include "platform/device/DeviceFiles.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Strings.h"

#include <algorithm>
#include <cctype>

namespace qk {

std::string asciiLowered(std::string_view text)
{
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(), [](unsigned char c) { return std::tolower(c); });
    return result;
}

std::vector<DeviceFile> readDeviceFiles(const std::string& folder, std::string_view extension, std::string_view kind)
{
    std::vector<DeviceFile> result;
    for (const std::string& name : files::list(folder)) {
        if (!hasSuffix(asciiLowered(name), asciiLowered(extension)))
            continue;
        std::string path = files::join(folder, name);
        auto contents = files::isDirectory(path) ? std::nullopt : files::read(path);
        if (!contents) {
            logWarning(std::string(kind) + " file skipped, cannot be read: " + path);
            continue;
        }
        result.push_back({ name, path, std::move(*contents) });
    }
    return result;
}

} // namespace qk
