#include "app/ThirdPartyServices.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Sandbox.h"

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
    int shares = 0;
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

std::string outboxFolder()
{
    return qk::files::join(qk::Sandbox::device(), "Outbox");
}

std::string share(const std::string& platform, const std::string& text, const std::string& imagePath)
{
    int number;
    {
        std::lock_guard guard(serviceLock());
        number = ++shareState().shares;
    }
    auto seconds = static_cast<long long>(qk::now().time_since_epoch().count());
    std::string path
        = qk::files::join(outboxFolder(), "share-" + std::to_string(seconds) + "-" + std::to_string(number) + ".txt");
    std::string body = "platform: " + platform + "\n";
    if (!imagePath.empty())
        body += "picture: " + imagePath + "\n";
    body += "\n" + text + "\n";
    qk::files::createDirectories(outboxFolder());
    if (!qk::files::write(path, body)) {
        qk::NSLog("share service: cannot write " + path);
        return {};
    }
    qk::NSLog("share service: shared to " + platform + " as " + path);
    return path;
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
