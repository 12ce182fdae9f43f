#pragma once

#include "platform/foundation/RunLoop.h"
#include "platform/net/HTTPRequest.h"

#include <chrono>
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

// The HTTP client: every transfer, asynchronous or blocking, runs through libcurl's multi interface
// on one thread of the client's own, so no transfer holds another; asynchronous answers arrive on
// the main loop. Only http and https addresses are fetched. Whatever a server sends, a transfer
// ends by its time-out, takes at most its body limit and kMaxHeaderBytes of header and trailer
// lines, and the client stops at once (also at the process's exit) whatever is in flight.
class HTTPClient {
public:
    using RequestID = std::uint64_t;
    using Completion = std::function<void(HTTPResult)>;

    // The most bytes of header and trailer lines a transfer takes, those of redirects and interim
    // answers included; past it the transfer fails (HTTPError::BadAnswer). A service's headers
    // are a few hundred bytes, and libcurl hands over trailer lines without a limit of its own.
    static constexpr std::size_t kMaxHeaderBytes = 64 * 1024;

    // The program's client, made on first use.
    static HTTPClient& shared();
    // Makes the program's client on the worker pool (libcurl and OpenSSL loaded and started, its
    // thread running), then runs `then` on the main loop unless `owner` is gone: a launch's first
    // requests that way leave the main loop free.
    static void whenShared(Owner owner, std::function<void()> then);

    HTTPClient();
    ~HTTPClient();
    HTTPClient(const HTTPClient&) = delete;
    HTTPClient& operator=(const HTTPClient&) = delete;

    // Starts `request` at once; from any thread. `done` runs on the main loop with the outcome,
    // exactly once, unless the request is cancelled first or `owner` is gone by then.
    RequestID send(HTTPRequest request, Owner owner, Completion done);
    // After this the request's completion never runs. Unknown or finished requests are ignored.
    void cancel(RequestID id);

    // Blocks until every request in flight has its answer posted to the main loop, or until the
    // request's own time-out has passed in real time since it was sent, when it posts the
    // request's time-out failure itself; with `First`, only until one answer is posted and not
    // yet heard. A host on a virtual clock calls it before moving time and before a picture, so
    // answers and time-outs land at the same virtual instant in every run. Returns whether an
    // answer was posted while it waited or before.
    enum class Awaited { Every, First };
    bool waitForAnswers(Awaited awaited = Awaited::Every);
    // Requests sent and not yet answered on the main loop.
    std::size_t requestsInFlight();
    // Ends the transfer thread: requests still in flight never answer, blocking fetches waiting on
    // it return at once (HTTPError::Transfer). The destructor calls it, and so does the process's
    // exit (see initCurlOnce).
    void stopTransfers();

    // Blocking transfer for worker threads (on the main loop it would stall the screen), carried by
    // the program's client. Its time-out is real time: no loop runs while it waits. It gives up at
    // once when the worker pool stops at the program's end.
    static HTTPResult fetch(HTTPRequest request);
    // The text at `url`, its encoding detected (UTF-8, else the declared charset, else GB18030).
    // Nothing when the fetch fails, the server answers with an error status, or no reading fits.
    static std::optional<std::string> textOfURL(const std::string& url, Seconds timeout = HTTPRequest::defaultTimeout);
    // The text of an answer, decoded the same way; nothing for a failed request.
    static std::optional<std::string> textOf(const HTTPResult& result);
    // The same, fetched without blocking: `done` gets the text (or nothing) on the main loop
    // unless `owner` is gone by then.
    RequestID sendForText(const std::string& url, Owner owner, std::function<void(std::optional<std::string>)> done);

private:
    struct Transfer;
    // Where a blocking fetch waits for its outcome, filled by the transfer thread.
    struct Handover;
    struct Incoming {
        RequestID id;
        HTTPRequest request;
        std::shared_ptr<Handover> handover; // none: the answer goes to the main loop
    };
    struct Waiting {
        Owner owner;
        Completion done;
        HTTPRequest request;
        std::shared_ptr<Timer> timeout;
        // Real time by which a host stops waiting for the answer.
        std::chrono::steady_clock::time_point giveUp;
        bool posted { false };
    };

    RequestID nextID();
    // The blocking fetch on this client.
    HTTPResult fetchHere(HTTPRequest request);
    void serve();
    // Until the transfer thread has something to do, or a second.
    void awaitWork();
    // Wakes the transfer thread to look at the queue.
    void wakeTransfers();
    void startTransfers(std::vector<Incoming> incoming);
    void dropTransfer(RequestID id);
    void cancelTransfer(RequestID id);
    void collectFinished();
    // On the transfer thread: hands a finished request's outcome to its fetch, or posts it to the
    // main loop.
    void deliver(RequestID id, const std::shared_ptr<Handover>& handover, HTTPResult result);
    void post(RequestID id, HTTPResult result);
    // On the main loop: ends the request with a time-out unless it was answered.
    void timeOut(RequestID id);
    // On the main loop: hands `result` to the request's completion once.
    void finish(RequestID id, HTTPResult result);

    // Timers and posts of a client that is gone are dropped unrun.
    std::shared_ptr<int> m_life { std::make_shared<int>(0) };
    std::thread m_thread;
    std::mutex m_mutex;
    RequestID m_nextID { 1 };
    bool m_stopping { false };
    std::vector<Incoming> m_incoming;
    std::vector<RequestID> m_cancelled;
    std::map<RequestID, Waiting> m_waiting;
    std::condition_variable m_answerPosted;
    // Written to wake the transfer thread.
    int m_wake { -1 };
    // Owned by the transfer thread.
    void* m_multi { nullptr };
    std::map<RequestID, std::unique_ptr<Transfer>> m_transfers;
};

} // namespace qk
