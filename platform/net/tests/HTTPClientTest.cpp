#include "platform/net/HTTPClient.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/RunLoop.h"
#include "testing/CannedServer.h"
#include "testing/LocalContentServer.h"
#include "testing/VirtualClock.h"

#include <chrono>
#include <cstdlib>
#include <future>
#include <gtest/gtest.h>
#include <iostream>
#include <thread>
#include <zlib.h>

namespace qk {
namespace {

using testing::CannedAnswer;
using testing::CannedServer;
using testing::LocalContentServer;
using testing::VirtualClockGuard;

class HTTPClientTest : public ::testing::Test {
protected:
    // Sends `request` and pumps the main loop (clock standing still) until its answer arrives.
    std::optional<HTTPResult> sendAndWait(HTTPRequest request)
    {
        std::optional<HTTPResult> answer;
        client.send(std::move(request), Owner(), [&](HTTPResult result) { answer = std::move(result); });
        clock.runUntil([&] { return answer.has_value(); });
        return answer;
    }

    VirtualClockGuard clock;
    LocalContentServer server;
    HTTPClient client;
};

TEST_F(HTTPClientTest, AnswerArrivesOnTheMainLoopAfterSendReturns)
{
    server.addFile("/apk/varir/VaRirAppVersion.txt", "3.2.1");
    bool onMainThread = false;
    std::optional<HTTPResult> answer;
    client.send(HTTPRequest::get(server.url("/apk/varir/VaRirAppVersion.txt")), Owner(), [&](HTTPResult result) {
        onMainThread = RunLoop::main().isMainThread();
        answer = std::move(result);
    });
    EXPECT_FALSE(answer) << "a completion must never run inside send()";
    ASSERT_TRUE(clock.runUntil([&] { return answer.has_value(); }));
    EXPECT_TRUE(onMainThread);
    EXPECT_TRUE(answer->ok()) << answer->message;
    EXPECT_EQ(answer->response.status, 200);
    EXPECT_EQ(answer->response.body, "3.2.1");
    EXPECT_EQ(answer->response.header("content-type"), "text/plain");
}

TEST_F(HTTPClientTest, PostSendsItsHeadersAndBody)
{
    server.setFixture("/share", { .status = 201, .body = "recorded" });
    auto request = HTTPRequest::post(server.url("/share"), "text=农历", "application/x-www-form-urlencoded");
    request.headers.emplace_back("X-Client", "calendar");
    auto answer = sendAndWait(request);
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->ok()) << answer->message;
    EXPECT_EQ(answer->response.status, 201);
    EXPECT_EQ(answer->response.body, "recorded");
    auto asked = server.server().requests();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].method, "POST");
    EXPECT_EQ(asked[0].body, "text=农历");
}

TEST_F(HTTPClientTest, FailuresSayWhy)
{
    server.setFixture("/gone.txt", { .status = 404, .body = "no such file" });
    server.setFixture("/broken.txt", { .status = 500, .body = "oops" });
    // A port nobody listens on: a server that has been stopped.
    auto closed = ContentServer::start(server.folder());
    ASSERT_TRUE(closed.server);
    auto refusedURL = closed.server->baseURL() + "/x.txt";
    closed.server.reset();

    struct Case {
        std::string url;
        HTTPError error;
        int status;
    };
    const Case cases[] = {
        { server.url("/gone.txt"), HTTPError::HTTPStatus, 404 },
        { server.url("/broken.txt"), HTTPError::HTTPStatus, 500 },
        { server.url("/missing/file.txt"), HTTPError::HTTPStatus, 404 },
        { refusedURL, HTTPError::ConnectionFailed, 0 },
        { "file:///etc/hostname", HTTPError::InvalidURL, 0 },
        { "not a url", HTTPError::InvalidURL, 0 },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.url);
        auto answer = sendAndWait(HTTPRequest::get(c.url));
        ASSERT_TRUE(answer);
        EXPECT_FALSE(answer->ok());
        EXPECT_EQ(answer->error, c.error);
        EXPECT_EQ(answer->response.status, c.status);
        EXPECT_FALSE(answer->message.empty());
    }
    // An error status keeps the server's answer.
    auto answer = sendAndWait(HTTPRequest::get(server.url("/gone.txt")));
    EXPECT_EQ(answer->response.body, "no such file");
}

namespace {

// `zeros` zero bytes, gzip-compressed: a small answer that grows large when unpacked.
std::string gzippedZeros(std::size_t zeros)
{
    z_stream stream {};
    EXPECT_EQ(deflateInit2(&stream, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY), Z_OK);
    std::string input(1 << 20, '\0');
    std::string out;
    char buffer[1 << 16];
    for (std::size_t left = zeros; left > 0 || stream.avail_in > 0;) {
        std::size_t piece = std::min(left, input.size());
        stream.next_in = reinterpret_cast<Bytef*>(input.data());
        stream.avail_in = static_cast<uInt>(piece);
        left -= piece;
        int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        int status;
        do {
            stream.next_out = reinterpret_cast<Bytef*>(buffer);
            stream.avail_out = sizeof buffer;
            status = deflate(&stream, flush);
            out.append(buffer, sizeof buffer - stream.avail_out);
        } while (stream.avail_out == 0);
        if (status == Z_STREAM_END)
            break;
    }
    deflateEnd(&stream);
    return out;
}

// `text` packed whole, as gzip (window bits 15 + 16), zlib (15) or a raw deflate stream (-15) sends it.
std::string packed(std::string_view text, int windowBits)
{
    z_stream stream {};
    EXPECT_EQ(deflateInit2(&stream, 9, Z_DEFLATED, windowBits, 9, Z_DEFAULT_STRATEGY), Z_OK);
    std::string out(deflateBound(&stream, uLong(text.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = uInt(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

} // namespace

// No answer can take more memory than its request allows, however it is sent: announced, plainly
// streamed or compressed so that it grows a thousandfold when unpacked.
TEST_F(HTTPClientTest, AnswersPastTheirSizeLimitAreRefused)
{
    std::string bomb = gzippedZeros(std::size_t(256) << 20);
    ASSERT_LT(bomb.size(), std::size_t(1) << 20);
    server.setFixture("/bomb.json", { .body = bomb, .contentType = "application/json", .contentEncoding = "gzip" });
    server.setFixture("/plain.txt", { .body = std::string(6 << 20, 'x') });
    server.setFixture("/small.json", { .body = gzippedZeros(1000), .contentEncoding = "gzip" });

    for (const char* path : { "/bomb.json", "/plain.txt" }) {
        SCOPED_TRACE(path);
        auto answer = sendAndWait(HTTPRequest::get(server.url(path)));
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->error, HTTPError::TooLarge);
        EXPECT_TRUE(answer->response.body.empty());
        EXPECT_NE(answer->message.find("larger than"), std::string::npos);
    }
    // A smaller limit for an answer that should be kilobytes; within it, unpacking works as before.
    auto limited = HTTPRequest::get(server.url("/plain.txt"));
    limited.maxBodyBytes = 64 * 1024;
    EXPECT_EQ(sendAndWait(limited)->error, HTTPError::TooLarge);
    auto small = sendAndWait(HTTPRequest::get(server.url("/small.json")));
    ASSERT_TRUE(small->ok()) << small->message;
    EXPECT_EQ(small->response.body, std::string(1000, '\0'));
}

TEST_F(HTTPClientTest, TimeOutIsMeasuredByTheInstalledClock)
{
    server.setFixture("/slow.txt", { .body = "late", .delay = std::chrono::minutes(5) });
    auto request = HTTPRequest::get(server.url("/slow.txt"));
    request.timeout = Seconds(2);
    std::optional<HTTPResult> answer;
    client.send(request, Owner(), [&](HTTPResult result) { answer = std::move(result); });
    ASSERT_TRUE(clock.runUntil([&] { return server.server().requests().size() == 1; }));

    clock.advance(1.9);
    EXPECT_FALSE(answer);
    clock.advance(0.2);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->error, HTTPError::TimedOut);
    EXPECT_EQ(answer->request.url, request.url);
}

// A host that waits for answers before moving the clock gets them at the instant they were
// asked, however slowly the server answers in real time and however far the clock then jumps.
TEST_F(HTTPClientTest, WaitingHostGetsEveryAnswerAtTheInstantItWasAsked)
{
    // The server holds the answer until the clock is about to move: it lands while the host waits.
    clock.clock().setBeforeMoving([this] {
        server.server().releaseHeld();
        client.waitForAnswers();
    });
    server.setFixture("/slowish.txt", { .body = "late but in time", .delay = std::chrono::hours(1) });
    auto request = HTTPRequest::get(server.url("/slowish.txt"));
    request.timeout = Seconds(1);
    const Time asked = clock.now();
    std::optional<HTTPResult> answer;
    std::optional<Time> answeredAt;
    client.send(request, Owner(), [&](HTTPResult result) {
        answer = std::move(result);
        answeredAt = qk::now();
    });
    EXPECT_EQ(client.requestsInFlight(), 1u);
    ASSERT_TRUE(clock.runUntil([&] { return server.server().requests().size() == 1; }));
    clock.advance(30);
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->ok()) << answer->message;
    EXPECT_EQ(answer->response.body, "late but in time");
    EXPECT_EQ(*answeredAt, asked);
    EXPECT_EQ(client.requestsInFlight(), 0u);
    // Nothing in flight: nothing to wait for.
    EXPECT_FALSE(client.waitForAnswers());
}

// A request that times out while the host waits is heard as failed when the wait ends, whether
// the transfer's own time-out came a moment before the wait gave up or a moment after: the
// host's next picture is the same in every run, at the instant the request was sent.
TEST_F(HTTPClientTest, ATimeOutSatOutByTheHostIsHeardWhenTheWaitEnds)
{
    server.setFixture("/never.txt", { .body = "never", .delay = std::chrono::hours(1) });
    for (auto awaited : { HTTPClient::Awaited::Every, HTTPClient::Awaited::First }) {
        auto request = HTTPRequest::get(server.url("/never.txt"));
        request.timeout = Seconds(0.2);
        const Time asked = clock.now();
        std::optional<HTTPResult> answer;
        client.send(request, Owner(), [&](HTTPResult result) { answer = std::move(result); });
        EXPECT_TRUE(client.waitForAnswers(awaited));
        clock.advance(0);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->error, HTTPError::TimedOut);
        EXPECT_EQ(clock.now(), asked);
        EXPECT_EQ(client.requestsInFlight(), 0u);
    }
    server.server().releaseHeld();
}

// A host that hears each answer as it comes: the wait for the first one ends while a slower one is
// still on its way (held here until released; a wait for every answer would sit out its hour).
TEST_F(HTTPClientTest, WaitForTheFirstAnswerEndsWhileASlowerOneIsOnItsWay)
{
    server.addFile("/quick.txt", "quick");
    server.setFixture("/held.txt", { .body = "held", .delay = std::chrono::hours(1) });
    auto held = HTTPRequest::get(server.url("/held.txt"));
    held.timeout = Seconds(3600);
    std::vector<std::string> heard;
    auto note = [&](HTTPResult result) { heard.push_back(result.response.body); };
    client.send(held, Owner(), note);
    ASSERT_TRUE(clock.runUntil([&] { return server.server().requests().size() == 1; }));
    client.send(HTTPRequest::get(server.url("/quick.txt")), Owner(), note);

    // Beside this thread, so that a wait for every answer fails here instead of sitting out the hour.
    auto waited = std::async(std::launch::async, [&] { return client.waitForAnswers(HTTPClient::Awaited::First); });
    bool returned = waited.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    if (!returned)
        server.server().releaseHeld();
    ASSERT_TRUE(returned) << "the wait sat out the held answer";
    EXPECT_TRUE(waited.get());
    clock.advance(0);
    EXPECT_EQ(heard, std::vector<std::string> { "quick" });
    EXPECT_EQ(client.requestsInFlight(), 1u);

    server.server().releaseHeld();
    EXPECT_TRUE(client.waitForAnswers(HTTPClient::Awaited::First));
    clock.advance(0);
    EXPECT_EQ(heard, (std::vector<std::string> { "quick", "held" }));
    EXPECT_FALSE(client.waitForAnswers(HTTPClient::Awaited::First));
}

TEST_F(HTTPClientTest, CancelledOrOrphanedRequestsNeverAnswer)
{
    server.addFile("/a.txt", "a");
    int calls = 0;
    auto cancelled = client.send(HTTPRequest::get(server.url("/a.txt")), Owner(), [&](HTTPResult) { ++calls; });
    client.cancel(cancelled);
    {
        auto owner = std::make_shared<int>(0);
        client.send(HTTPRequest::get(server.url("/a.txt")), Owner(owner), [&](HTTPResult) { ++calls; });
    }
    // A later request on the same server proves the earlier transfers had their chance to finish.
    server.setFixture("/b.txt", { .body = "b" });
    auto last = sendAndWait(HTTPRequest::get(server.url("/b.txt")));
    ASSERT_TRUE(last);
    // Their time-outs are gone too.
    clock.advance(HTTPRequest::defaultTimeout + Seconds(1));
    EXPECT_EQ(calls, 0);
}

TEST_F(HTTPClientTest, TextOfURLDetectsTheEncoding)
{
    // "农历初一" in GB18030 and in UTF-8.
    server.addFile("/gb.txt", "\xC5\xA9\xC0\xFA\xB3\xF5\xD2\xBB");
    server.addFile("/utf8.txt", "农历初一");
    server.setFixture("/big5.txt", { .body = "\xB9\x41\xBE\xE4", .contentType = "text/plain; charset=Big5" });

    const std::pair<const char*, std::optional<std::string>> cases[] {
        { "/gb.txt", "农历初一" },
        { "/utf8.txt", "农历初一" },
        { "/big5.txt", "農曆" },
        { "/missing.txt", std::nullopt },
    };
    for (const auto& [path, text] : cases) {
        EXPECT_EQ(HTTPClient::textOfURL(server.url(path)), text) << path;
        // The same reading without blocking, answered on the main loop.
        std::optional<std::optional<std::string>> sent;
        client.sendForText(server.url(path), Owner(), [&](std::optional<std::string> answer) { sent = answer; });
        ASSERT_TRUE(clock.runUntil([&] { return sent.has_value(); })) << path;
        EXPECT_EQ(*sent, text) << path;
    }
}

// Every framing an HTTP/1.1 server may choose is read to the same body, redirects are followed as
// the client's other transfers follow them, and an answer cut short is an error, not a shorter body.
TEST(HTTPClientFraming, AnswersReadTheSameHoweverTheServerFramesThem)
{
    struct Case {
        const char* name;
        std::vector<CannedAnswer> answers;
        HTTPMethod method;
        HTTPError error;
        std::string body;
        // The request line of each connection.
        std::vector<std::string> asked;
    };
    const Case cases[] {
        { "chunks, with an extension and a trailer",
            { "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3;x=1\r\n农\r\n3\r\n历\r\n0\r\n"
              "X-Sum: 7\r\n\r\n" },
            HTTPMethod::Get, HTTPError::None, "农历", { "GET /a?b=1 HTTP/1.1" } },
        { "until the connection closes", { "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n初一" }, HTTPMethod::Get,
            HTTPError::None, "初一", { "GET /a?b=1 HTTP/1.1" } },
        { "an interim answer first", { "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok" },
            HTTPMethod::Post, HTTPError::None, "ok", { "POST /a?b=1 HTTP/1.1" } },
        { "cut short", { "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nshort" }, HTTPMethod::Get, HTTPError::Transfer,
            "", { "GET /a?b=1 HTTP/1.1" } },
        { "no answer at all", { "" }, HTTPMethod::Get, HTTPError::Transfer, "", { "GET /a?b=1 HTTP/1.1" } },
        { "a relative redirect, then a status",
            { "HTTP/1.1 302 Found\r\nLocation: next.txt\r\nContent-Length: 0\r\n\r\n",
                "HTTP/1.1 404 Not Found\r\nContent-Length: 4\r\n\r\ngone" },
            HTTPMethod::Get, HTTPError::HTTPStatus, "gone", { "GET /a?b=1 HTTP/1.1", "GET /next.txt HTTP/1.1" } },
        { "a POST seen other", { "HTTP/1.1 303 See Other\r\nLocation: /done\r\n\r\n", "HTTP/1.1 200 OK\r\n\r\nthanks" },
            HTTPMethod::Post, HTTPError::None, "thanks", { "POST /a?b=1 HTTP/1.1", "GET /done HTTP/1.1" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<HTTPResult> result;
        std::vector<std::string> requests;
        {
            CannedServer server(c.answers);
            auto request = c.method == HTTPMethod::Post
                ? HTTPRequest::post(server.url("/a?b=1#top"), "q=1", "text/plain")
                : HTTPRequest::get(server.url("/a?b=1#top"));
            request.timeout = Seconds(30);
            result = HTTPClient::fetch(request);
            EXPECT_EQ(result->request.url, request.url) << "the result names the request as it was asked";
            requests = server.stop();
        }
        EXPECT_EQ(result->error, c.error) << result->message;
        if (c.error != HTTPError::Transfer) {
            EXPECT_EQ(result->response.body, c.body);
        }
        ASSERT_EQ(requests.size(), c.asked.size());
        for (std::size_t i = 0; i < requests.size(); ++i)
            EXPECT_EQ(requests[i].substr(0, requests[i].find("\r\n")), c.asked[i]);
    }
}

// Whatever a server sends, its transfer ends, at once or, when the answer never comes to an end
// the client can tell, by its time-out; meanwhile it holds no other transfer, and its result says
// what went wrong. Redirects lead where a browser would go.
TEST_F(HTTPClientTest, HostileAnswersEndTheirTransferAndHoldNoOther)
{
    server.addFile("/good.txt", "good");
    const std::string ok = "HTTP/1.1 200 OK\r\n";
    const std::string chunked = ok + "Transfer-Encoding: chunked\r\n\r\n";
    const std::string gzip = packed(std::string(2000, 'x'), 15 + 16);
    const std::string cut = gzip.substr(0, gzip.size() / 2);
    const std::string gzipHeaders = ok + "Content-Encoding: gzip\r\n";
    const std::string deflateHeaders = ok + "Content-Encoding: deflate\r\n";
    const std::string members = packed("初", 15 + 16) + packed("一", 15 + 16);
    const std::string line(100, 'a');
    auto redirect = [&](const std::string& location) {
        return "HTTP/1.1 302 Found\r\nLocation: " + location + "\r\nContent-Length: 0\r\n\r\n";
    };
    const std::string found = ok + "Content-Length: 2\r\n\r\nok";

    struct Case {
        const char* name;
        std::vector<CannedAnswer> answers;
        HTTPError error;
        std::string body; // of an answer that is ok
        // The request line of each connection after the first.
        std::vector<std::string> redirected {};
        // Nothing the client can tell ends it: the time-out does.
        bool endless = false;
    };
    const Case cases[] {
        { "trailer lines without end", { { chunked + "2\r\nok\r\n0\r\n", "X-Trailer: " + line + "\r\n" } },
            HTTPError::BadAnswer, "" },
        { "header lines without end", { { ok, "X-Header: " + line + "\r\n" } }, HTTPError::BadAnswer, "" },
        { "a header line without end", { { ok + "X-Header: ", line } }, HTTPError::BadAnswer, "" },
        { "a chunk-size line without end", { { chunked + "2;", line } }, HTTPError::TimedOut, "", {}, true },
        { "two lengths that disagree", { ok + "Content-Length: 2\r\nContent-Length: 4\r\n\r\nokok" },
            HTTPError::BadAnswer, "" },
        { "a list of lengths that disagree", { ok + "Content-Length: 2, 4\r\n\r\nokok" }, HTTPError::BadAnswer, "" },
        { "the same length twice", { ok + "Content-Length: 2\r\nContent-Length: 2\r\n\r\nok" }, HTTPError::None, "ok" },
        { "an unreadable length", { ok + "Content-Length: two\r\n\r\nok" }, HTTPError::BadAnswer, "" },
        { "a packed body whole", { gzipHeaders + "Content-Length: " + std::to_string(gzip.size()) + "\r\n\r\n" + gzip },
            HTTPError::None, std::string(2000, 'x') },
        { "a zlib-packed body whole", { deflateHeaders + "\r\n" + packed("初一", 15) }, HTTPError::None, "初一" },
        { "a gzip body of two members",
            { gzipHeaders + "Content-Length: " + std::to_string(members.size()) + "\r\n\r\n" + members },
            HTTPError::None, "初一" },
        { "a raw deflate body", { deflateHeaders + "\r\n" + packed("初一", -15) }, HTTPError::None, "初一" },
        { "bytes without end after a gzip stream", { { gzipHeaders + "\r\n" + gzip, std::string(4096, '\0') } },
            HTTPError::BadAnswer, "" },
        { "bytes without end after a deflate stream",
            { { deflateHeaders + "\r\n" + packed("初一", 15), std::string(4096, 'x') } }, HTTPError::TooLarge, "" },
        { "empty gzip members without end", { { gzipHeaders + "\r\n", packed("", 15 + 16) } }, HTTPError::TooLarge,
            "" },
        { "a packed body cut short",
            { gzipHeaders + "Content-Length: " + std::to_string(cut.size()) + "\r\n\r\n" + cut }, HTTPError::BadAnswer,
            "" },
        { "a packed body cut short by the connection", { gzipHeaders + "\r\n" + cut }, HTTPError::BadAnswer, "" },
        { "a packing it cannot read", { ok + "Content-Encoding: pack200\r\n\r\nok" }, HTTPError::BadAnswer, "" },
        { "a status of -5", { "HTTP/1.1 -5 OK\r\nContent-Length: 2\r\n\r\nok" }, HTTPError::BadAnswer, "" },
        { "a status of 700", { "HTTP/1.1 700 OK\r\nContent-Length: 2\r\n\r\nok" }, HTTPError::BadAnswer, "" },
        { "no status line", { "hello\r\n\r\nok" }, HTTPError::BadAnswer, "" },
        { "a relative location with :// in its query", { redirect("next?u=http://x/y"), found }, HTTPError::None, "ok",
            { "GET /a/next?u=http://x/y HTTP/1.1" } },
        { "a relative location of a query", { redirect("?page=2"), found }, HTTPError::None, "ok",
            { "GET /a/x?page=2 HTTP/1.1" } },
        { "a relative location with dot segments", { redirect("../b/./c.txt"), found }, HTTPError::None, "ok",
            { "GET /b/c.txt HTTP/1.1" } },
        { "a redirect to a file", { redirect("file:///etc/hostname") }, HTTPError::BadAnswer, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CannedServer canned(c.answers);
        auto hostile = HTTPRequest::get(canned.url("/a/x?b=1"));
        hostile.timeout = Seconds(30);
        std::optional<HTTPResult> answer;
        std::optional<HTTPResult> good;
        client.send(hostile, Owner(), [&](HTTPResult result) { answer = std::move(result); });
        ASSERT_TRUE(clock.runUntil([&] { return !canned.requests().empty(); }));
        client.send(HTTPRequest::get(server.url("/good.txt")), Owner(), [&](HTTPResult result) { good = result; });
        ASSERT_TRUE(clock.runUntil([&] { return good && (c.endless || answer); }));
        EXPECT_EQ(good->response.body, "good") << "a transfer sent later is answered all the same";
        if (c.endless) {
            EXPECT_FALSE(answer);
            clock.advance(30);
            ASSERT_TRUE(answer);
        }
        EXPECT_EQ(answer->error, c.error) << answer->message;
        EXPECT_EQ(answer->request.url, hostile.url);
        if (c.error == HTTPError::None)
            EXPECT_EQ(answer->response.body, c.body);
        else
            EXPECT_FALSE(answer->message.empty());
        std::size_t headerBytes = 0;
        for (const auto& [name, value] : answer->response.headers)
            headerBytes += name.size() + value.size();
        EXPECT_LE(headerBytes, HTTPClient::kMaxHeaderBytes);
        // The transfer itself ended, not only the wait for it: the server saw its client go.
        if (!c.answers.front().forever.empty()) {
            EXPECT_TRUE(clock.runUntil([&] { return canned.clientsGone() == 1; }));
        }
        auto requests = canned.stop();
        EXPECT_EQ(requests.size(), c.redirected.size() + 1);
        for (std::size_t i = 0; i < c.redirected.size() && i + 1 < requests.size(); ++i)
            EXPECT_EQ(requests[i + 1].substr(0, requests[i + 1].find("\r\n")), c.redirected[i]);
    }
}

// A client stops at once while a server keeps sending an answer it cannot tell the end of, so the
// program can end whatever a server does.
TEST(HTTPClientStop, StopsAtOnceWhileAServerKeepsSending)
{
    VirtualClockGuard clock;
    CannedServer canned(
        { CannedAnswer("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2;", std::string(4096, 'a')) });
    auto client = std::make_unique<HTTPClient>();
    auto request = HTTPRequest::get(canned.url("/endless"));
    request.timeout = Seconds(3600);
    bool answered = false;
    client->send(request, Owner(), [&](HTTPResult) { answered = true; });
    ASSERT_TRUE(clock.runUntil([&] { return canned.sent() > (std::size_t(1) << 20); }));

    // Beside this thread, so that a stop that waits for the server fails here instead of hanging.
    auto stopped = std::async(std::launch::async, [&] { client.reset(); });
    bool returned = stopped.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    if (!returned)
        canned.stop();
    ASSERT_TRUE(returned) << "the stop waited for the server";
    clock.advance(0);
    EXPECT_FALSE(answered);
}

// Runs in a child process, since the end of the worker pool is for good. Exits 0 when a worker's
// blocking fetch and a sent request, both on answers without end, let the program end within a
// second: the worker pool stopping, then the program's client.
[[noreturn]] void endWhileServersKeepSending()
{
    CannedAnswer endless { "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2;", std::string(4096, 'a') };
    CannedServer fetched({ endless });
    CannedServer sent({ endless });
    auto request = [](const CannedServer& server) {
        auto endlessRequest = HTTPRequest::get(server.url("/endless"));
        endlessRequest.timeout = Seconds(3600);
        return endlessRequest;
    };
    std::atomic<int> error = -1;
    qk::dispatchGlobal([&] { error = static_cast<int>(HTTPClient::fetch(request(fetched)).error); });
    HTTPClient::shared().send(request(sent), Owner(), [](HTTPResult) {});
    for (auto* server : { &fetched, &sent }) {
        while (server->sent() < (std::size_t(1) << 20))
            std::this_thread::yield();
    }

    auto start = std::chrono::steady_clock::now();
    qk::shutDownGlobalQueue();
    HTTPClient::shared().stopTransfers();
    auto ending = std::chrono::steady_clock::now() - start;
    fetched.stop();
    sent.stop();
    bool gaveUp = error == static_cast<int>(HTTPError::Transfer);
    std::cerr << "fetch " << (gaveUp ? "gave up" : "did not give up") << ", ended in "
              << std::chrono::duration_cast<std::chrono::milliseconds>(ending).count() << " ms\n";
    std::exit(gaveUp && ending < std::chrono::seconds(1) ? 0 : 1);
}

TEST(HTTPClientEndDeathTest, TheProgramEndsWhileServersKeepSending)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(endWhileServersKeepSending(), ::testing::ExitedWithCode(0), "fetch gave up, ended in");
}

} // namespace
} // namespace qk
