#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct MHD_Daemon;
struct MHD_Connection;

namespace qk {

// A small HTTP server on 127.0.0.1 that serves the files of a folder: the content server of a
// desktop run and of tests. Fixtures set per path answer in place of files, so a test can script
// error statuses, bad bodies and slow answers. Only GET and HEAD reach files; a fixture also
// answers POST. Paths that would leave the folder are refused.
class ContentServer {
public:
    struct Fixture {
        int status { 200 };
        std::string body;
        std::string contentType { "text/plain" };
        // Real time the answer is held back; a stopping server lets it go at once.
        std::chrono::milliseconds delay { 0 };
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
    std::vector<Asked> requests() const;

    // Lets the answers held back so far go now, so a test decides when a late answer lands instead
    // of racing a real-time delay.
    void releaseHeld();
    // Lets held answers go and closes every connection. The destructor calls it.
    void stop();

    static std::string contentTypeForPath(const std::string& path);

private:
    struct Reply {
        int status { 200 };
        std::string body;
        std::string contentType;
        std::chrono::milliseconds delay { 0 };
    };
    struct Upload;

    friend struct ContentServerCallbacks;

    explicit ContentServer(std::string folder);
    int serve(MHD_Connection* connection, const char* url, const char* method, const char* uploadData,
        size_t* uploadSize, void** state);
    Reply answer(const std::string& method, const std::string& path);
    Reply fromFolder(const std::string& method, const std::string& path) const;
    // Waits `delay` of real time unless the server stops or releases held answers (counted past
    // `releases`) first.
    void holdBack(std::chrono::milliseconds delay, std::uint64_t releases);

    std::string m_folder;
    int m_port { 0 };
    MHD_Daemon* m_daemon { nullptr };
    mutable std::mutex m_mutex;
    std::condition_variable m_stopped;
    bool m_stopping { false };
    std::uint64_t m_releases { 0 };
    std::map<std::string, Fixture> m_fixtures;
    std::vector<Asked> m_requests;
};

} // namespace qk
