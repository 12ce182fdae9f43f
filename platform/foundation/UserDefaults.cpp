#include "platform/foundation/UserDefaults.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Sandbox.h"

#include <filesystem>
#include <map>

namespace qk {

namespace {

std::mutex s_registryMutex;
std::map<std::string, std::unique_ptr<UserDefaults>>& registry()
{
    static std::map<std::string, std::unique_ptr<UserDefaults>> domains;
    return domains;
}

std::mutex s_languagesMutex;
std::vector<std::string> defaultLanguages()
{
    return { "zh-Hans" };
}
std::vector<std::string>& preferredLanguages()
{
    static std::vector<std::string> languages = defaultLanguages();
    return languages;
}

constexpr const char* languagesKey = "AppleLanguages";
// Registry key of the standard domain; suite names start with a letter, never with a blank.
constexpr const char* standardKey = " standard";

} // namespace

UserDefaults::UserDefaults(std::string path)
    : m_kind(Kind::File)
    , m_name(std::move(path))
{
}

UserDefaults::UserDefaults(Kind kind, std::string name)
    : m_kind(kind)
    , m_name(std::move(name))
{
}

UserDefaults& UserDefaults::standard()
{
    std::lock_guard lock(s_registryMutex);
    auto& domain = registry()[standardKey];
    if (!domain)
        domain.reset(new UserDefaults(Kind::Standard, {}));
    return *domain;
}

UserDefaults& UserDefaults::suite(const std::string& name)
{
    std::lock_guard lock(s_registryMutex);
    auto& domain = registry()[name];
    if (!domain)
        domain.reset(new UserDefaults(Kind::Suite, name));
    return *domain;
}

void UserDefaults::resetAll()
{
    {
        std::lock_guard lock(s_registryMutex);
        for (auto& [name, domain] : registry())
            domain->forget();
    }
    std::lock_guard lock(s_languagesMutex);
    preferredLanguages() = defaultLanguages();
}

void UserDefaults::setPreferredLanguages(std::vector<std::string> languages)
{
    std::lock_guard lock(s_languagesMutex);
    preferredLanguages() = std::move(languages);
}

void UserDefaults::forget()
{
    std::lock_guard lock(m_mutex);
    m_values = Plist();
    m_loadedPath.clear();
    m_loaded = false;
    m_dirty = false;
}

std::string UserDefaults::path() const
{
    switch (m_kind) {
    case Kind::File:
        return m_name;
    case Kind::Standard:
        return files::join(Sandbox::preferences(), Sandbox::bundleIdentifier() + ".plist");
    case Kind::Suite:
        return files::join(Sandbox::appGroupContainer(m_name), "Library/Preferences/" + m_name + ".plist");
    }
    return {};
}

void UserDefaults::load() const
{
    if (m_loaded)
        return;
    m_loaded = true;
    m_loadedPath = path();
    // No file yet is the normal first launch, not worth a log line.
    Plist values = files::exists(m_loadedPath) ? Plist::readFile(m_loadedPath) : Plist();
    m_values = values.type() == Plist::Type::Dictionary ? values : Plist::dictionary();
}

bool UserDefaults::save()
{
    const std::string& file = m_loadedPath;
    std::filesystem::path folder = std::filesystem::path(file).parent_path();
    if (!folder.empty())
        files::createDirectories(folder.string());
    m_dirty = !m_values.writeFile(file, Plist::Atomically::Yes);
    return !m_dirty;
}

Plist UserDefaults::objectForKey(const std::string& key) const
{
    {
        std::lock_guard lock(m_mutex);
        load();
        if (m_values.contains(key))
            return m_values.get(key).deepCopy();
    }
    if (key != languagesKey)
        return {};
    std::lock_guard lock(s_languagesMutex);
    Plist languages = Plist::array();
    for (const std::string& language : preferredLanguages())
        languages.append(language);
    return languages;
}

std::string UserDefaults::stringForKey(const std::string& key) const
{
    return objectForKey(key).string();
}

std::int64_t UserDefaults::integerForKey(const std::string& key) const
{
    return objectForKey(key).integer();
}

bool UserDefaults::boolForKey(const std::string& key) const
{
    return objectForKey(key).boolean();
}

void UserDefaults::setObject(const std::string& key, Plist value)
{
    std::lock_guard lock(m_mutex);
    load();
    if (value.isNull())
        m_values.remove(key);
    else
        m_values.set(key, value.deepCopy());
    save();
}

void UserDefaults::removeObject(const std::string& key)
{
    std::lock_guard lock(m_mutex);
    load();
    if (!m_values.contains(key))
        return;
    m_values.remove(key);
    save();
}

bool UserDefaults::synchronize()
{
    std::lock_guard lock(m_mutex);
    if (m_dirty)
        return save();
    m_loaded = false;
    load();
    return true;
}

} // namespace qk
