#pragma once

#include "platform/net/DocumentRoot.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct MHD_Daemon;

namespace qk {

class HTTPServer;

// What a connection answers: a file (served with its length and byte ranges) or bytes.
struct HTTPServerResponse {
    static HTTPServerResponse file(std::string path);
    static HTTPServerResponse data(std::string bytes, std::string contentType = "text/html; charset=utf-8");
    // The same with a status other than 200 (a refusal that the page explains).
    static HTTPServerResponse data(unsigned status, std::string bytes);

    std::string filePath; // empty for bytes
    std::string bytes;
    std::string contentType;
    unsigned status = 200; // of bytes
};

// One object per client connection, made by the server's factory and living as long as the
// connection; its hooks are called in request order on the server's thread, one at a time.
class HTTPConnection {
public:
    virtual ~HTTPConnection() = default;

    // Whether the method is allowed for the path; GET and HEAD by default. Others get 405.
    virtual bool supportsMethod(const std::string& method, const std::string& path);
    // Before a POST or PUT body of `size` bytes (its Content-Length); false refuses it with 413
    // and nothing of it is read into the connection.
    virtual bool prepareForBodyWithSize(std::uint64_t size) { return true; }
    // The body in order, in pieces of 32 768 bytes, the last one shorter. A body may be longer than
    // its Content-Length said (one sent in chunks): false takes no more of it. The request is then
    // done (httpResponseForMethod is asked at once) and its connection closed; the library sends
    // no answer before a body's end, so the client learns only that it was cut off.
    virtual bool processBodyData(std::string_view piece) { return true; }
    // Once the request (and its body) is in: the answer, or none for 404.
    virtual std::optional<HTTPServerResponse> httpResponseForMethod(const std::string& method, const std::string& path)
        = 0;

    // The file under the document root that a request path names; none when it leaves the root.
    std::optional<std::string> filePathForURI(const std::string& path) const;
    const std::string& documentRoot() const { return m_documentRoot; }
    // The Content-Length of the current request; 0 without one or once cleared.
    std::uint64_t requestContentLength() const { return m_contentLength; }
    void clearRequestContentLength() { m_contentLength = 0; }
    // The current request's header lines, names as sent.
    const std::map<std::string, std::string>& requestHeaders() const { return m_headers; }

    static constexpr std::size_t kBodyPiece = 32768;

private:
    friend class HTTPServer;
    friend struct HTTPServerCallbacks;

    std::string m_documentRoot;
    std::uint64_t m_contentLength = 0;
    std::map<std::string, std::string> m_headers;
};

// An embedded HTTP server on one address, a port the system chooses and a document root, with a
// connection object per client (see HTTPConnection). It shares the content server's path mapping
// and limits: a body past the limit is refused with 413 before it is read, and one that passes it
// as it comes (in chunks, whatever length it announced) is cut off there.
class HTTPServer {
public:
    struct Options {
        std::string documentRoot;
        std::string address { "127.0.0.1" }; // an IPv4 address of this machine
        int port { 0 }; // 0: the system chooses
        ServerLimits limits { .maxBody = std::size_t(1) << 30 };
        std::function<std::unique_ptr<HTTPConnection>()> connectionFactory;
    };
    struct Started {
        std::unique_ptr<HTTPServer> server;
        std::string error;
    };

    static Started start(Options options);
    ~HTTPServer();
    HTTPServer(const HTTPServer&) = delete;
    HTTPServer& operator=(const HTTPServer&) = delete;

    int port() const { return m_port; }
    // The connections served at once: the limit asked for, at most a quarter of the open-file
    // limit. A client past it is answered 503 and let go.
    unsigned connectionLimit() const { return m_connectionLimit; }
    // The connections open now, and those refused at the limit so far.
    unsigned openConnections() const { return m_open.load(); }
    unsigned refusedConnections() const { return m_refused.load(); }
    const std::string& address() const { return m_options.address; }
    const std::string& documentRoot() const { return m_options.documentRoot; }
    // "http://<address>:<port>"
    std::string baseURL() const;
    void stop();

private:
    friend struct HTTPServerCallbacks;
    struct Request;

    explicit HTTPServer(Options options);

    // Past the limit the library still accepts this many, for their refusal.
    static constexpr unsigned kRefusalRoom = 16;

    Options m_options;
    MHD_Daemon* m_daemon { nullptr };
    int m_port { 0 };
    unsigned m_connectionLimit { 0 };
    // Counted on the server's thread, read anywhere.
    std::atomic<unsigned> m_open { 0 };
    std::atomic<unsigned> m_refused { 0 };
};

} // namespace qk
