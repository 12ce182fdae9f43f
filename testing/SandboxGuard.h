#pragma once

#include <optional>
#include <string>
#include <vector>

namespace qk {

// Sets the process's time zone (TZ and tzset) for its lifetime and puts the previous one back.
class TimeZoneGuard {
public:
    explicit TimeZoneGuard(const std::string& zone);
    ~TimeZoneGuard();
    TimeZoneGuard(const TimeZoneGuard&) = delete;
    TimeZoneGuard& operator=(const TimeZoneGuard&) = delete;

private:
    std::optional<std::string> m_previous;
};

// The bundle the build made (QK_BUILD_DIR/bundle, as CTest sets it); empty outside CTest.
std::string builtBundle();

// The copies of `path` that files::keepAside made, oldest name first.
std::vector<std::string> keptAside(const std::string& path);

// A throw-away sandbox for one test: a fresh home (removed afterwards), a bundle folder (the
// given one, else an empty one), a fixed time zone, user defaults forgotten before and after,
// and the log written to the home's log file. The previous home and bundle come back afterwards.
class SandboxGuard {
public:
    struct Options {
        std::string bundle; // empty: a new empty folder
        std::string timeZone { "Asia/Shanghai" };
    };
    SandboxGuard();
    explicit SandboxGuard(Options options);
    ~SandboxGuard();
    SandboxGuard(const SandboxGuard&) = delete;
    SandboxGuard& operator=(const SandboxGuard&) = delete;

    const std::string& home() const { return m_home; }
    const std::string& bundle() const { return m_bundle; }
    const std::string& logFile() const { return m_logFile; }
    // The lines logged since the sandbox was set up.
    std::vector<std::string> logLines() const;

private:
    TimeZoneGuard m_timeZone;
    std::string m_root;
    std::string m_home;
    std::string m_bundle;
    std::string m_logFile;
    std::string m_previousHome;
    std::string m_previousBundle;
};

} // namespace qk
