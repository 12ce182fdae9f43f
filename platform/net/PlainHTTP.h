#pragma once

#include "platform/net/HTTPRequest.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace qk {

// An HTTP/1.1 exchange over a plain socket, for http addresses whose host needs no name lookup (an
// address, or localhost): the services' default, the content server beside the program. libcurl
// and the TLS, Kerberos and LDAP libraries it brings take some 7 MB of memory once loaded and
// started (5 MiB of a launch's peak) and 12 ms of processor time; such an address needs none of
// them. Anything else (https, a host name to look up) is libcurl's.
//
// The exchange behaves as the client's libcurl transfers do: redirects are followed (at most 5;
// 301, 302 and 303 turn a POST into a GET), gzip and deflate answers are unpacked, and the body
// limit holds for the unpacked bytes. It never blocks: the owner polls fd() for events() and calls
// step() until it is done.
class PlainHTTP {
public:
    // Whether `url` is for this transport.
    static bool carries(std::string_view url);

    explicit PlainHTTP(HTTPRequest request);
    ~PlainHTTP();
    PlainHTTP(const PlainHTTP&) = delete;
    PlainHTTP& operator=(const PlainHTTP&) = delete;

    // The socket and what to wait for on it; -1 once done.
    int fd() const;
    short events() const;
    // Moves the exchange on as far as the socket allows without waiting; true once it is done.
    bool step();
    bool done() const;
    // Once done: a redirect that leads to an address this transport does not carry, to be sent
    // again by the caller's other transport with what the redirect changed (its URL, its method).
    std::optional<HTTPRequest> handedOver();
    // Once done: the outcome.
    HTTPResult take();

    // Runs the exchange to its end on the calling thread, waiting at most `timeout` in real time
    // (none: no limit); false when the time ran out first.
    bool finishWithin(Seconds timeout);

private:
    struct State;
    std::unique_ptr<State> m;
};

} // namespace qk
