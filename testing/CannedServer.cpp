/*
 * Plays a fixed list of answers over loopback TCP from one background thread, one connection after
 * another. The constructor binds and listens before the thread starts; serve() then reads a
 * request, records it and sends the answer. The atomics let stop() interrupt that thread from the
 * test's own, and the mutex guards the recorded requests.
 */
#include "testing/CannedServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace qk::testing {

CannedServer::CannedServer(std::vector<CannedAnswer> answers)
{
    m_socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // Port 0 in the zeroed address lets the system choose a free one, which getsockname reads
    // back; if a call fails, m_port stays 0.
    if (::bind(m_socket, reinterpret_cast<sockaddr*>(&address), length) == 0 && ::listen(m_socket, 8) == 0
        && ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        m_port = ntohs(address.sin_port);
    m_thread = std::thread([this, answers = std::move(answers)] { serve(answers); });
}

CannedServer::~CannedServer()
{
    stop();
}

void CannedServer::serve(const std::vector<CannedAnswer>& answers)
{
    for (const auto& answer : answers) {
        int connection = ::accept4(m_socket, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            return;
        m_connection = connection;
        // stop() sets this flag before it reads m_connection, and here the order is reversed, so
        // at least one side notices the other.
        if (m_stopping) {
            ::close(connection);
            return;
        }
        std::string request;
        char buffer[4096];
        // The headers, then as much body as they announce.
        while (request.find("\r\n\r\n") == std::string::npos) {
            auto count = ::recv(connection, buffer, sizeof buffer, 0);
            if (count <= 0)
                break;
            request.append(buffer, std::size_t(count));
        }
        auto announced = request.find("Content-Length: ");
        std::size_t body = announced == std::string::npos ? 0 : std::stoul(request.substr(announced + 16));
        // With 100 bytes of headers, blank line included, and a Content-Length of 20, this reads
        // on until 120 bytes are there.
        while (request.size() < request.find("\r\n\r\n") + 4 + body) {
            auto count = ::recv(connection, buffer, sizeof buffer, 0);
            if (count <= 0)
                break;
            request.append(buffer, std::size_t(count));
        }
        {
            std::lock_guard lock(m_mutex);
            m_requests.push_back(request);
        }
        auto sendAll = [&](const std::string& bytes) {
            for (std::size_t at = 0; at < bytes.size();) {
                // MSG_NOSIGNAL makes a client that has gone an error here instead of a SIGPIPE,
                // which would end the process by default.
                auto count = ::send(connection, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
                if (count <= 0)
                    return false;
                at += std::size_t(count);
                m_sent += std::size_t(count);
            }
            return true;
        };
        bool open = sendAll(answer.bytes);
        while (open && !answer.forever.empty())
            open = sendAll(answer.forever);
        // An endless answer gets here only after a failed send, which counts as the client's doing
        // unless stop() has begun.
        if (!answer.forever.empty() && !m_stopping)
            ++m_clientsGone;
        m_connection = -1;
        ::close(connection);
    }
}

std::string CannedServer::url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

std::vector<std::string> CannedServer::requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

std::vector<std::string> CannedServer::stop()
{
    // A second call, such as the destructor's after a test's own, finds the thread joined and just
    // returns the requests.
    if (m_thread.joinable()) {
        m_stopping = true;
        ::shutdown(m_socket, SHUT_RDWR);
        // An answer without end stops too (the connection is closed only by its thread).
        if (int connection = m_connection; connection >= 0)
            ::shutdown(connection, SHUT_RDWR);
        m_thread.join();
        ::close(m_socket);
    }
    return requests();
}

} // namespace qk::testing
