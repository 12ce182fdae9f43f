#pragma once

#include <map>
#include <string>
#include <vector>

// Stand-ins for the outside services a phone application registers with at launch: the social
// share client and the speech client. They reach nothing outside this machine: each records what
// it was asked (and logs it), a share is written as a file into the sandbox's outbox folder, and
// every call reports success.

// One platform the share client was connected to, with the values it was given.
struct SharePlatform {
    std::string name;
    std::map<std::string, std::string> values;
};

namespace ShareService {

void registerApp(const std::string& appKey);
void connectPlatform(const std::string& name, std::map<std::string, std::string> values = {});

// What the share client holds now.
const std::string& appKey();
std::vector<SharePlatform> platforms();

// Shares themselves are written to the outbox by qk::Outbox::share.

// Forgets the registration (tests, a new launch in the same process).
void reset();

} // namespace ShareService

namespace SpeechService {

struct Setup {
    int logLevel = 0; // -1: no log file
    bool consoleLog = false;
    std::string logPath;
    std::string initParameters; // "appid=…,timeout=…"
    bool statisticsDebug = false;
    bool statisticsCatchesExceptions = false;
    std::string statisticsAppId;
    bool statisticsLocation = false;
};

void setUp(Setup setup);
// The last set-up; empty texts and zeros before any.
const Setup& setup();
void reset();

} // namespace SpeechService
