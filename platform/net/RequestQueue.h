#pragma once

#include "platform/foundation/RunLoop.h"
#include "platform/net/HTTPClient.h"

#include <deque>
#include <functional>
#include <memory>
#include <set>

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

    HTTPClient& m_client;
    int m_maxConcurrent { defaultMaxConcurrentOperationCount };
    bool m_started { false };
    Owner m_owner;
    std::function<void(const HTTPResult&)> m_requestFinished;
    std::function<void(const HTTPResult&)> m_requestFailed;
    std::function<void()> m_queueFinished;
    std::deque<HTTPRequest> m_waiting;
    std::set<HTTPClient::RequestID> m_running;
};

} // namespace qk
