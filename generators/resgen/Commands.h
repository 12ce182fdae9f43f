#pragma once

#include <string>
#include <vector>

namespace resgen {

// Each returns the process exit code, after a message on stderr when it fails.
int buildCaptions(const std::string& simplifiedOut, const std::string& traditionalOut, const std::string& overrides,
    const std::vector<std::string>& sources);
// `overrides` (may be empty): lines of list name, simplified text and traditional text that
// replace OpenCC's conversion of that exact text in the twin of the named list.
// `simplifiedKeys`: the traditional twin keeps the simplified dictionary keys.
int buildPlist(const std::string& source, const std::string& simplifiedOut, const std::string& traditionalOut,
    const std::string& overrides, bool simplifiedKeys = false);
// The "word" lines of `listName` in `overrides`, checked as the twin's build checks them, alone in
// `out` for the program's own conversions.
int writeReviewedWords(const std::string& overrides, const std::string& listName, const std::string& out);
int buildDatabase(const std::string& out, const std::string& dataFolder);

} // namespace resgen
