#include "platform/net/ContentServer.h"

#include "platform/net/HTTPClient.h"
#include "testing/LocalContentServer.h"

#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <optional>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace qk {
namespace {

using testing::LocalContentServer;

TEST(ContentServerTest, ServesFilesWithTheirTypesAndRefusesEscapes)
{
    // A file beside the served folder that no request may reach.
    LocalContentServer outside;
    outside.addFile("/content/apk/canshu.txt", R"({"kaiping":{}})");
    outside.addFile("/content/images/bg/1.png", "\x89PNG\r\n\x1a\n");
    outside.addFile("/content/h5/flight/index.html", "<p>flight</p>");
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
        // A folder's address answers with its index page; without one it is missing.
        { "GET", "/h5/flight/?bd_source=zqhlt", 200, "text/html" },
        { "GET", "/empty/", 404, "" },
        { "GET", "/%2e%2e/", 403, "" },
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

// A loopback socket to the server, closed when it goes.
class RawClient {
public:
    explicit RawClient(int port)
        : m_fd(::socket(AF_INET, SOCK_STREAM, 0))
    {
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        m_connected = m_fd >= 0 && ::connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~RawClient()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    bool connected() const { return m_connected; }
    bool send(std::string_view bytes)
    {
        while (!bytes.empty()) {
            ssize_t sent = ::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (sent <= 0)
                return false;
            bytes.remove_prefix(std::size_t(sent));
        }
        return true;
    }
    // The first line of the answer.
    std::string statusLine()
    {
        std::string answer;
        char buffer[512];
        while (answer.find("\r\n") == std::string::npos) {
            ssize_t got = ::recv(m_fd, buffer, sizeof buffer, 0);
            if (got <= 0)
                break;
            answer.append(buffer, std::size_t(got));
        }
        return answer.substr(0, answer.find("\r\n"));
    }

private:
    int m_fd { -1 };
    bool m_connected { false };
};

std::size_t residentBytes()
{
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * std::size_t(::sysconf(_SC_PAGESIZE));
}

TEST(ContentServerTest, IdleConnectionsAndHugeBodiesLeaveItAnswering)
{
    LocalContentServer server;
    server.addFile("/apk/canshu.txt", "{}");
    auto answers = [&] { return HTTPClient::fetch(HTTPRequest::get(server.url("/apk/canshu.txt"))).response.status; };
    ASSERT_EQ(answers(), 200);
    const std::size_t before = residentBytes();

    // Clients that open a connection, start a request and never finish it.
    std::vector<std::unique_ptr<RawClient>> idle;
    for (int i = 0; i < 1100; ++i) {
        idle.push_back(std::make_unique<RawClient>(server.server().port()));
        ASSERT_TRUE(idle.back()->connected()) << i;
        idle.back()->send("GET /apk/canshu.txt HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ");
    }
    EXPECT_EQ(answers(), 200);

    // Bodies far past the limit: answered 413, read and dropped, never kept.
    const std::string chunk(1 << 20, 'x');
    for (int i = 0; i < 30; ++i) {
        RawClient poster(server.server().port());
        ASSERT_TRUE(poster.connected());
        std::string head = "POST /apk/canshu.txt HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: "
            + std::to_string(10 * chunk.size()) + "\r\n\r\n";
        bool sent = poster.send(head);
        for (int part = 0; sent && part < 10; ++part)
            sent = poster.send(chunk);
        EXPECT_EQ(poster.statusLine().substr(9, 3), "413") << i;
    }
    EXPECT_EQ(answers(), 200);
    // The 300 MB sent would show; what remains is the allocator's own slack.
    EXPECT_LT(residentBytes(), before + (128u << 20));
    EXPECT_LE(server.server().requests().size(), 1000u);
}

TEST(ContentServerTest, BodiesUpToTheLimitAreRecordedOnlyWhenAskedFor)
{
    LocalContentServer recorded;
    recorded.setFixture("/post", { .body = "ok" });
    auto post = [&](std::size_t size) {
        return HTTPClient::fetch(HTTPRequest::post(recorded.url("/post"), std::string(size, 'b'), "text/plain"))
            .response.status;
    };
    EXPECT_EQ(post(ContentServer::Limits {}.maxBody), 200);
    EXPECT_EQ(post(ContentServer::Limits {}.maxBody + 1), 413);
    auto asked = recorded.server().requests();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].body.size(), ContentServer::Limits {}.maxBody);
    EXPECT_TRUE(asked[1].body.empty());

    auto quiet = ContentServer::start(recorded.folder(), 0, ContentServer::Limits {});
    ASSERT_TRUE(quiet.server);
    quiet.server->setFixture("/post", { .body = "ok" });
    HTTPClient::fetch(HTTPRequest::post(quiet.server->baseURL() + "/post", "b", "text/plain"));
    EXPECT_TRUE(quiet.server->requests().empty());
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

// Sample answers carry the dates of the day they are served on.
TEST(ContentServerTest, SampleDatesAreFilledInFromTheDayOfServing)
{
    using namespace std::chrono;
    const sys_days today = year { 2024 } / December / 31;
    struct Case {
        const char* body;
        const char* expected;
    };
    for (const Case& c : std::initializer_list<Case> {
             { "{{date}}", "2024-12-31" },
             { "{{date+1}} {{date-1}}", "2025-01-01 2024-12-30" },
             { "{\"d\":\"{{date+8}}T08:00\"}", "{\"d\":\"2025-01-08T08:00\"}" },
             { "{{date+x}} {{date", "{{date+x}} {{date" }, // not a mark: left alone
             { "no marks", "no marks" },
         }) {
        EXPECT_EQ(ContentServer::fillSampleDates(c.body, today), c.expected) << c.body;
    }

    LocalContentServer server;
    server.addFile("/weather/1.txt", "{\"date\":\"{{date}}\"}");
    server.addFile("/picture.png", "{{date}}");
    EXPECT_EQ(HTTPClient::textOfURL(server.url("/weather/1.txt")).value_or(""), "{\"date\":\"{{date}}\"}");
    server.server().setFillsSampleDates(true);
    auto beijing = year_month_day { floor<days>(system_clock::now() + hours(8)) };
    char expected[32];
    std::snprintf(expected, sizeof expected, "{\"date\":\"%04d-%02u-%02u\"}", int(beijing.year()),
        unsigned(beijing.month()), unsigned(beijing.day()));
    EXPECT_EQ(HTTPClient::textOfURL(server.url("/weather/1.txt")).value_or(""), expected);
    EXPECT_EQ(HTTPClient::textOfURL(server.url("/picture.png")).value_or(""), "{{date}}");
}

// A file with nothing to fill in goes out whole, as it is on disk at each request: a large one
// over several packets, and one rewritten between two requests with its new bytes.
TEST(ContentServerTest, AFileGoesOutWholeAsItIsAtEachRequest)
{
    LocalContentServer server;
    server.server().setFillsSampleDates(true);
    server.server().setFillsOwnAddress(true);
    std::string year;
    for (int i = 0; year.size() < 300'000; ++i)
        year += "{\"ID\":" + std::to_string(i) + ",\"title\":\"历史上的今天\"},";
    server.addFile("/historys/Year/year.txt", year);
    EXPECT_EQ(HTTPClient::textOfURL(server.url("/historys/Year/year.txt")), year);
    std::string rewritten = year;
    std::replace(rewritten.begin(), rewritten.end(), '1', '2');
    server.addFile("/historys/Year/year.txt", rewritten);
    EXPECT_EQ(HTTPClient::textOfURL(server.url("/historys/Year/year.txt")), rewritten);
}

// A daily sample named for its month and day answers for that day of every year.
TEST(ContentServerTest, ADailySampleAnswersForItsDayOfEveryYear)
{
    LocalContentServer server;
    server.addFile("/humorous/1220.txt", "腊月|||一则");
    server.addFile("/humorous/20261220.txt", "当年|||另一则");
    server.addFile("/a/b/0229.json", "{}");
    server.addFile("/0701.txt", "七月");
    server.addFile("/humorous/x1220.txt", "not a day");
    // Only a server that serves samples as of today answers with them.
    EXPECT_FALSE(HTTPClient::textOfURL(server.url("/humorous/20271220.txt")));
    server.server().setFillsSampleDates(true);
    struct Case {
        const char* path;
        std::optional<std::string> answer;
    };
    for (const Case& c : std::initializer_list<Case> {
             { "/humorous/20271220.txt", "腊月|||一则" },
             { "/humorous/19001220.txt", "腊月|||一则" },
             { "/humorous/20261220.txt", "当年|||另一则" }, // a file naming the year comes first
             { "/a/b/20280229.json", "{}" },
             { "/20270701.txt", "七月" },
             { "/humorous/20261221.txt", std::nullopt }, // no sample for the day
             { "/elsewhere/20261220.txt", std::nullopt },
             { "/humorous/2026x1220.txt", std::nullopt },
             { "/humorous/2026122.txt", std::nullopt },
             { "/humorous/20261220", std::nullopt },
             { "/humorous/..1220.txt", std::nullopt },
         }) {
        EXPECT_EQ(HTTPClient::textOfURL(server.url(c.path)), c.answer) << c.path;
    }
}

// The samples link to their own pages and pictures; whatever port the server took, the links it
// serves lead back to it, in every text it serves and in no picture.
TEST(ContentServerTest, SamplesNameTheServerTheyAreServedFrom)
{
    EXPECT_EQ(ContentServer::fillOwnAddress("{{server}}/a {{server}}{{server}} {{serve}}", "http://h:1"),
        "http://h:1/a http://h:1http://h:1 {{serve}}");
    LocalContentServer server;
    const std::string link = "{\"url\":\"{{server}}/p.png\"}";
    for (const char* path : { "/a.txt", "/feed/page2.php", "/rss/alert.xml", "/b.json", "/c.html", "/p.png" })
        server.addFile(path, link);
    EXPECT_EQ(HTTPClient::textOfURL(server.url("/a.txt")).value_or(""), link);
    server.server().setFillsOwnAddress(true);
    const std::string filled = "{\"url\":\"" + server.baseURL() + "/p.png\"}";
    for (const char* path : { "/a.txt", "/feed/page2.php", "/rss/alert.xml", "/b.json", "/c.html" })
        EXPECT_EQ(HTTPClient::textOfURL(server.url(path)).value_or(""), filled) << path;
    EXPECT_EQ(HTTPClient::textOfURL(server.url("/p.png")).value_or(""), link);
}

} // namespace
} // namespace qk
