#pragma once

#include "platform/foundation/RunLoop.h"
#include "platform/net/HTTPRequest.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace qk {

class Timer;

// The asynchronous HTTP client. Transfers run on one thread of their own (libcurl's multi
// interface); every answer arrives on the main loop. Only http and https addresses are fetched.
class HTTPClient {
public:
    using RequestID = std::uint64_t;
    using Completion = std::function<void(HTTPResult)>;

    // The program's client, made on first use.
    static HTTPClient& shared();

    HTTPClient();
    ~HTTPClient();
    HTTPClient(const HTTPClient&) = delete;
    HTTPClient& operator=(const HTTPClient&) = delete;

    // Starts `request` at once; from any thread. `done` runs on the main loop with the outcome,
    // exactly once, unless the request is cancelled first or `owner` is gone by then.
    RequestID send(HTTPRequest request, Owner owner, Completion done);
    // After this the request's completion never runs. Unknown or finished requests are ignored.
    void cancel(RequestID id);

    // Blocking transfer for worker threads (on the main loop it would stall the screen). Its
    // time-out is real time: no loop runs while it waits.
    static HTTPResult fetch(HTTPRequest request);
    // The text at `url`, its encoding detected (UTF-8, else the declared charset, else GB18030).
    // Nothing when the fetch fails, the server answers with an error status, or no reading fits.
    static std::optional<std::string> textOfURL(const std::string& url, Seconds timeout = HTTPRequest::defaultTimeout);

private:
    struct Transfer;
    struct Waiting {
        Owner owner;
        Completion done;
        std::shared_ptr<Timer> timeout;
    };

    void serve();
    void startTransfers(std::vector<std::pair<RequestID, HTTPRequest>> incoming);
    void dropTransfer(RequestID id);
    void cancelTransfer(RequestID id);
    void collectFinished();
    // On the main loop: hands `result` to the request's completion once.
    void finish(RequestID id, HTTPResult result);

    // Timers and posts of a client that is gone are dropped unrun.
    std::shared_ptr<int> m_life { std::make_shared<int>(0) };
    void* m_multi { nullptr };
    std::thread m_thread;
    std::mutex m_mutex;
    RequestID m_nextID { 1 };
    bool m_stopping { false };
    std::vector<std::pair<RequestID, HTTPRequest>> m_incoming;
    std::vector<RequestID> m_cancelled;
    std::map<RequestID, Waiting> m_waiting;
    // Owned by the transfer thread.
    std::map<RequestID, std::unique_ptr<Transfer>> m_transfers;
};

} // namespace qk
