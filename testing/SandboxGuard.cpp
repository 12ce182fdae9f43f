#include "testing/SandboxGuard.h"

#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Strings.h"
#include "platform/foundation/UserDefaults.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <stdexcept>

namespace qk {

TimeZoneGuard::TimeZoneGuard(const std::string& zone)
{
    if (const char* previous = std::getenv("TZ"))
        m_previous = previous;
    ::setenv("TZ", zone.c_str(), 1);
    ::tzset();
}

TimeZoneGuard::~TimeZoneGuard()
{
    if (m_previous)
        ::setenv("TZ", m_previous->c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

std::vector<std::string> keptAside(const std::string& path)
{
    std::filesystem::path file(path);
    std::string prefix = file.filename().string() + ".";
    std::vector<std::string> kept;
    for (const std::string& name : files::list(file.parent_path().string())) {
        if (name.starts_with(prefix) && name.ends_with(".unreadable"))
            kept.push_back(files::join(file.parent_path().string(), name));
    }
    // Same stamp: "-2" comes after the plain name.
    std::stable_sort(kept.begin(), kept.end(),
        [](const std::string& a, const std::string& b) { return a.size() != b.size() ? a.size() < b.size() : a < b; });
    return kept;
}

SandboxGuard::SandboxGuard()
    : SandboxGuard(Options {})
{
}

SandboxGuard::SandboxGuard(Options options)
    : m_timeZone(options.timeZone)
    , m_previousHome(Sandbox::home())
    , m_previousBundle(Sandbox::bundle())
{
    std::string pattern = (std::filesystem::temp_directory_path() / "qk-sandbox-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a sandbox folder in " + pattern);
    m_root = pattern;
    m_home = files::join(m_root, "home");
    m_bundle = options.bundle.empty() ? files::join(m_root, "bundle") : options.bundle;
    files::createDirectories(m_bundle);

    UserDefaults::resetAll();
    Sandbox::setHome(m_home);
    Sandbox::setBundle(m_bundle);
    m_logFile = Sandbox::logFile();
}

SandboxGuard::~SandboxGuard()
{
    UserDefaults::resetAll();
    Sandbox::setHome(m_previousHome);
    Sandbox::setBundle(m_previousBundle);
    files::remove(m_root);
}

std::vector<std::string> SandboxGuard::logLines() const
{
    std::optional<std::string> text = files::read(m_logFile);
    if (!text || text->empty())
        return {};
    std::vector<std::string> lines = split(*text, "\n");
    if (lines.back().empty())
        lines.pop_back();
    return lines;
}

std::string builtBundle()
{
    const char* build = std::getenv("QK_BUILD_DIR");
    return build ? std::string(build) + "/bundle" : std::string();
}

} // namespace qk
