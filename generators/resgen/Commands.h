#pragma once

#include <string>
#include <vector>

namespace resgen {

// Each returns the process exit code, after a message on stderr when it fails.
int buildCaptions(const std::string& simplifiedOut, const std::string& traditionalOut, const std::string& overrides,
    const std::vector<std::string>& sources);
int buildPlist(const std::string& source, const std::string& simplifiedOut, const std::string& traditionalOut);
int buildDatabase(const std::string& out, const std::string& dataFolder);

} // namespace resgen
