#pragma once

#include <string>

// Paths of the greeting library and the one write of an own greeting.
namespace SMSMethod {

// The bundle's resource of that name and type; empty when the bundle lacks it.
std::string resourcePath(const std::string& name, const std::string& type);
// Documents/<name>.
std::string docomentPath(const std::string& name);
// Stores the user's own greeting (category 3) in the database at `path`; nothing happens when
// the database does not open. True once stored.
bool insertDesignData(const std::string& path, const std::string& text);

} // namespace SMSMethod
