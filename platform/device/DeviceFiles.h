#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qk {

struct DeviceFile {
    std::string name;
    std::string path;
    std::string contents;
};

// The files of a device folder whose names end in `extension` (".ics", in any case), in the order
// of their names. A file that cannot be read is left out with a log line naming `kind` and the path.
std::vector<DeviceFile> readDeviceFiles(const std::string& folder, std::string_view extension, std::string_view kind);

// ASCII letters lowered; other bytes, UTF-8 ones included, stay.
std::string asciiLowered(std::string_view text);

} // namespace qk
