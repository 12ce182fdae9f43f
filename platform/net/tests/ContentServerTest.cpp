#include "platform/net/ContentServer.h"

#include "platform/net/HTTPClient.h"
#include "testing/LocalContentServer.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

namespace qk {
namespace {

using testing::LocalContentServer;

TEST(ContentServerTest, ServesFilesWithTheirTypesAndRefusesEscapes)
{
    // A file beside the served folder that no request may reach.
    LocalContentServer outside;
    outside.addFile("/content/apk/canshu.txt", R"({"kaiping":{}})");
    outside.addFile("/content/images/bg/1.png", "\x89PNG\r\n\x1a\n");
    outside.addFile("/secret.txt", "private");
    std::filesystem::create_directories(outside.folder() + "/content/empty");
    std::filesystem::create_symlink(outside.folder() + "/secret.txt", outside.folder() + "/content/link.txt");
    LocalContentServer server(outside.folder() + "/content");

    struct Case {
        std::string method;
        std::string path;
        int status;
        std::string contentType;
    };
    const Case cases[] = {
        { "GET", "/apk/canshu.txt", 200, "text/plain" },
        { "GET", "/images/bg/1.png", 200, "image/png" },
        { "GET", "/apk/canshu.txt?t=1", 200, "text/plain" },
        { "GET", "/apk/missing.txt", 404, "" },
        { "GET", "/empty", 404, "" },
        { "GET", "/%2e%2e/secret.txt", 403, "" },
        { "GET", "/apk/%2E%2E/%2e%2e/secret.txt", 403, "" },
        { "GET", "/link.txt", 403, "" },
        { "POST", "/apk/canshu.txt", 405, "" },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.method + " " + c.path);
        auto request = c.method == "GET" ? HTTPRequest::get(server.url(c.path))
                                         : HTTPRequest::post(server.url(c.path), "x", "text/plain");
        auto result = HTTPClient::fetch(request);
        EXPECT_EQ(result.response.status, c.status) << result.message;
        EXPECT_EQ(result.response.body.find("private"), std::string::npos);
        if (!c.contentType.empty()) {
            EXPECT_EQ(result.response.header("Content-Type"), c.contentType);
        }
    }
}

TEST(ContentServerTest, FixturesAnswerInPlaceOfFilesAndStopReleasesHeldAnswers)
{
    LocalContentServer server;
    server.addFile("/apk/canshu.txt", "file");
    server.setFixture("/apk/canshu.txt", { .status = 200, .body = "{not json", .contentType = "text/plain" });
    EXPECT_EQ(HTTPClient::fetch(HTTPRequest::get(server.url("/apk/canshu.txt"))).response.body, "{not json");
    server.server().removeFixture("/apk/canshu.txt");
    EXPECT_EQ(HTTPClient::fetch(HTTPRequest::get(server.url("/apk/canshu.txt"))).response.body, "file");

    // A held answer must not keep a stopping server (and so a finishing test) waiting.
    server.setFixture("/held.txt", { .body = "late", .delay = std::chrono::hours(1) });
    auto request = HTTPRequest::get(server.url("/held.txt"));
    request.timeout = Seconds(0);
    std::thread client([&] { HTTPClient::fetch(request); });
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (server.server().requests().size() < 3 && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::yield();
    ASSERT_EQ(server.server().requests().size(), 3u);
    auto before = std::chrono::steady_clock::now();
    server.server().stop();
    client.join();
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(10));
}

TEST(ContentServerTest, ReleasingHeldAnswersSendsThemAndTheServerGoesOn)
{
    LocalContentServer server;
    server.setFixture("/held.txt", { .body = "late", .delay = std::chrono::hours(1) });
    std::optional<HTTPResult> answer;
    std::thread client([&] { answer = HTTPClient::fetch(HTTPRequest::get(server.url("/held.txt"))); });
    while (server.server().requests().empty())
        std::this_thread::yield();
    server.server().releaseHeld();
    client.join();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->response.body, "late");
    server.setFixture("/fresh.txt", { .body = "fresh" });
    EXPECT_EQ(HTTPClient::fetch(HTTPRequest::get(server.url("/fresh.txt"))).response.body, "fresh");
}

TEST(ContentServerTest, StartFailsWhenThePortIsTakenOrTheFolderMissing)
{
    LocalContentServer running;
    auto clash = ContentServer::start(running.folder(), running.server().port());
    EXPECT_FALSE(clash.server);
    EXPECT_FALSE(clash.error.empty());
    auto missing = ContentServer::start(running.folder() + "/nowhere");
    EXPECT_FALSE(missing.server);
}

} // namespace
} // namespace qk
