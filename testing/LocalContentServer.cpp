#include "testing/LocalContentServer.h"

#include "platform/net/ServiceURLs.h"

#include <filesystem>
#include <stdexcept>
#include <stdlib.h>

namespace qk::testing {

namespace {

std::string makeTemporaryFolder()
{
    auto pattern = (std::filesystem::temp_directory_path() / "qk-content-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder");
    return pattern;
}

std::unique_ptr<ContentServer> startOrThrow(const std::string& folder)
{
    auto started = ContentServer::start(folder);
    if (!started.server)
        throw std::runtime_error("content server: " + started.error);
    // Tests look at what was asked; a few hundred requests are more than any of them makes.
    started.server->record(1000);
    return std::move(started.server);
}

} // namespace

LocalContentServer::LocalContentServer()
    : m_ownFolder(makeTemporaryFolder())
    , m_server(startOrThrow(m_ownFolder))
{
}

LocalContentServer::LocalContentServer(const std::string& folder)
    : m_server(startOrThrow(folder))
{
}

LocalContentServer::~LocalContentServer()
{
    m_server->stop();
    if (m_configured)
        ServiceURLs::reset();
    if (!m_ownFolder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(m_ownFolder, ignored);
    }
}

std::string LocalContentServer::url(std::string_view path) const
{
    if (!path.starts_with("/"))
        return baseURL() + "/" + std::string(path);
    return baseURL() + std::string(path);
}

void LocalContentServer::addFile(std::string_view path, std::string_view bytes)
{
    auto target = std::filesystem::path(folder()) / std::filesystem::path(path).relative_path();
    std::filesystem::create_directories(target.parent_path());
    FILE* file = fopen(target.c_str(), "wb");
    if (!file)
        throw std::runtime_error("cannot write " + target.string());
    fwrite(bytes.data(), 1, bytes.size(), file);
    fclose(file);
}

std::size_t LocalContentServer::requestsFor(std::string_view path) const
{
    std::size_t count = 0;
    for (const auto& request : m_server->requests())
        count += request.path == path;
    return count;
}

void LocalContentServer::useAsContentServer()
{
    ServiceURLs::setBase(Service::Content, baseURL());
    m_configured = true;
}

} // namespace qk::testing
