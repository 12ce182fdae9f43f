#pragma once

#include "platform/foundation/Clock.h"

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qk {

enum class HTTPMethod { Get, Post };

using HTTPHeaders = std::vector<std::pair<std::string, std::string>>;

// What to ask. The time-out runs from the moment the transfer starts (not while it waits in a
// queue) and is measured by the installed clock, so a virtual clock decides it in tests.
struct HTTPRequest {
    static constexpr Seconds defaultTimeout { 20.0 };

    std::string url;
    HTTPMethod method { HTTPMethod::Get };
    HTTPHeaders headers;
    std::string body;
    Seconds timeout { defaultTimeout };
    // The most bytes of body the answer may bring, counted both as sent and after any decompression:
    // a longer answer fails (HTTPError::TooLarge) as soon as it passes the limit, so no answer can
    // exhaust memory or go on without end.
    // The services' answers are kilobytes; the default leaves room for pictures.
    static constexpr std::size_t defaultMaxBodyBytes = 4 * 1024 * 1024;
    std::size_t maxBodyBytes { defaultMaxBodyBytes };
    // Free for the caller: the request queue's callbacks use it to tell requests apart.
    std::map<std::string, std::string> userInfo;

    static HTTPRequest get(std::string url)
    {
        HTTPRequest request;
        request.url = std::move(url);
        return request;
    }
    static HTTPRequest post(std::string url, std::string body, std::string contentType)
    {
        HTTPRequest request;
        request.url = std::move(url);
        request.method = HTTPMethod::Post;
        request.headers.emplace_back("Content-Type", std::move(contentType));
        request.body = std::move(body);
        return request;
    }
};

struct HTTPResponse {
    int status { 0 };
    HTTPHeaders headers;
    std::string body;

    // Case-insensitive; empty when absent.
    std::string header(std::string_view name) const;
};

enum class HTTPError {
    None,
    InvalidURL,
    ConnectionFailed, // refused, unreachable, name not resolved
    TimedOut,
    HTTPStatus, // the server answered with a status of 400 or above
    Transfer, // the connection broke before the whole answer came
    TooLarge, // the body passed the request's maxBodyBytes
    // The server answered, but not with an HTTP answer that can be read: no status line, a status
    // outside 100-599, headers past their limit, lengths that conflict or cannot be read, a packed
    // body that does not unpack, a redirect that leads nowhere.
    BadAnswer,
};

// A request's outcome. An error status still carries the server's answer (status, headers, body).
struct HTTPResult {
    HTTPRequest request;
    HTTPResponse response;
    HTTPError error { HTTPError::None };
    std::string message;

    bool ok() const { return error == HTTPError::None; }
};

} // namespace qk
