#pragma once

#include "platform/foundation/PropertyList.h"

#include <memory>
#include <string>

namespace qk {

// A defaults domain kept as a property list in the sandbox: the standard set in
// Library/Preferences, a suite in its app-group container's Library/Preferences.
class UserDefaults {
public:
    static UserDefaults& standard();
    // The suite of an app group ("group.…"); the same object for the same name.
    static UserDefaults& suite(const std::string& name);
    // Forgets every loaded domain (tests, and the host after changing the sandbox).
    static void resetAll();

    Plist objectForKey(const std::string& key) const;
    std::string stringForKey(const std::string& key) const; // "" when absent
    std::int64_t integerForKey(const std::string& key) const; // 0 when absent
    bool boolForKey(const std::string& key) const;
    void setObject(const std::string& key, Plist value);
    void removeObject(const std::string& key);
    bool synchronize(); // writes the domain's file now

    // The preferred-languages list read as "AppleLanguages"; set by the host.
    static void setPreferredLanguages(std::vector<std::string> languages);

    explicit UserDefaults(std::string path);

private:
    void load() const;
    std::string m_path;
    mutable Plist m_values;
    mutable bool m_loaded { false };
};

} // namespace qk
