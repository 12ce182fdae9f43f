#include "platform/net/HTTPServer.h"

#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Strings.h"
#include "testing/SandboxTest.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <memory>
#include <mutex>

namespace {

// Records what the server hands it; answers GET with the path, POST with the body's length.
struct Seen {
    std::mutex mutex;
    std::vector<std::size_t> pieces;
    std::string body;
    std::uint64_t announced = 0;
    int connections = 0;
};

class Recorder : public qk::HTTPConnection {
public:
    explicit Recorder(Seen& seen)
        : m_seen(seen)
    {
        std::lock_guard lock(m_seen.mutex);
        ++m_seen.connections;
    }
    bool supportsMethod(const std::string& method, const std::string& path) override
    {
        return method == "POST" || qk::HTTPConnection::supportsMethod(method, path);
    }
    bool prepareForBodyWithSize(std::uint64_t size) override
    {
        std::lock_guard lock(m_seen.mutex);
        m_seen.announced = size;
        return size != 7; // a size the connection itself refuses
    }
    bool processBodyData(std::string_view piece) override
    {
        std::lock_guard lock(m_seen.mutex);
        m_seen.pieces.push_back(piece.size());
        m_seen.body += piece;
        return true;
    }
    std::optional<qk::HTTPServerResponse> httpResponseForMethod(
        const std::string& method, const std::string& path) override
    {
        if (path == "/missing")
            return std::nullopt;
        if (path == "/file")
            return qk::HTTPServerResponse::file(*filePathForURI("/served.txt"));
        return qk::HTTPServerResponse::data(
            method + " " + path + " " + std::to_string(requestContentLength()), "text/plain");
    }

private:
    Seen& m_seen;
};

std::string run(const std::string& command)
{
    std::string said;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    std::array<char, 256> buffer {};
    while (pipe && std::fgets(buffer.data(), int(buffer.size()), pipe.get()))
        said += buffer.data();
    return said;
}

// A server over the sandbox's documents whose connections record into `seen`, within `limits`.
qk::HTTPServer::Started startRecording(Seen& seen, qk::ServerLimits limits = qk::HTTPServer::Options {}.limits)
{
    qk::HTTPServer::Options options;
    options.documentRoot = qk::Sandbox::documents();
    options.limits = limits;
    options.connectionFactory = [&seen] { return std::make_unique<Recorder>(seen); };
    return qk::HTTPServer::start(options);
}

using HTTPServerTest = qk::SandboxTest;

TEST_F(HTTPServerTest, HandsBodiesOnInWholePiecesAndAnswersEachHook)
{
    Seen seen;
    ASSERT_TRUE(qk::files::write(qk::files::join(qk::Sandbox::documents(), "served.txt"), "0123456789"));
    qk::ServerLimits limits = qk::HTTPServer::Options {}.limits;
    limits.maxBody = 200000;
    auto started = startRecording(seen, limits);
    ASSERT_TRUE(started.server) << started.error;
    auto& server = *started.server;
    EXPECT_GT(server.port(), 0);
    std::string base = server.baseURL();
    auto curl = [&](const std::string& arguments, const std::string& path) {
        return run("curl -s -o - -w ' %{http_code}' " + arguments + " '" + base + path + "'");
    };

    EXPECT_EQ(curl("", "/a/b"), "GET /a/b 0 200");
    EXPECT_EQ(curl("", "/missing"), "Not Found\n 404");
    EXPECT_EQ(curl("-X DELETE", "/a"), "Method Not Allowed\n 405");
    EXPECT_EQ(curl("-H 'Range: bytes=2-4'", "/file"), "234 206");
    EXPECT_EQ(curl("-H 'Range: bytes=-3'", "/file"), "789 206");

    std::string body(100000, 'x');
    for (std::size_t i = 0; i < body.size(); ++i)
        body[i] = char('a' + i % 26);
    std::string path = qk::files::join(qk::Sandbox::tmp(), "body");
    ASSERT_TRUE(qk::files::write(path, body));
    EXPECT_EQ(curl("--data-binary '@" + path + "'", "/up"), "POST /up 100000 200");
    {
        std::lock_guard lock(seen.mutex);
        EXPECT_EQ(seen.announced, 100000u);
        EXPECT_EQ(seen.pieces, (std::vector<std::size_t> { 32768, 32768, 32768, 1696 }));
        EXPECT_TRUE(seen.body == body);
        seen.pieces.clear();
    }
    // Past the server's limit, or refused by the connection: 413 and nothing handed on.
    ASSERT_TRUE(qk::files::write(path, std::string(200001, 'y')));
    EXPECT_EQ(curl("--data-binary '@" + path + "'", "/up"), "Content Too Large\n 413");
    EXPECT_EQ(curl("--data-binary 'seven!!'", "/up"), "Content Too Large\n 413");
    {
        std::lock_guard lock(seen.mutex);
        EXPECT_TRUE(seen.pieces.empty());
        EXPECT_GE(seen.connections, 1);
    }
    // A body sent in chunks announces any length: it is counted as it comes and cut off at the
    // limit, the connection closed. One that announced 300 bytes used to be read on for good.
    ASSERT_TRUE(qk::files::write(path, std::string(1 << 20, 'z')));
    EXPECT_EQ(
        curl("-H 'Transfer-Encoding: chunked' -H 'Content-Length: 300' --data-binary '@" + path + "'", "/up"), " 000");
    std::lock_guard lock(seen.mutex);
    std::size_t handedOn = 0;
    for (std::size_t piece : seen.pieces)
        handedOn += piece;
    EXPECT_EQ(seen.announced, 300u);
    EXPECT_LE(handedOn, limits.maxBody);
}

// A NUL would end the decoded path early: "/served.txt%00.jpg" would read as "/served.txt".
TEST_F(HTTPServerTest, AnEscapedNulInThePathIsRefusedNotCut)
{
    Seen seen;
    ASSERT_TRUE(qk::files::write(qk::files::join(qk::Sandbox::documents(), "served.txt"), "0123456789"));
    auto started = startRecording(seen);
    ASSERT_TRUE(started.server) << started.error;
    std::string base = started.server->baseURL();
    auto curl = [&](const std::string& arguments, const std::string& path) {
        return run("curl -s --path-as-is -o - -w ' %{http_code}' " + arguments + " '" + base + path + "'");
    };
    struct Case {
        const char* arguments;
        const char* path;
        const char* answer;
    } cases[] = {
        { "", "/served.txt%00.jpg", "Bad Request\n 400" }, { "", "/a%00", "Bad Request\n 400" },
        { "--data-binary 'body'", "/up%00.zip", "Bad Request\n 400" },
        { "", "/a%2500", "GET /a%00 0 200" }, // an escaped percent sign, then two digits
        { "", "/a?name=%00", "GET /a 0 200" }, // the query is no part of the path
        { "", "/a", "GET /a 0 200" }, // and the connection goes on answering
    };
    for (const auto& c : cases)
        EXPECT_EQ(curl(c.arguments, c.path), c.answer) << c.path;
    std::lock_guard lock(seen.mutex);
    EXPECT_TRUE(seen.body.empty());
}

// The process's open-file limit, lowered for a test and set back after it.
class FileLimitGuard {
public:
    explicit FileLimitGuard(rlim_t soft)
    {
        ::getrlimit(RLIMIT_NOFILE, &m_saved);
        rlimit lowered = m_saved;
        lowered.rlim_cur = std::min(soft, m_saved.rlim_max);
        ::setrlimit(RLIMIT_NOFILE, &lowered);
    }
    ~FileLimitGuard() { ::setrlimit(RLIMIT_NOFILE, &m_saved); }

private:
    rlimit m_saved {};
};

// A client on loopback that has sent `request`; -1 when it could not connect.
int connectAndSend(int port, const std::string& request)
{
    int client = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (client < 0)
        return -1;
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(std::uint16_t(port));
    ::inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    if (::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::send(client, request.data(), request.size(), MSG_NOSIGNAL) != ssize_t(request.size())) {
        ::close(client);
        return -1;
    }
    return client;
}

// What the server says on `client` until it closes, waiting at most ten seconds.
std::string answerOf(int client)
{
    std::string answer;
    std::array<char, 512> buffer {};
    for (int wait = 0; wait < 100; ++wait) {
        pollfd ready { client, POLLIN, 0 };
        if (::poll(&ready, 1, 100) <= 0)
            continue;
        auto got = ::recv(client, buffer.data(), buffer.size(), 0);
        if (got <= 0)
            break;
        answer.append(buffer.data(), std::size_t(got));
    }
    return answer;
}

// Polls `done` for up to five seconds; whether it came true.
template <typename Done> bool waitFor(Done done)
{
    for (int wait = 0; wait < 500 && !done(); ++wait)
        ::poll(nullptr, 0, 10);
    return done();
}

// Slow clients by the hundred (each sends half a request and waits) once took every descriptor
// of the process, until nothing else in it could open a file. The server serves a quarter of the
// open-file limit at most; past it a client is told 503 at once, and the server goes on answering.
TEST_F(HTTPServerTest, PastItsConnectionLimitClientsAreToldBusyAndTheServerGoesOnAnswering)
{
    FileLimitGuard files(512);
    Seen seen;
    auto started = startRecording(seen);
    ASSERT_TRUE(started.server) << started.error;
    auto& server = *started.server;
    ASSERT_EQ(server.connectionLimit(), 128u);

    std::vector<int> slow;
    for (unsigned i = 0; i < server.connectionLimit(); ++i) {
        slow.push_back(connectAndSend(server.port(), "GET /slow HTTP/1.1\r\nHost: x\r\n"));
        ASSERT_GE(slow.back(), 0) << i;
    }
    ASSERT_TRUE(waitFor([&] { return server.openConnections() == server.connectionLimit(); }))
        << server.openConnections();

    // Three hundred more past the limit, a hundred at once: each is told, and let go.
    int busy = 0;
    for (int round = 0; round < 3; ++round) {
        std::vector<int> more;
        for (int i = 0; i < 100; ++i) {
            more.push_back(connectAndSend(server.port(), "GET /more HTTP/1.1\r\nHost: x\r\n\r\n"));
            ASSERT_GE(more.back(), 0) << round << " " << i;
        }
        for (int client : more) {
            busy += qk::hasPrefix(answerOf(client), "HTTP/1.1 503 Service Unavailable\r\n");
            ::close(client);
        }
    }
    EXPECT_EQ(busy, 300);
    EXPECT_EQ(server.refusedConnections(), 300u);
    EXPECT_EQ(server.openConnections(), server.connectionLimit());
    EXPECT_EQ(run("curl -s -o /dev/null -w '%{http_code}' '" + server.baseURL() + "/a'"), "503");

    for (int client : slow)
        ::close(client);
    ASSERT_TRUE(waitFor([&] { return server.openConnections() == 0; })) << server.openConnections();
    EXPECT_EQ(run("curl -s -o - -w ' %{http_code}' '" + server.baseURL() + "/a'"), "GET /a 0 200");
}

// Slow clients past the limit that send a byte now and then once each kept a place among the
// server's connections after their refusal, until they went quiet; a flood of them left every later
// client in the listening queue with no answer at all. Behind any number of them a new client is
// told at once.
TEST_F(HTTPServerTest, ANewClientBehindAFloodOfSlowClientsIsToldAtOnce)
{
    Seen seen;
    qk::ServerLimits limits = qk::HTTPServer::Options {}.limits;
    limits.maxConnections = 8;
    auto started = startRecording(seen, limits);
    ASSERT_TRUE(started.server) << started.error;
    auto& server = *started.server;
    ASSERT_EQ(server.connectionLimit(), 8u);

    // The ones served, then three times as many past the limit as the library has room to refuse.
    const unsigned past = 48;
    std::vector<int> slow;
    for (unsigned i = 0; i < server.connectionLimit() + past; ++i) {
        slow.push_back(connectAndSend(server.port(), "GET /slow HTTP/1.1\r\nHost: x\r\n"));
        ASSERT_GE(slow.back(), 0) << i;
    }
    ASSERT_TRUE(waitFor([&] { return server.openConnections() == server.connectionLimit(); }))
        << server.openConnections();

    int client = connectAndSend(server.port(), "GET /new HTTP/1.1\r\nHost: x\r\n\r\n");
    ASSERT_GE(client, 0);
    // While the new client waits, every slow one sends another byte of its request now and then.
    bool answered = false;
    for (int round = 0; round < 100 && !answered; ++round) {
        pollfd ready { client, POLLIN, 0 };
        answered = ::poll(&ready, 1, 100) == 1;
        for (int fd : slow)
            [[maybe_unused]] auto sent = ::send(fd, "x", 1, MSG_NOSIGNAL | MSG_DONTWAIT);
    }
    ASSERT_TRUE(answered);
    std::string answer = answerOf(client);
    ::close(client);
    EXPECT_TRUE(qk::hasPrefix(answer, "HTTP/1.1 503 Service Unavailable\r\n")) << answer;
    EXPECT_EQ(server.refusedConnections(), past + 1);
    EXPECT_EQ(server.openConnections(), server.connectionLimit());

    for (int fd : slow)
        ::close(fd);
    ASSERT_TRUE(waitFor([&] { return server.openConnections() == 0; })) << server.openConnections();
    EXPECT_EQ(run("curl -s -o - -w ' %{http_code}' '" + server.baseURL() + "/a'"), "GET /a 0 200");
}

TEST_F(HTTPServerTest, StartsOnlyOnAnAddressAndAFolder)
{
    qk::HTTPServer::Options options;
    options.documentRoot = qk::Sandbox::documents();
    options.connectionFactory = [] { return std::unique_ptr<qk::HTTPConnection>(); };
    options.address = "not-an-address";
    EXPECT_FALSE(qk::HTTPServer::start(options).server);
    options.address = "127.0.0.1";
    options.documentRoot = qk::files::join(qk::Sandbox::tmp(), "none");
    EXPECT_FALSE(qk::HTTPServer::start(options).server);
}

TEST(DocumentRoot, MapsPathsInsideTheRootOnly)
{
    qk::SandboxGuard sandbox;
    std::string root = qk::Sandbox::documents();
    EXPECT_EQ(qk::DocumentRoot::map(root, "/"), root + "/index.html");
    EXPECT_EQ(qk::DocumentRoot::map(root, "//a/b.txt"), root + "/a/b.txt");
    for (const char* outside : { "/../etc/passwd", "/a/../../x", "/a\\..\\x" })
        EXPECT_FALSE(qk::DocumentRoot::map(root, outside)) << outside;
}

} // namespace
