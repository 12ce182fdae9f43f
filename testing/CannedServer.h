#pragma once

#include <atomic>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qk::testing {

// What a canned server sends on one connection: `bytes` exactly as given, then `forever` again and
// again until the client goes away (none: the connection closes after `bytes`).
struct CannedAnswer {
    CannedAnswer(const char* text)
        : bytes(text)
    {
    }
    CannedAnswer(std::string head, std::string repeated = {})
        : bytes(std::move(head))
        , forever(std::move(repeated))
    {
    }

    std::string bytes;
    std::string forever;
};

// A server on a free loopback port that answers each connection, in turn, with the answer it is
// given and keeps what each request said: the framings a tidy server never sends, and answers
// that never end.
class CannedServer {
public:
    explicit CannedServer(std::vector<CannedAnswer> answers);
    ~CannedServer();
    CannedServer(const CannedServer&) = delete;
    CannedServer& operator=(const CannedServer&) = delete;

    std::string url(const std::string& path) const;
    // What each connection asked so far: its request line, headers and body.
    std::vector<std::string> requests() const;
    // Bytes sent so far, over every connection.
    std::size_t sent() const { return m_sent; }
    // Connections whose client went away while an answer without end was being sent.
    int clientsGone() const { return m_clientsGone; }
    // Stops serving, at once also within an answer without end; what each connection asked.
    std::vector<std::string> stop();

private:
    void serve(const std::vector<CannedAnswer>& answers);

    int m_socket = -1;
    int m_port = 0;
    std::atomic<int> m_connection { -1 };
    std::atomic<bool> m_stopping { false };
    std::atomic<std::size_t> m_sent { 0 };
    std::atomic<int> m_clientsGone { 0 };
    mutable std::mutex m_mutex;
    std::vector<std::string> m_requests;
    std::thread m_thread;
};

} // namespace qk::testing
