#pragma once

#include "platform/net/ContentServer.h"

#include <memory>
#include <string>
#include <string_view>

namespace qk::testing {

// A content server on a free loopback port for one test, serving a fresh temporary folder (or a
// given one) and stopped, its folder removed, when the test ends.
class LocalContentServer {
public:
    LocalContentServer();
    explicit LocalContentServer(const std::string& folder);
    ~LocalContentServer();
    LocalContentServer(const LocalContentServer&) = delete;
    LocalContentServer& operator=(const LocalContentServer&) = delete;

    ContentServer& server() { return *m_server; }
    const std::string& folder() const { return m_server->folder(); }
    std::string baseURL() const { return m_server->baseURL(); }
    // The address of `path` ("/apk/canshu.txt") on this server.
    std::string url(std::string_view path) const;

    // Puts a file under the served folder, making its folders.
    void addFile(std::string_view path, std::string_view bytes);
    void setFixture(const std::string& path, ContentServer::Fixture fixture)
    {
        m_server->setFixture(path, std::move(fixture));
    }

    // Points the content service at this server until the test ends.
    void useAsContentServer();

    // How often `path` ("/apk/canshu.txt", without the query) was asked for since recording began
    // (server().record).
    std::size_t requestsFor(std::string_view path) const;

private:
    std::string m_ownFolder; // removed at the end; empty when serving a given folder
    std::unique_ptr<ContentServer> m_server;
    bool m_configured { false };
};

} // namespace qk::testing
