#pragma once

#include <string>
#include <vector>

namespace qk {

// Links the application hands to the system to open outside itself (store pages, review pages).
// Nothing here reaches the outside: each link is logged and appended to the file
// "opened-links.txt" of the sandbox's device folder, where a test or the user sees what was asked.
namespace ExternalLinks {

inline constexpr const char* fileName = "opened-links.txt";

// Always reports success, as the system's opener does for a well-formed link.
bool open(const std::string& url);
// The links opened in this sandbox, oldest first.
std::vector<std::string> opened();

} // namespace ExternalLinks

} // namespace qk
