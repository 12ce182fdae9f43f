#pragma once

#include <optional>
#include <string>

namespace resgen {

// Whether the script converter opened; says why not on stderr.
bool converterReady();
// The traditional twin of a text, file names kept as written; none, after the reason on stderr,
// when the converter cannot make it, which fails the build step: no twin ships half simplified.
std::optional<std::string> traditionalTwin(const std::string& text);

} // namespace resgen
