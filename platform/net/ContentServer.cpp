#include "platform/net/ContentServer.h"

#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Strings.h"

#include "platform/net/MicroHttpdLibrary.h"
#include <algorithm>
#include <arpa/inet.h>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <microhttpd.h>
#include <netinet/in.h>
#include <optional>
#include <unistd.h>

namespace qk {

struct ContentServer::Upload {
    std::string body;
    bool tooLarge { false };
    bool answered { false };
    std::optional<Reply> held;
};

namespace {

// What a sample writes for a date and for the server's own address.
constexpr std::string_view kDateMark = "{{date";
constexpr std::string_view kAddressMark = "{{server}}";

std::string lowered(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// A daily sample named for its month and day ("/humorous/1220.txt") answers for that day of any
// year ("/humorous/20261220.txt") when no file names the year: the month-and-day file of a dated
// path ("yyyyMMdd.ext") under `folder`, if there is one.
std::optional<std::string> dailySampleFile(const std::string& folder, const std::string& path)
{
    std::size_t start = path.rfind('/') + 1; // npos + 1: no folder
    std::string_view name = std::string_view(path).substr(start);
    constexpr std::size_t digits = 8;
    if (name.size() <= digits || name[digits] != '.'
        || !std::all_of(name.begin(), name.begin() + digits, [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    auto file = DocumentRoot::map(folder, path.substr(0, start) + std::string(name.substr(4)));
    if (!file || !files::exists(*file))
        return std::nullopt;
    return file;
}

} // namespace

struct ContentServerCallbacks {
    static MHD_Result request(void* self, MHD_Connection* connection, const char* url, const char* method, const char*,
        const char* uploadData, size_t* uploadSize, void** state)
    {
        return static_cast<MHD_Result>(
            static_cast<ContentServer*>(self)->serve(connection, url, method, uploadData, uploadSize, state));
    }

    static void completed(void*, MHD_Connection*, void** state, MHD_RequestTerminationCode)
    {
        delete static_cast<ContentServer::Upload*>(*state);
        *state = nullptr;
    }
};

std::string ContentServer::contentTypeForPath(const std::string& path)
{
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 15> types { {
        { ".txt", "text/plain" },
        { ".html", "text/html" },
        { ".shtml", "text/html" },
        { ".htm", "text/html" },
        { ".css", "text/css" },
        { ".js", "application/javascript" },
        { ".json", "application/json" },
        { ".xml", "application/xml" },
        { ".plist", "application/x-plist" },
        { ".png", "image/png" },
        { ".jpg", "image/jpeg" },
        { ".jpeg", "image/jpeg" },
        { ".gif", "image/gif" },
        { ".zip", "application/zip" },
        { ".mp3", "audio/mpeg" },
    } };
    auto name = lowered(path);
    for (auto& [extension, type] : types) {
        if (hasSuffix(name, extension))
            return std::string(type);
    }
    return "application/octet-stream";
}

ContentServer::Started ContentServer::start(std::string folder, int port)
{
    return start(std::move(folder), port, Limits {});
}

ContentServer::Started ContentServer::start(std::string folder, int port, Limits limits)
{
    if (!files::isDirectory(folder))
        return { nullptr, "no such folder: " + folder };
    std::unique_ptr<ContentServer> server(new ContentServer(std::move(folder), limits));
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    server->m_daemon = MHD_start_daemon(MHD_USE_EPOLL_INTERNAL_THREAD | MHD_ALLOW_SUSPEND_RESUME, 0, nullptr, nullptr,
        &ContentServerCallbacks::request, server.get(), MHD_OPTION_SOCK_ADDR, &address, MHD_OPTION_NOTIFY_COMPLETED,
        &ContentServerCallbacks::completed, server.get(), MHD_OPTION_THREAD_POOL_SIZE, 4u, MHD_OPTION_CONNECTION_LIMIT,
        limits.maxConnections, MHD_OPTION_CONNECTION_TIMEOUT, limits.idleTimeoutSeconds,
        MHD_OPTION_CONNECTION_MEMORY_LIMIT, size_t(64 * 1024), MHD_OPTION_END);
    if (!server->m_daemon)
        return { nullptr, "cannot listen on 127.0.0.1:" + std::to_string(port) };
    server->m_port = MHD_get_daemon_info(server->m_daemon, MHD_DAEMON_INFO_BIND_PORT)->port;
    return { std::move(server), {} };
}

ContentServer::ContentServer(std::string folder, Limits limits)
    : m_folder(std::move(folder))
    , m_limits(limits)
{
}

ContentServer::~ContentServer()
{
    stop();
}

std::string ContentServer::baseURL() const
{
    return "http://127.0.0.1:" + std::to_string(m_port);
}

void ContentServer::stop()
{
    std::vector<std::thread> holders;
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        holders.swap(m_holders);
    }
    m_stopped.notify_all();
    // Suspended connections must be let go before the daemon can stop.
    for (std::thread& holder : holders)
        holder.join();
    if (m_daemon) {
        MHD_stop_daemon(m_daemon);
        m_daemon = nullptr;
    }
}

void ContentServer::releaseHeld()
{
    {
        std::lock_guard lock(m_mutex);
        ++m_releases;
    }
    m_stopped.notify_all();
}

void ContentServer::setFixture(const std::string& path, Fixture fixture)
{
    std::lock_guard lock(m_mutex);
    m_fixtures[path] = std::move(fixture);
}

void ContentServer::removeFixture(const std::string& path)
{
    std::lock_guard lock(m_mutex);
    m_fixtures.erase(path);
}

void ContentServer::record(std::size_t limit)
{
    std::lock_guard lock(m_mutex);
    m_recordLimit = limit;
}

std::vector<ContentServer::Asked> ContentServer::requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

int ContentServer::serve(MHD_Connection* connection, const char* url, const char* method, const char* uploadData,
    size_t* uploadSize, void** state)
{
    // The first call only announces the request; the body (if any) arrives in the calls after it.
    if (!*state) {
        auto upload = std::make_unique<Upload>();
        const char* length = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_CONTENT_LENGTH);
        if (length && std::strtoull(length, nullptr, 10) > m_limits.maxBody)
            upload->tooLarge = true;
        *state = upload.release();
        return MHD_YES;
    }
    auto& upload = *static_cast<Upload*>(*state);
    if (*uploadSize > 0) {
        // What is past the limit is read and dropped, never kept.
        if (!upload.tooLarge && upload.body.size() + *uploadSize <= m_limits.maxBody)
            upload.body.append(uploadData, *uploadSize);
        else
            upload.tooLarge = true;
        if (upload.tooLarge)
            std::string().swap(upload.body);
        *uploadSize = 0;
        return MHD_YES;
    }
    if (upload.held) {
        Reply reply = std::move(*upload.held);
        upload.held.reset();
        return queue(connection, reply);
    }
    if (upload.answered)
        return MHD_YES;
    upload.answered = true;
    std::uint64_t releases;
    {
        std::lock_guard lock(m_mutex);
        releases = m_releases; // a release once the request is seen lets it go
        if (m_requests.size() < m_recordLimit)
            m_requests.push_back(Asked { method, url, upload.tooLarge ? std::string() : upload.body });
    }
    if (upload.tooLarge)
        return queue(connection, Reply { 413, "Content Too Large\n", "text/plain" });
    auto reply = answer(method, url);
    if (reply.delay > std::chrono::milliseconds::zero()) {
        upload.held = reply;
        if (holdBack(connection, reply.delay, releases))
            return MHD_YES;
        upload.held.reset();
    }
    return queue(connection, reply);
}

int ContentServer::queue(MHD_Connection* connection, const Reply& reply)
{
    MHD_Response* response = nullptr;
    if (!reply.file.empty()) {
        // The file goes from the disk's cache to the socket, through no buffer of the server's.
        auto file = DocumentRoot::openRegularFile(reply.file);
        if (!file)
            return queue(connection, Reply { 404, "Not Found\n", "text/plain" });
        // The response owns the descriptor from here on.
        response = MHD_create_response_from_fd_at_offset64(file->size, file->fd, 0);
        if (!response) {
            ::close(file->fd);
            return MHD_NO;
        }
    } else {
        response = MHD_create_response_from_buffer(
            reply.body.size(), const_cast<char*>(reply.body.data()), MHD_RESPMEM_MUST_COPY);
    }
    if (!reply.contentType.empty())
        MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, reply.contentType.c_str());
    if (!reply.contentEncoding.empty())
        MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_ENCODING, reply.contentEncoding.c_str());
    auto queued = MHD_queue_response(connection, static_cast<unsigned>(reply.status), response);
    MHD_destroy_response(response);
    return queued;
}

ContentServer::Reply ContentServer::answer(const std::string& method, const std::string& path)
{
    {
        std::lock_guard lock(m_mutex);
        if (auto found = m_fixtures.find(path); found != m_fixtures.end()) {
            auto& fixture = found->second;
            return Reply { fixture.status, fixture.body, fixture.contentType, fixture.delay, fixture.contentEncoding };
        }
    }
    return fromFolder(method, path);
}

ContentServer::Reply ContentServer::fromFolder(const std::string& method, const std::string& path) const
{
    if (method != "GET" && method != "HEAD")
        return Reply { 405, "Method Not Allowed\n", "text/plain" };
    if (!path.starts_with("/"))
        return Reply { 403, "Forbidden\n", "text/plain" };
    // A folder's address ("/h5/flight/") answers with its index page.
    auto target = DocumentRoot::map(m_folder, path);
    if (!target)
        return Reply { 403, "Forbidden\n", "text/plain" };
    bool fills = false;
    bool fillsAddress = false;
    {
        std::lock_guard lock(m_mutex);
        fills = m_fillsSampleDates;
        fillsAddress = m_fillsOwnAddress;
    }
    if (fills && !files::exists(*target)) {
        if (auto daily = dailySampleFile(m_folder, path))
            target = daily;
    }
    if (!files::exists(*target) || files::isDirectory(*target))
        return Reply { 404, "Not Found\n", "text/plain" };
    std::string type = contentTypeForPath(*target);
    const bool textOrJson = type.starts_with("text/") || type.find("json") != std::string::npos;
    bool dated = fills && textOrJson;
    bool addressed = fillsAddress
        && (textOrJson || type.find("xml") != std::string::npos || hasSuffix(lowered(*target), ".php"));
    if (!dated && !addressed)
        return Reply { .status = 200, .contentType = type, .file = *target };
    // Read into memory each request thread keeps: a large file read into fresh memory at every
    // request cost its answer milliseconds. A file with nothing to fill in goes from the disk.
    thread_local std::string bytes;
    if (!files::read(*target, bytes))
        return Reply { 404, "Not Found\n", "text/plain" };
    dated = dated && bytes.find(kDateMark) != std::string::npos;
    addressed = addressed && bytes.find(kAddressMark) != std::string::npos;
    if (!dated && !addressed)
        return Reply { .status = 200, .contentType = type, .file = *target };
    std::string body = bytes;
    if (dated) {
        using namespace std::chrono;
        auto beijing = floor<days>(system_clock::now() + hours(8));
        body = fillSampleDates(std::move(body), beijing);
    }
    if (addressed)
        body = fillOwnAddress(std::move(body), baseURL());
    return Reply { 200, std::move(body), type };
}

void ContentServer::setFillsSampleDates(bool fills)
{
    std::lock_guard lock(m_mutex);
    m_fillsSampleDates = fills;
}

std::string ContentServer::fillSampleDates(std::string body, std::chrono::sys_days today)
{
    constexpr std::string_view open = kDateMark;
    std::string out;
    out.reserve(body.size());
    std::size_t at = 0;
    while (true) {
        std::size_t mark = body.find(open, at);
        std::size_t close = mark == std::string::npos ? mark : body.find("}}", mark);
        if (close == std::string::npos) {
            out.append(body, at);
            return out;
        }
        out.append(body, at, mark - at);
        // "+N" or "-N" after "{{date"; anything else is left as it stands.
        std::string offset = body.substr(mark + open.size(), close - mark - open.size());
        char* end = nullptr;
        long days = offset.empty() ? 0 : std::strtol(offset.c_str(), &end, 10);
        bool valid
            = offset.empty() || ((offset[0] == '+' || offset[0] == '-') && offset.size() <= 4 && end && *end == '\0');
        if (valid) {
            std::chrono::year_month_day date { today + std::chrono::days(days) };
            char text[16];
            std::snprintf(
                text, sizeof text, "%04d-%02u-%02u", int(date.year()), unsigned(date.month()), unsigned(date.day()));
            out += text;
        } else {
            out.append(body, mark, close + 2 - mark);
        }
        at = close + 2;
    }
}

void ContentServer::setFillsOwnAddress(bool fills)
{
    std::lock_guard lock(m_mutex);
    m_fillsOwnAddress = fills;
}

std::string ContentServer::fillOwnAddress(std::string body, std::string_view baseURL)
{
    constexpr std::string_view mark = kAddressMark;
    for (std::size_t at = body.find(mark); at != std::string::npos; at = body.find(mark, at + baseURL.size()))
        body.replace(at, mark.size(), baseURL);
    return body;
}

bool ContentServer::holdBack(MHD_Connection* connection, std::chrono::milliseconds delay, std::uint64_t releases)
{
    std::lock_guard lock(m_mutex);
    if (m_stopping)
        return false;
    MHD_suspend_connection(connection);
    // The answer goes once the delay is over, or at once when the server stops or a test releases it.
    m_holders.emplace_back([this, connection, delay, releases] {
        {
            std::unique_lock wait(m_mutex);
            m_stopped.wait_for(wait, delay, [this, releases] { return m_stopping || m_releases != releases; });
        }
        MHD_resume_connection(connection);
    });
    return true;
}

} // namespace qk
