#include "platform/net/RequestQueue.h"

#include "testing/LocalContentServer.h"
#include "testing/VirtualClock.h"

#include <gtest/gtest.h>

namespace qk {
namespace {

using testing::LocalContentServer;
using testing::VirtualClockGuard;

class RequestQueueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        server.addFile("/a.txt", "a");
        server.addFile("/b.txt", "b");
        queue->setOwner(Owner(owner));
        queue->setRequestFinished([this](const HTTPResult& r) { events.push_back("finished " + r.response.body); });
        queue->setRequestFailed([this](const HTTPResult& r) { events.push_back("failed " + r.request.url); });
        queue->setQueueFinished([this] { events.push_back("queue finished"); });
    }

    VirtualClockGuard clock;
    LocalContentServer server;
    HTTPClient client;
    std::shared_ptr<RequestQueue> queue = RequestQueue::create(client);
    std::shared_ptr<int> owner = std::make_shared<int>(0);
    std::vector<std::string> events;
};

TEST_F(RequestQueueTest, RunsOneAtATimeInOrderWhenLimitedToOne)
{
    // The first request is held by the server until its time-out: the second must wait for it.
    server.setFixture("/held.txt", { .body = "late", .delay = std::chrono::minutes(5) });
    auto held = HTTPRequest::get(server.url("/held.txt"));
    held.timeout = Seconds(5);
    queue->setMaxConcurrentOperationCount(1);
    queue->addRequest(held);
    queue->addRequest(HTTPRequest::get(server.url("/a.txt")));
    EXPECT_EQ(queue->requestsCount(), 2u);

    queue->go();
    ASSERT_TRUE(clock.runUntil([&] { return server.server().requests().size() == 1; }));
    EXPECT_EQ(queue->requestsCount(), 2u);
    clock.advance(5.0);
    ASSERT_TRUE(clock.runUntil([&] { return events.size() == 3; }));
    EXPECT_EQ(events, (std::vector<std::string> { "failed " + held.url, "finished a", "queue finished" }));
    EXPECT_EQ(queue->requestsCount(), 0u);
}

TEST_F(RequestQueueTest, ResetCancelsAndForgetsCallbacks)
{
    server.setFixture("/held.txt", { .body = "late", .delay = std::chrono::minutes(5) });
    queue->addRequest(HTTPRequest::get(server.url("/held.txt")));
    queue->go();
    ASSERT_TRUE(clock.runUntil([&] { return server.server().requests().size() == 1; }));
    queue->reset();
    EXPECT_EQ(queue->requestsCount(), 0u);

    // Used again the way a screen does on each refresh: new callbacks, then go.
    queue->setRequestFinished([this](const HTTPResult& r) { events.push_back("again " + r.response.body); });
    queue->addRequest(HTTPRequest::get(server.url("/b.txt")));
    queue->go();
    ASSERT_TRUE(clock.runUntil([&] { return !events.empty(); }));
    clock.advance(HTTPRequest::defaultTimeout + Seconds(1));
    EXPECT_EQ(events, (std::vector<std::string> { "again b" }));
}

TEST_F(RequestQueueTest, NoCallbackOnceTheOwnerIsGone)
{
    queue->addRequest(HTTPRequest::get(server.url("/a.txt")));
    queue->go();
    owner.reset();
    ASSERT_TRUE(clock.runUntil([&] { return queue->requestsCount() == 0; }));
    EXPECT_TRUE(events.empty());
}

TEST_F(RequestQueueTest, ARequestsOwnCompletionTakesItsResultOkOrNot)
{
    std::vector<std::string> own;
    queue->setMaxConcurrentOperationCount(1);
    queue->addRequest(HTTPRequest::get(server.url("/a.txt")),
        [&](const HTTPResult& r) { own.push_back((r.ok() ? "ok " : "not ") + r.response.body); });
    queue->addRequest(HTTPRequest::get(server.url("/missing.txt")),
        [&](const HTTPResult& r) { own.push_back(r.ok() ? "ok" : "not found"); });
    queue->addRequest(HTTPRequest::get(server.url("/b.txt")));
    queue->go();
    ASSERT_TRUE(clock.runUntil([&] { return queue->requestsCount() == 0 && events.size() == 2; }));
    EXPECT_EQ(own, (std::vector<std::string> { "ok a", "not found" }));
    // The queue's own callbacks hear only the request without a completion.
    EXPECT_EQ(events, (std::vector<std::string> { "finished b", "queue finished" }));

    // Nothing runs for an owner that went while the request was under way.
    queue->addRequest(HTTPRequest::get(server.url("/a.txt")), [&](const HTTPResult&) { own.push_back("late"); });
    owner.reset();
    ASSERT_TRUE(clock.runUntil([&] { return queue->requestsCount() == 0; }));
    EXPECT_EQ(own.size(), 2u);
}

} // namespace
} // namespace qk
