#pragma once

#include "platform/foundation/RunLoop.h"
#include "platform/net/HTTPClient.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>

namespace qk {

// A queue of requests with callbacks for each finished or failed request and for the queue running
// empty. At most `maxConcurrentOperationCount` requests run at once; the rest wait their turn.
// Main thread only; its callbacks arrive on the main loop and are dropped once the owner is gone.
class RequestQueue : public std::enable_shared_from_this<RequestQueue> {
public:
    static constexpr int defaultMaxConcurrentOperationCount = 4;

    static std::shared_ptr<RequestQueue> create(HTTPClient& client = HTTPClient::shared());
    ~RequestQueue();

    int maxConcurrentOperationCount() const { return m_maxConcurrent; }
    void setMaxConcurrentOperationCount(int count);

    // The delegate: once it is gone no callback runs.
    void setOwner(Owner owner) { m_owner = std::move(owner); }
    void setRequestFinished(std::function<void(const HTTPResult&)> callback)
    {
        m_requestFinished = std::move(callback);
    }
    void setRequestFailed(std::function<void(const HTTPResult&)> callback) { m_requestFailed = std::move(callback); }
    void setQueueFinished(std::function<void()> callback) { m_queueFinished = std::move(callback); }

    // Requests added before go() wait for it; afterwards they start as soon as there is room.
    void addRequest(HTTPRequest request);
    // The same for a request with a completion of its own: `done` gets its result, ok or not, on
    // the main loop, in place of the queue's finished and failed callbacks.
    void addRequest(HTTPRequest request, std::function<void(const HTTPResult&)> done);
    void go();
    // Cancels every waiting and running request; no callback comes for them.
    void cancelAllOperations();
    // Back to a fresh queue: everything cancelled, callbacks and owner cleared, stopped until go().
    void reset();

    // Waiting and running requests.
    std::size_t requestsCount() const { return m_waiting.size() + m_running.size(); }

private:
    explicit RequestQueue(HTTPClient& client);
    void startWaiting();
    void completed(HTTPClient::RequestID id, const HTTPResult& result);

    using Done = std::function<void(const HTTPResult&)>;
    struct Waiting {
        HTTPRequest request;
        Done done;
    };

    HTTPClient& m_client;
    int m_maxConcurrent { defaultMaxConcurrentOperationCount };
    bool m_started { false };
    Owner m_owner;
    std::function<void(const HTTPResult&)> m_requestFinished;
    std::function<void(const HTTPResult&)> m_requestFailed;
    std::function<void()> m_queueFinished;
    std::deque<Waiting> m_waiting;
    // Running requests and their own completions (empty for the queue's callbacks).
    std::map<HTTPClient::RequestID, Done> m_running;
};

} // namespace qk
