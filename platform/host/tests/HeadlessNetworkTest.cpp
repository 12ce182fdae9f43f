#include "platform/foundation/Timer.h"
#include "platform/net/HTTPClient.h"
#include "platform/ui/Application.h"
#include "testing/AppHarness.h"
#include "testing/LocalContentServer.h"
#include "testing/SandboxGuard.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

using namespace qk;

namespace {

// At launch it asks the server for one file, and for a second one once the first has answered; a
// call one second on notes which answers it has by then, as a screen's delayed call would.
struct ChainingApp : ApplicationDelegate {
    std::string first, second;
    std::shared_ptr<int> life = std::make_shared<int>(0);
    std::vector<std::string> answered;
    std::optional<std::vector<std::string>> answeredAtOneSecond;

    bool didFinishLaunching(Application&) override
    {
        HTTPClient::shared().send(HTTPRequest::get(first), Owner(life), [this](HTTPResult) {
            answered.push_back("first");
            HTTPClient::shared().send(
                HTTPRequest::get(second), Owner(life), [this](HTTPResult) { answered.push_back("second"); });
        });
        performAfterDelay(Owner(life), Seconds(1.0), [this] { answeredAtOneSecond = answered; });
        return true;
    }
};

// At launch it asks a server that never answers, within a short time-out, and notes whether
// that failure was heard when its picture is taken.
struct UnansweredApp : ApplicationDelegate {
    std::string url;
    std::shared_ptr<int> life = std::make_shared<int>(0);
    bool failed = false;

    bool didFinishLaunching(Application&) override
    {
        auto request = HTTPRequest::get(url);
        request.timeout = Seconds(0.3);
        HTTPClient::shared().send(
            request, Owner(life), [this](HTTPResult result) { failed = result.error == HTTPError::TimedOut; });
        return true;
    }
};

} // namespace

// The picture taken once a request's time-out has passed while the host waited shows its failure
// in every run, however the transfer's own time-out raced the host's wait.
TEST(HeadlessNetwork, APictureAfterATimeOutShowsItsFailure)
{
    SandboxGuard sandbox;
    qk::testing::LocalContentServer server;
    server.setFixture("/never.txt", { .body = "never", .delay = std::chrono::hours(1) });
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        auto app = std::make_shared<UnansweredApp>();
        app->url = server.url("/never.txt");
        qk::testing::AppHarness harness([&] { return app; });
        ASSERT_TRUE(harness.launch());
        harness.screenshot();
        EXPECT_TRUE(app->failed);
    }
    server.server().releaseHeld();
}

// However late in real time the server answers, and whatever an answer asks next, the answers come
// before the clock passes a timer, so a script's run sees them at the same point of its clock.
TEST(HeadlessNetwork, AnswersAndTheRequestsTheyMakeLandBeforeTheClockPassesATimer)
{
    for (auto delay : { std::chrono::milliseconds(0), std::chrono::milliseconds(300) }) {
        SCOPED_TRACE(delay.count());
        SandboxGuard sandbox;
        qk::testing::LocalContentServer server;
        server.setFixture("/first.txt", { .body = "1", .delay = delay });
        server.setFixture("/second.txt", { .body = "2", .delay = delay });
        auto app = std::make_shared<ChainingApp>();
        app->first = server.url("/first.txt");
        app->second = server.url("/second.txt");
        qk::testing::AppHarness harness([&] { return app; });
        ASSERT_TRUE(harness.launch());
        harness.advance(2);
        ASSERT_TRUE(app->answeredAtOneSecond);
        EXPECT_EQ(*app->answeredAtOneSecond, (std::vector<std::string> { "first", "second" }));
    }
}
