#include "platform/net/HTTPServer.h"

#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Strings.h"
#include "platform/net/ContentServer.h"

#include "platform/net/MicroHttpdLibrary.h"

#include <algorithm>
#include <arpa/inet.h>
#include <array>
#include <cstdlib>
#include <cstring>
#include <microhttpd.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace qk {

HTTPServerResponse HTTPServerResponse::file(std::string path)
{
    HTTPServerResponse response;
    response.contentType = ContentServer::contentTypeForPath(path);
    response.filePath = std::move(path);
    return response;
}

HTTPServerResponse HTTPServerResponse::data(std::string bytes, std::string contentType)
{
    HTTPServerResponse response;
    response.bytes = std::move(bytes);
    response.contentType = std::move(contentType);
    return response;
}

HTTPServerResponse HTTPServerResponse::data(unsigned status, std::string bytes)
{
    HTTPServerResponse response = data(std::move(bytes));
    response.status = status;
    return response;
}

bool HTTPConnection::supportsMethod(const std::string& method, const std::string&)
{
    return method == "GET" || method == "HEAD";
}

std::optional<std::string> HTTPConnection::filePathForURI(const std::string& path) const
{
    return DocumentRoot::map(m_documentRoot, path);
}

// What the server keeps of one request while its body comes in.
struct HTTPServer::Request {
    std::string pending; // body bytes not yet handed on in a whole piece
    std::uint64_t received = 0; // body bytes so far
    bool hasBody = false;
    bool cutOff = false; // answered before its body ended: nothing more of it is read
    bool begun = false; // the headers have been seen
    // The path as sent holds an escaped NUL, which the decoded path would silently end at.
    bool escapedNul = false;
};

namespace {

struct Range {
    std::uint64_t first = 0, length = 0;
};

// One "bytes=a-b", "bytes=a-" or "bytes=-n" range of a file of `size` bytes; none when the header
// is no single byte range; an empty optional inside for a range the file cannot satisfy.
std::optional<std::optional<Range>> byteRange(const std::string& header, std::uint64_t size)
{
    if (!hasPrefix(header, "bytes=") || header.find(',') != std::string::npos)
        return std::nullopt;
    std::string ranges = trim(header.substr(6));
    auto dash = ranges.find('-');
    if (dash == std::string::npos)
        return std::nullopt;
    std::string from = trim(ranges.substr(0, dash)), to = trim(ranges.substr(dash + 1));
    auto digits = [](const std::string& text) {
        return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos && text.size() < 19;
    };
    if (from.empty()) {
        if (!digits(to))
            return std::nullopt;
        std::uint64_t last = std::strtoull(to.c_str(), nullptr, 10);
        if (last == 0 || size == 0)
            return std::optional<Range> {};
        last = std::min(last, size);
        return std::optional<Range> { Range { size - last, last } };
    }
    if (!digits(from) || (!to.empty() && !digits(to)))
        return std::nullopt;
    std::uint64_t first = std::strtoull(from.c_str(), nullptr, 10);
    std::uint64_t end
        = to.empty() ? size - 1 : std::min<std::uint64_t>(std::strtoull(to.c_str(), nullptr, 10), size - 1);
    if (first >= size || end < first)
        return std::optional<Range> {};
    return std::optional<Range> { Range { first, end - first + 1 } };
}

MHD_Result queueBytes(MHD_Connection* connection, unsigned status, const std::string& bytes, const std::string& type)
{
    auto* response
        = MHD_create_response_from_buffer(bytes.size(), const_cast<char*>(bytes.data()), MHD_RESPMEM_MUST_COPY);
    if (!type.empty())
        MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, type.c_str());
    auto queued = MHD_queue_response(connection, status, response);
    MHD_destroy_response(response);
    return queued;
}

MHD_Result queueStatus(MHD_Connection* connection, unsigned status, const char* text)
{
    return queueBytes(connection, status, std::string(text) + "\n", "text/plain");
}

MHD_Result queueFile(MHD_Connection* connection, const HTTPServerResponse& answer, const std::string& rangeHeader)
{
    auto file = DocumentRoot::openRegularFile(answer.filePath);
    if (!file)
        return queueStatus(connection, MHD_HTTP_NOT_FOUND, "Not Found");
    const int fd = file->fd;
    const std::uint64_t size = file->size;
    unsigned status = MHD_HTTP_OK;
    Range range { 0, size };
    std::string contentRange;
    if (!rangeHeader.empty()) {
        if (auto asked = byteRange(rangeHeader, size)) {
            if (!*asked) {
                ::close(fd);
                auto* response = MHD_create_response_from_buffer(0, nullptr, MHD_RESPMEM_PERSISTENT);
                std::string all = "bytes */" + std::to_string(size);
                MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_RANGE, all.c_str());
                auto queued = MHD_queue_response(connection, MHD_HTTP_RANGE_NOT_SATISFIABLE, response);
                MHD_destroy_response(response);
                return queued;
            }
            range = **asked;
            status = MHD_HTTP_PARTIAL_CONTENT;
            contentRange = "bytes " + std::to_string(range.first) + "-" + std::to_string(range.first + range.length - 1)
                + "/" + std::to_string(size);
        }
    }
    // The response owns the descriptor from here on.
    auto* response = MHD_create_response_from_fd_at_offset64(range.length, fd, range.first);
    if (!response) {
        ::close(fd);
        return queueStatus(connection, MHD_HTTP_INTERNAL_SERVER_ERROR, "Internal Server Error");
    }
    MHD_add_response_header(response, MHD_HTTP_HEADER_ACCEPT_RANGES, "bytes");
    MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, answer.contentType.c_str());
    if (!contentRange.empty())
        MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_RANGE, contentRange.c_str());
    auto queued = MHD_queue_response(connection, status, response);
    MHD_destroy_response(response);
    return queued;
}

MHD_Result collectHeader(void* headers, MHD_ValueKind, const char* name, const char* value)
{
    if (name)
        (*static_cast<std::map<std::string, std::string>*>(headers))[name] = value ? value : "";
    return MHD_YES;
}

} // namespace

// What a client past the connection limit reads before the server lets it go, and how long the
// library keeps it should it not notice the client leave.
constexpr unsigned kRefusedTimeoutSeconds = 1;
constexpr std::string_view kBusyAnswer = "HTTP/1.1 503 Service Unavailable\r\nConnection: close\r\nRetry-After: 5\r\n"
                                         "Content-Type: text/plain\r\nContent-Length: 20\r\n\r\n"
                                         "Service Unavailable\n";

struct HTTPServerCallbacks {
    static void connectionNotice(
        void* self, MHD_Connection* connection, void** socketContext, MHD_ConnectionNotificationCode code)
    {
        auto& server = *static_cast<HTTPServer*>(self);
        if (code == MHD_CONNECTION_NOTIFY_STARTED) {
            *socketContext = nullptr;
            if (server.m_open.load() >= server.m_connectionLimit) {
                ++server.m_refused;
                refuse(connection);
                return;
            }
            auto handler = server.m_options.connectionFactory();
            if (!handler)
                return;
            handler->m_documentRoot = server.m_options.documentRoot;
            *socketContext = handler.release();
            ++server.m_open;
            return;
        }
        if (code != MHD_CONNECTION_NOTIFY_CLOSED)
            return;
        if (auto* handler = static_cast<HTTPConnection*>(*socketContext)) {
            *socketContext = nullptr;
            delete handler;
            --server.m_open;
        }
    }

    // A connection past the limit is told at once that the server is busy and let go at once: what
    // it has sent so far is read away (so that closing it loses no answer to a reset), and both
    // directions are shut, which the library reads as the client leaving and closes it on its next
    // pass. A refusal that waited for the client's request held its place among the library's
    // connections while a slow client sent nothing, and a flood of those left every later client
    // in the listening queue, unanswered, until the refusals before it had timed out one by one.
    static void refuse(MHD_Connection* connection)
    {
        MHD_set_connection_option(connection, MHD_CONNECTION_OPTION_TIMEOUT, kRefusedTimeoutSeconds);
        const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
        if (!info)
            return;
        int fd = info->connect_fd;
        [[maybe_unused]] auto sent = ::send(fd, kBusyAnswer.data(), kBusyAnswer.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
        std::array<char, 4096> unread {};
        for (int reads = 0; reads < 16 && ::recv(fd, unread.data(), unread.size(), MSG_DONTWAIT) > 0; ++reads) { }
        ::shutdown(fd, SHUT_RDWR);
    }

    // Every request starts here, with its URI as sent, before the server decodes it.
    static void* arrived(void*, const char* uri, MHD_Connection*)
    {
        auto* request = new HTTPServer::Request;
        std::string_view path(uri ? uri : "");
        path = path.substr(0, path.find('?'));
        request->escapedNul = path.find("%00") != std::string_view::npos;
        return request;
    }

    static void completed(void*, MHD_Connection*, void** state, MHD_RequestTerminationCode)
    {
        delete static_cast<HTTPServer::Request*>(*state);
        *state = nullptr;
    }

    static MHD_Result request(void* self, MHD_Connection* connection, const char* url, const char* method, const char*,
        const char* uploadData, size_t* uploadSize, void** state)
    {
        auto& server = *static_cast<HTTPServer*>(self);
        const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
        auto* handler = info ? static_cast<HTTPConnection*>(info->socket_context) : nullptr;
        if (!handler)
            return MHD_NO; // refused at the limit: it has had its answer, and is closed now
        std::string verb = method, path = url;
        if (!*state)
            *state = new HTTPServer::Request;
        if (auto& request = *static_cast<HTTPServer::Request*>(*state); !request.begun) {
            request.begun = true;
            if (request.escapedNul)
                return queueStatus(connection, MHD_HTTP_BAD_REQUEST, "Bad Request");
            handler->m_headers.clear();
            MHD_get_connection_values(connection, MHD_HEADER_KIND, &collectHeader, &handler->m_headers);
            const char* length
                = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_CONTENT_LENGTH);
            handler->m_contentLength = length ? std::strtoull(length, nullptr, 10) : 0;
            if (!handler->supportsMethod(verb, path))
                return queueStatus(connection, MHD_HTTP_METHOD_NOT_ALLOWED, "Method Not Allowed");
            if (verb == "POST" || verb == "PUT") {
                if (!length || std::string_view(length).find_first_not_of("0123456789") != std::string_view::npos)
                    return queueStatus(connection, MHD_HTTP_LENGTH_REQUIRED, "Length Required");
                if (handler->m_contentLength > server.m_options.limits.maxBody
                    || !handler->prepareForBodyWithSize(handler->m_contentLength))
                    return queueStatus(connection, MHD_HTTP_CONTENT_TOO_LARGE, "Content Too Large");
                request.hasBody = true;
            }
            return MHD_YES;
        }
        auto& request = *static_cast<HTTPServer::Request*>(*state);
        // What still comes of a body already answered closes the connection.
        if (request.cutOff)
            return *uploadSize > 0 ? MHD_NO : MHD_YES;
        if (*uploadSize > 0) {
            if (request.hasBody) {
                // Counted as it comes: a body sent in chunks may pass the length it announced.
                request.received += *uploadSize;
                if (request.received > server.m_options.limits.maxBody) {
                    request.cutOff = true;
                    return queueStatus(connection, MHD_HTTP_CONTENT_TOO_LARGE, "Content Too Large");
                }
                request.pending.append(uploadData, *uploadSize);
                std::size_t at = 0;
                bool taken = true;
                for (; taken && request.pending.size() - at >= HTTPConnection::kBodyPiece;
                     at += HTTPConnection::kBodyPiece)
                    taken = handler->processBodyData(
                        std::string_view(request.pending).substr(at, HTTPConnection::kBodyPiece));
                request.pending.erase(0, at);
                if (!taken) {
                    // The connection's answer, which the library may not send before the body's
                    // end: then the connection is closed.
                    request.cutOff = true;
                    request.pending.clear();
                    *uploadSize = 0;
                    return answer(*handler, connection, verb, path);
                }
            }
            *uploadSize = 0;
            return MHD_YES;
        }
        if (!request.pending.empty()) {
            handler->processBodyData(request.pending);
            request.pending.clear();
        }
        return answer(*handler, connection, verb, path);
    }

    static MHD_Result answer(
        HTTPConnection& handler, MHD_Connection* connection, const std::string& verb, const std::string& path)
    {
        auto answer = handler.httpResponseForMethod(verb, path);
        if (!answer)
            return queueStatus(connection, MHD_HTTP_NOT_FOUND, "Not Found");
        if (!answer->filePath.empty()) {
            const char* range = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_RANGE);
            return queueFile(connection, *answer, range ? range : "");
        }
        return queueBytes(connection, answer->status, answer->bytes, answer->contentType);
    }
};

HTTPServer::Started HTTPServer::start(Options options)
{
    if (!files::isDirectory(options.documentRoot))
        return { nullptr, "no such folder: " + options.documentRoot };
    if (!options.connectionFactory)
        return { nullptr, "no connection class" };
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(options.port));
    if (::inet_pton(AF_INET, options.address.c_str(), &address.sin_addr) != 1)
        return { nullptr, "not an IPv4 address: " + options.address };
    std::unique_ptr<HTTPServer> server(new HTTPServer(std::move(options)));
    const ServerLimits& limits = server->m_options.limits;
    // Well under the open-file limit: a connection costs a descriptor, and so does a file being
    // served or an upload being written. The library itself lets a few more in, to refuse them.
    unsigned limit = std::max(1u, limits.maxConnections);
    rlimit files {};
    if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur != RLIM_INFINITY)
        limit = std::min<unsigned>(limit, std::max<rlim_t>(1, files.rlim_cur / 4));
    server->m_connectionLimit = limit;
    // One polling thread: a connection's hooks never run at the same time as another's. Polled
    // level-triggered: with edge-triggered epoll a client that goes away in the middle of a body
    // was at times noticed only at the idle time-out, and its half upload stayed until then.
    server->m_daemon
        = MHD_start_daemon(MHD_USE_POLL_INTERNAL_THREAD, 0, nullptr, nullptr, &HTTPServerCallbacks::request,
            server.get(), MHD_OPTION_SOCK_ADDR, &address, MHD_OPTION_NOTIFY_COMPLETED, &HTTPServerCallbacks::completed,
            server.get(), MHD_OPTION_NOTIFY_CONNECTION, &HTTPServerCallbacks::connectionNotice, server.get(),
            MHD_OPTION_URI_LOG_CALLBACK, &HTTPServerCallbacks::arrived, server.get(), MHD_OPTION_CONNECTION_LIMIT,
            limit + kRefusalRoom, MHD_OPTION_CONNECTION_TIMEOUT, limits.idleTimeoutSeconds,
            MHD_OPTION_CONNECTION_MEMORY_LIMIT, size_t(256 * 1024), MHD_OPTION_END);
    if (!server->m_daemon)
        return { nullptr,
            "cannot listen on " + server->m_options.address + ":" + std::to_string(server->m_options.port) };
    server->m_port = MHD_get_daemon_info(server->m_daemon, MHD_DAEMON_INFO_BIND_PORT)->port;
    return { std::move(server), {} };
}

HTTPServer::HTTPServer(Options options)
    : m_options(std::move(options))
{
}

HTTPServer::~HTTPServer()
{
    stop();
}

std::string HTTPServer::baseURL() const
{
    return "http://" + m_options.address + ":" + std::to_string(m_port);
}

void HTTPServer::stop()
{
    if (m_daemon) {
        MHD_stop_daemon(m_daemon);
        m_daemon = nullptr;
    }
}

} // namespace qk
