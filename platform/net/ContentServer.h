#pragma once

#include "platform/net/DocumentRoot.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

struct MHD_Daemon;
struct MHD_Connection;

namespace qk {

// A small HTTP server on 127.0.0.1 that serves the files of a folder: the content server of a
// desktop run and of tests. Fixtures set per path answer in place of files, so a test can script
// error statuses, bad bodies and slow answers. Only GET and HEAD reach files; a fixture also
// answers POST. Paths that would leave the folder are refused.
//
// A slow or hostile client cannot take it down: idle connections cost a socket and no thread,
// connections beyond a limit are refused, a request body past its limit is answered 413 and
// dropped, and a connection idle for the timeout is closed. A held answer (a fixture's delay)
// waits without a thread of the server's.
class ContentServer {
public:
    using Limits = ServerLimits;
    struct Fixture {
        int status { 200 };
        std::string body;
        std::string contentType { "text/plain" };
        // Real time the answer is held back; a stopping server lets it go at once.
        std::chrono::milliseconds delay { 0 };
        // The body as sent is compressed this way ("gzip"); empty: sent as it is.
        std::string contentEncoding {};
    };
    // A request the server has seen, in arrival order.
    struct Asked {
        std::string method;
        std::string path;
        std::string body;
    };
    struct Started {
        std::unique_ptr<ContentServer> server;
        std::string error;
    };

    // Serves `folder` on `port` of 127.0.0.1; port 0 takes a free one.
    static Started start(std::string folder, int port = 0);
    static Started start(std::string folder, int port, Limits limits);
    ~ContentServer();
    ContentServer(const ContentServer&) = delete;
    ContentServer& operator=(const ContentServer&) = delete;

    int port() const { return m_port; }
    const std::string& folder() const { return m_folder; }
    // "http://127.0.0.1:<port>"
    std::string baseURL() const;

    // `path` as it appears in the URL, with its leading "/" and without the query.
    void setFixture(const std::string& path, Fixture fixture);
    void removeFixture(const std::string& path);
    // Requests are kept only once asked for, and only the first `limit` of them (their bodies
    // cut to the body limit), so a long run keeps no growing list.
    void record(std::size_t limit);
    std::vector<Asked> requests() const;

    // Lets the answers held back so far go now, so a test decides when a late answer lands instead
    // of racing a real-time delay.
    void releaseHeld();
    // Lets held answers go and closes every connection. The destructor calls it.
    void stop();

    static std::string contentTypeForPath(const std::string& path);

    // Sample answers that name days ("{{date+0}}" today, "{{date-1}}" yesterday, "{{date+8}}")
    // get the dates of the day they are served on, in Beijing time, so a sample forecast is
    // always today's. Off unless set; it touches text and JSON files of the folder only.
    void setFillsSampleDates(bool fills);
    // `body` with its date marks filled in from `today`.
    static std::string fillSampleDates(std::string body, std::chrono::sys_days today);
    // Sample answers that link to pages and pictures of this server write its address "{{server}}",
    // so the samples work on whatever port the server listens. Off unless set; it touches the
    // text, JSON, XML and script-page (".php") files of the folder only.
    void setFillsOwnAddress(bool fills);
    // `body` with every "{{server}}" replaced by `baseURL`.
    static std::string fillOwnAddress(std::string body, std::string_view baseURL);

private:
    struct Reply {
        int status { 200 };
        std::string body;
        std::string contentType;
        std::chrono::milliseconds delay { 0 };
        std::string contentEncoding {};
        // A file of the folder sent as it stands, in place of `body`.
        std::string file {};
    };
    struct Upload;

    friend struct ContentServerCallbacks;

    ContentServer(std::string folder, Limits limits);
    int serve(MHD_Connection* connection, const char* url, const char* method, const char* uploadData,
        size_t* uploadSize, void** state);
    Reply answer(const std::string& method, const std::string& path);
    Reply fromFolder(const std::string& method, const std::string& path) const;
    // Suspends the connection and lets it go on after `delay` of real time, or at once when the
    // server stops or releases held answers (counted past `releases`); false (nothing suspended) when it
    // is stopping already.
    bool holdBack(MHD_Connection* connection, std::chrono::milliseconds delay, std::uint64_t releases);
    int queue(MHD_Connection* connection, const Reply& reply);

    std::string m_folder;
    int m_port { 0 };
    MHD_Daemon* m_daemon { nullptr };
    mutable std::mutex m_mutex;
    std::condition_variable m_stopped;
    bool m_stopping { false };
    std::uint64_t m_releases { 0 };
    std::map<std::string, Fixture> m_fixtures;
    std::vector<Asked> m_requests;
    std::size_t m_recordLimit { 0 };
    std::vector<std::thread> m_holders;
    Limits m_limits;
    bool m_fillsSampleDates { false };
    bool m_fillsOwnAddress { false };
};

} // namespace qk
