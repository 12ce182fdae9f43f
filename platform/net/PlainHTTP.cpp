#include "platform/net/PlainHTTP.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>
#include <vector>
#include <zlib.h>

namespace qk {

namespace {

constexpr int kMaxRedirects = 5;
// A header block longer than this is not an answer of any service.
constexpr std::size_t kMaxHeaderBytes = 64 * 1024;

bool sameLetters(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
        [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

bool startsWithLetters(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && sameLetters(text.substr(0, prefix.size()), prefix);
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// An http address split for the request line and the socket.
struct Address {
    std::string host; // without brackets
    int port = 80;
    std::string target; // path and query, from "/"
    std::vector<sockaddr_storage> sockets;
    std::vector<socklen_t> lengths;
};

void addSocket(Address& address, int family, const std::string& text)
{
    sockaddr_storage storage {};
    if (family == AF_INET) {
        auto* four = reinterpret_cast<sockaddr_in*>(&storage);
        if (inet_pton(AF_INET, text.c_str(), &four->sin_addr) != 1)
            return;
        four->sin_family = AF_INET;
        four->sin_port = htons(static_cast<std::uint16_t>(address.port));
        address.lengths.push_back(sizeof(sockaddr_in));
    } else {
        auto* six = reinterpret_cast<sockaddr_in6*>(&storage);
        if (inet_pton(AF_INET6, text.c_str(), &six->sin6_addr) != 1)
            return;
        six->sin6_family = AF_INET6;
        six->sin6_port = htons(static_cast<std::uint16_t>(address.port));
        address.lengths.push_back(sizeof(sockaddr_in6));
    }
    address.sockets.push_back(storage);
}

// Nothing for an address this transport does not carry.
std::optional<Address> parse(std::string_view url)
{
    if (!startsWithLetters(url, "http://"))
        return std::nullopt;
    url.remove_prefix(7);
    auto end = url.find_first_of("/?#");
    std::string_view authority = url.substr(0, end);
    std::string_view rest = end == std::string_view::npos ? std::string_view {} : url.substr(end);
    rest = rest.substr(0, rest.find('#'));
    // Spaces and controls in the path, or a user name: left to libcurl to judge.
    if (authority.empty() || authority.find('@') != std::string_view::npos
        || std::any_of(rest.begin(), rest.end(), [](unsigned char c) { return c <= ' ' || c == 0x7f; }))
        return std::nullopt;
    Address address;
    std::string_view port;
    if (authority.front() == '[') {
        auto close = authority.find(']');
        if (close == std::string_view::npos)
            return std::nullopt;
        address.host = std::string(authority.substr(1, close - 1));
        auto after = authority.substr(close + 1);
        if (!after.empty() && after.front() != ':')
            return std::nullopt;
        port = after.empty() ? after : after.substr(1);
    } else {
        auto colon = authority.find(':');
        address.host = std::string(authority.substr(0, colon));
        port = colon == std::string_view::npos ? std::string_view {} : authority.substr(colon + 1);
    }
    if (!port.empty()) {
        auto [ends, error] = std::from_chars(port.data(), port.data() + port.size(), address.port);
        if (error != std::errc {} || ends != port.data() + port.size() || address.port < 1 || address.port > 65535)
            return std::nullopt;
    }
    address.target = rest.empty() || rest.front() == '?' ? "/" + std::string(rest) : std::string(rest);
    if (sameLetters(address.host, "localhost")) {
        addSocket(address, AF_INET, "127.0.0.1");
        addSocket(address, AF_INET6, "::1");
    } else {
        addSocket(address, AF_INET, address.host);
        addSocket(address, AF_INET6, address.host);
    }
    if (address.sockets.empty())
        return std::nullopt; // a name to look up
    return address;
}

// Where a redirect's Location leads from `from`.
std::string resolved(const std::string& from, std::string_view location)
{
    if (location.find("://") != std::string_view::npos)
        return std::string(location);
    auto scheme = from.find("://");
    if (location.starts_with("//"))
        return from.substr(0, scheme + 1) + std::string(location);
    auto pathStart = from.find_first_of("/?#", scheme + 3);
    std::string origin = from.substr(0, pathStart);
    if (location.starts_with("/"))
        return origin + std::string(location);
    std::string path = pathStart == std::string::npos ? "/" : from.substr(pathStart);
    path = path.substr(0, path.find_first_of("?#"));
    return origin + path.substr(0, path.rfind('/') + 1) + std::string(location);
}

} // namespace

struct PlainHTTP::State {
    enum class Phase { Connecting, Sending, Receiving, Done };
    enum class Framing { Length, Chunked, UntilClose };
    enum class ChunkPart { Size, Data, DataEnd, Trailer };

    HTTPResult result; // its request is the one asked, whatever redirects followed
    HTTPRequest current;
    Address address;
    std::size_t nextSocket = 0;
    int fd = -1;
    Phase phase = Phase::Connecting;
    std::string out;
    std::size_t sent = 0;
    std::string in;
    bool headersRead = false;
    Framing framing = Framing::UntilClose;
    std::size_t left = 0; // of the announced length, or of the chunk
    ChunkPart chunk = ChunkPart::Size;
    z_stream zip {};
    bool unpacking = false;
    bool unpacked = false;
    int redirects = 0;
    std::optional<HTTPRequest> handOver;
    std::string why;

    ~State() { stop(); }

    void stop()
    {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
        if (unpacking)
            inflateEnd(&zip);
        unpacking = false;
    }

    void fail(HTTPError error, std::string message)
    {
        stop();
        result.error = error;
        result.message = std::move(message);
        if (error == HTTPError::TooLarge)
            result.response.body.clear();
        phase = Phase::Done;
    }

    void start()
    {
        auto parsed = parse(current.url);
        if (!parsed)
            return fail(HTTPError::InvalidURL, "not an address for a plain transfer: " + current.url);
        address = std::move(*parsed);
        nextSocket = 0;
        in.clear();
        headersRead = false;
        result.response = {};
        out = current.method == HTTPMethod::Post ? "POST " : "GET ";
        std::string host = address.host.find(':') != std::string::npos ? "[" + address.host + "]" : address.host;
        out += address.target + " HTTP/1.1\r\nHost: " + host
            + (address.port == 80 ? std::string {} : ":" + std::to_string(address.port)) + "\r\n";
        auto asked = [&](std::string_view name) {
            return std::any_of(current.headers.begin(), current.headers.end(),
                [&](const auto& header) { return sameLetters(header.first, name); });
        };
        if (!asked("Accept"))
            out += "Accept: */*\r\n";
        out += "Accept-Encoding: gzip, deflate\r\nConnection: close\r\n";
        for (const auto& [name, value] : current.headers)
            out += name + ": " + value + "\r\n";
        if (current.method == HTTPMethod::Post) {
            if (!asked("Content-Type"))
                out += "Content-Type: application/x-www-form-urlencoded\r\n";
            out += "Content-Length: " + std::to_string(current.body.size()) + "\r\n\r\n" + current.body;
        } else
            out += "\r\n";
        sent = 0;
        connectNext();
    }

    void connectNext()
    {
        stop();
        while (nextSocket < address.sockets.size()) {
            const auto& socketAddress = address.sockets[nextSocket];
            socklen_t length = address.lengths[nextSocket++];
            fd = ::socket(socketAddress.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            if (fd < 0) {
                why = std::strerror(errno);
                continue;
            }
            if (::connect(fd, reinterpret_cast<const sockaddr*>(&socketAddress), length) == 0) {
                phase = Phase::Sending;
                return;
            }
            if (errno == EINPROGRESS) {
                phase = Phase::Connecting;
                return;
            }
            why = std::strerror(errno);
            stop();
        }
        fail(HTTPError::ConnectionFailed,
            "cannot connect to " + address.host + " port " + std::to_string(address.port) + ": " + why);
    }

    // Appends answer bytes, unpacked when the answer is packed, within the body limit.
    bool deliver(const char* data, std::size_t size)
    {
        auto append = [&](const char* bytes, std::size_t count) {
            auto& body = result.response.body;
            if (count > current.maxBodyBytes - std::min(current.maxBodyBytes, body.size())) {
                fail(HTTPError::TooLarge, "answer larger than " + std::to_string(current.maxBodyBytes) + " bytes");
                return false;
            }
            body.append(bytes, count);
            return true;
        };
        if (!unpacking)
            return append(data, size);
        zip.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
        zip.avail_in = static_cast<uInt>(size);
        char buffer[1 << 16];
        // Until the input is used up and the last output did not fill the buffer (more may wait).
        while (!unpacked) {
            zip.next_out = reinterpret_cast<Bytef*>(buffer);
            zip.avail_out = sizeof buffer;
            int status = inflate(&zip, Z_NO_FLUSH);
            if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) {
                fail(HTTPError::Transfer, "the packed answer does not unpack");
                return false;
            }
            if (!append(buffer, sizeof buffer - zip.avail_out))
                return false;
            unpacked = status == Z_STREAM_END;
            if (zip.avail_out != 0 && (zip.avail_in == 0 || status == Z_BUF_ERROR))
                break;
        }
        return true;
    }

    // Reads the status line and headers once they are all in; false while they are not.
    bool readHeaders()
    {
        for (;;) {
            auto end = in.find("\r\n\r\n");
            if (end == std::string::npos) {
                if (in.size() > kMaxHeaderBytes)
                    fail(HTTPError::Transfer, "the answer's headers never end");
                return false;
            }
            std::string_view block(in.data(), end);
            auto lineEnd = block.find("\r\n");
            std::string_view statusLine = block.substr(0, lineEnd);
            int status = 0;
            auto space = statusLine.find(' ');
            if (!statusLine.starts_with("HTTP/1.") || space == std::string_view::npos
                || std::from_chars(statusLine.data() + space + 1, statusLine.data() + statusLine.size(), status).ec
                    != std::errc {}) {
                fail(HTTPError::Transfer, "not an HTTP answer");
                return false;
            }
            result.response.status = status;
            result.response.headers.clear();
            for (std::size_t at = lineEnd; at != std::string_view::npos && at < block.size();) {
                std::size_t from = at + 2;
                at = block.find("\r\n", from);
                std::string_view line = block.substr(from, at == std::string_view::npos ? block.npos : at - from);
                auto colon = line.find(':');
                if (colon != std::string_view::npos)
                    result.response.headers.emplace_back(
                        std::string(line.substr(0, colon)), std::string(trimmed(line.substr(colon + 1))));
            }
            in.erase(0, end + 4);
            // An interim answer (100 Continue) comes before the real one.
            if (status >= 100 && status < 200)
                continue;
            headersRead = true;
            return true;
        }
    }

    // After the headers: follow a redirect, or set up how the body comes. False when done.
    bool beginBody()
    {
        int status = result.response.status;
        std::string location = result.response.header("Location");
        if ((status == 301 || status == 302 || status == 303 || status == 307 || status == 308) && !location.empty()) {
            if (++redirects > kMaxRedirects) {
                fail(HTTPError::Transfer, "more than " + std::to_string(kMaxRedirects) + " redirects");
                return false;
            }
            current.url = resolved(current.url, location);
            if (status == 303 || ((status == 301 || status == 302) && current.method == HTTPMethod::Post)) {
                current.method = HTTPMethod::Get;
                current.body.clear();
            }
            if (!PlainHTTP::carries(current.url)) {
                stop();
                handOver = current;
                phase = Phase::Done;
                return false;
            }
            start();
            return phase != Phase::Done;
        }
        std::string encoding = result.response.header("Content-Encoding");
        if (sameLetters(encoding, "gzip") || sameLetters(encoding, "x-gzip") || sameLetters(encoding, "deflate")) {
            zip = {};
            // Gzip or zlib, told by the header.
            if (inflateInit2(&zip, 15 + 32) != Z_OK) {
                fail(HTTPError::Transfer, "cannot unpack the answer");
                return false;
            }
            unpacking = true;
            unpacked = false;
        } else if (!encoding.empty() && !sameLetters(encoding, "identity")) {
            fail(HTTPError::Transfer, "unsupported content encoding " + encoding);
            return false;
        }
        std::string length = result.response.header("Content-Length");
        if (result.response.header("Transfer-Encoding").find("chunked") != std::string::npos) {
            framing = Framing::Chunked;
            chunk = ChunkPart::Size;
        } else if (status == 204 || status == 304) {
            framing = Framing::Length;
            left = 0;
        } else if (!length.empty()) {
            std::size_t announced = 0;
            auto [ends, error] = std::from_chars(length.data(), length.data() + length.size(), announced);
            if (error != std::errc {} || ends != length.data() + length.size()) {
                fail(HTTPError::Transfer, "unreadable Content-Length " + length);
                return false;
            }
            // An announced length past the limit is refused before any of it is read.
            if (!unpacking && announced > current.maxBodyBytes) {
                fail(HTTPError::TooLarge, "answer larger than " + std::to_string(current.maxBodyBytes) + " bytes");
                return false;
            }
            framing = Framing::Length;
            left = announced;
        } else
            framing = Framing::UntilClose;
        return true;
    }

    // Takes what arrived of the body; true once the whole body is in.
    bool readBody(bool closed)
    {
        switch (framing) {
        case Framing::UntilClose:
            if (!deliver(in.data(), in.size()))
                return false;
            in.clear();
            return closed;
        case Framing::Length: {
            std::size_t take = std::min(left, in.size());
            if (!deliver(in.data(), take))
                return false;
            in.erase(0, take);
            left -= take;
            if (left > 0 && closed) {
                fail(HTTPError::Transfer, "the connection closed before the whole answer came");
                return false;
            }
            return left == 0;
        }
        case Framing::Chunked:
            for (;;) {
                if (chunk == ChunkPart::Data) {
                    std::size_t take = std::min(left, in.size());
                    if (!deliver(in.data(), take))
                        return false;
                    in.erase(0, take);
                    left -= take;
                    if (left > 0)
                        break;
                    chunk = ChunkPart::DataEnd;
                    continue;
                }
                auto end = in.find("\r\n");
                if (end == std::string::npos)
                    break;
                std::string_view line(in.data(), end);
                if (chunk == ChunkPart::Size) {
                    auto [ends, error] = std::from_chars(line.data(), line.data() + line.size(), left, 16);
                    if (error != std::errc {} || ends == line.data()) {
                        fail(HTTPError::Transfer, "unreadable chunk size");
                        return false;
                    }
                    chunk = left == 0 ? ChunkPart::Trailer : ChunkPart::Data;
                } else if (chunk == ChunkPart::DataEnd) {
                    if (!line.empty()) {
                        fail(HTTPError::Transfer, "a chunk longer than it said");
                        return false;
                    }
                    chunk = ChunkPart::Size;
                } else if (line.empty()) {
                    in.erase(0, end + 2);
                    return true;
                }
                in.erase(0, end + 2);
            }
            if (closed) {
                fail(HTTPError::Transfer, "the connection closed before the whole answer came");
                return false;
            }
            return false;
        }
        return false;
    }

    void complete()
    {
        stop();
        phase = Phase::Done;
        if (result.response.status >= 400) {
            result.error = HTTPError::HTTPStatus;
            result.message = "HTTP status " + std::to_string(result.response.status);
        }
    }

    // Takes what the socket holds, as far as it goes.
    void receive()
    {
        char buffer[1 << 16];
        for (;;) {
            ssize_t count = ::recv(fd, buffer, sizeof buffer, 0);
            if (count < 0 && errno == EINTR)
                continue;
            if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                return;
            if (count < 0)
                return fail(HTTPError::Transfer, std::string("the connection broke: ") + std::strerror(errno));
            bool closed = count == 0;
            in.append(buffer, static_cast<std::size_t>(count));
            if (!headersRead) {
                if (!readHeaders()) {
                    if (phase != Phase::Done && closed)
                        fail(HTTPError::Transfer,
                            in.empty() ? "the server closed the connection without an answer"
                                       : "the connection closed within the answer's headers");
                    return;
                }
                if (!beginBody())
                    return;
                if (phase != Phase::Receiving || !headersRead)
                    return; // a redirect started a new exchange
            }
            if (readBody(closed))
                return complete();
            if (phase == Phase::Done || closed)
                return;
        }
    }
};

bool PlainHTTP::carries(std::string_view url)
{
    return parse(url).has_value();
}

PlainHTTP::PlainHTTP(HTTPRequest request)
    : m(std::make_unique<State>())
{
    m->result.request = request;
    m->current = std::move(request);
    m->start();
}

PlainHTTP::~PlainHTTP() = default;

int PlainHTTP::fd() const
{
    return m->fd;
}

short PlainHTTP::events() const
{
    return m->phase == State::Phase::Receiving ? POLLIN : POLLOUT;
}

bool PlainHTTP::step()
{
    for (;;) {
        switch (m->phase) {
        case State::Phase::Done:
            return true;
        case State::Phase::Connecting: {
            pollfd ready { m->fd, POLLOUT, 0 };
            if (::poll(&ready, 1, 0) <= 0)
                return false;
            int error = 0;
            socklen_t size = sizeof error;
            if (::getsockopt(m->fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0)
                error = errno;
            if (error != 0) {
                m->why = std::strerror(error);
                m->connectNext();
                continue;
            }
            m->phase = State::Phase::Sending;
            continue;
        }
        case State::Phase::Sending: {
            ssize_t count = ::send(m->fd, m->out.data() + m->sent, m->out.size() - m->sent, MSG_NOSIGNAL);
            if (count < 0 && errno == EINTR)
                continue;
            if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                return false;
            if (count < 0) {
                m->fail(HTTPError::Transfer, std::string("cannot send the request: ") + std::strerror(errno));
                return true;
            }
            m->sent += static_cast<std::size_t>(count);
            if (m->sent == m->out.size())
                m->phase = State::Phase::Receiving;
            continue;
        }
        case State::Phase::Receiving: {
            auto before = m->redirects;
            m->receive();
            if (m->phase == State::Phase::Done)
                return true;
            // A redirect to another plain address starts over on a new socket.
            if (m->redirects != before && m->phase != State::Phase::Receiving)
                continue;
            return false;
        }
        }
    }
}

bool PlainHTTP::done() const
{
    return m->phase == State::Phase::Done;
}

std::optional<HTTPRequest> PlainHTTP::handedOver()
{
    return std::exchange(m->handOver, std::nullopt);
}

HTTPResult PlainHTTP::take()
{
    return std::move(m->result);
}

bool PlainHTTP::finishWithin(Seconds timeout)
{
    const bool limited = timeout > Seconds::zero();
    const auto until
        = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(timeout);
    while (!step()) {
        int wait = -1;
        if (limited) {
            auto left = std::chrono::ceil<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count();
            if (left <= 0)
                return false;
            wait = static_cast<int>(std::min<long long>(left, 60'000));
        }
        pollfd ready { fd(), events(), 0 };
        ::poll(&ready, 1, wait);
    }
    return true;
}

} // namespace qk
