#include "app/ThirdPartyServices.h"

#include "platform/foundation/Log.h"

#include <mutex>

namespace {

std::mutex& serviceLock()
{
    static std::mutex lock;
    return lock;
}

struct ShareState {
    std::string appKey;
    std::vector<SharePlatform> platforms;
};

ShareState& shareState()
{
    static ShareState state;
    return state;
}

SpeechService::Setup& speechSetup()
{
    static SpeechService::Setup setup;
    return setup;
}

} // namespace

namespace ShareService {

void registerApp(const std::string& key)
{
    std::lock_guard guard(serviceLock());
    shareState().appKey = key;
    qk::NSLog("share service: registered app " + key);
}

void connectPlatform(const std::string& name, std::map<std::string, std::string> values)
{
    std::lock_guard guard(serviceLock());
    shareState().platforms.push_back({ name, std::move(values) });
    qk::NSLog("share service: connected " + name);
}

const std::string& appKey()
{
    return shareState().appKey;
}

std::vector<SharePlatform> platforms()
{
    std::lock_guard guard(serviceLock());
    return shareState().platforms;
}

void reset()
{
    std::lock_guard guard(serviceLock());
    shareState() = {};
}

} // namespace ShareService

namespace SpeechService {

void setUp(Setup setup)
{
    qk::NSLog("speech service: " + setup.initParameters);
    std::lock_guard guard(serviceLock());
    speechSetup() = std::move(setup);
}

const Setup& setup()
{
    return speechSetup();
}

void reset()
{
    std::lock_guard guard(serviceLock());
    speechSetup() = {};
}

} // namespace SpeechService
