/*
 * Holds requests back until go() and then keeps a limited number in flight at the client. Requests
 * wait in arrival order, startWaiting() moves them into the running map under the client's id, and
 * completed() takes them out, calls back and fills the freed place. Adding a request, go() and a
 * new limit lead to startWaiting() too.
 */
#include "platform/net/RequestQueue.h"

#include <algorithm>

namespace qk {

std::shared_ptr<RequestQueue> RequestQueue::create(HTTPClient& client)
{
    return std::shared_ptr<RequestQueue>(new RequestQueue(client));
}

RequestQueue::RequestQueue(HTTPClient& client)
    : m_client(client)
{
}

RequestQueue::~RequestQueue()
{
    cancelAllOperations();
}

void RequestQueue::setMaxConcurrentOperationCount(int count)
{
    // A limit below 1 becomes 1, as with 0 nothing would ever start. Lowering it cancels nothing:
    // with four running and a new limit of 2, the next request starts once three have finished.
    m_maxConcurrent = std::max(1, count);
    startWaiting();
}

void RequestQueue::addRequest(HTTPRequest request)
{
    addRequest(std::move(request), nullptr);
}

void RequestQueue::addRequest(HTTPRequest request, Done done)
{
    m_waiting.push_back({ std::move(request), std::move(done) });
    startWaiting();
}

void RequestQueue::go()
{
    m_started = true;
    startWaiting();
}

void RequestQueue::cancelAllOperations()
{
    m_waiting.clear();
    // The map is emptied before the client is called, so a completion that still comes for one of
    // these ids finds no entry in completed() and does nothing.
    auto running = std::move(m_running);
    m_running.clear();
    for (const auto& entry : running)
        m_client.cancel(entry.first);
}

void RequestQueue::reset()
{
    cancelAllOperations();
    m_started = false;
    m_maxConcurrent = defaultMaxConcurrentOperationCount;
    m_owner = Owner();
    m_requestFinished = nullptr;
    m_requestFailed = nullptr;
    m_queueFinished = nullptr;
}

void RequestQueue::startWaiting()
{
    if (!m_started)
        return;
    while (!m_waiting.empty() && static_cast<int>(m_running.size()) < m_maxConcurrent) {
        auto waiting = std::move(m_waiting.front());
        m_waiting.pop_front();
        // The id is known only once send() returns, so the completion looks it up through a shared slot.
        auto slot = std::make_shared<HTTPClient::RequestID>(0);
        *slot = m_client.send(std::move(waiting.request), Owner(weak_from_this()),
            [this, slot](HTTPResult result) { completed(*slot, result); });
        m_running.emplace(*slot, std::move(waiting.done));
    }
}

void RequestQueue::completed(HTTPClient::RequestID id, const HTTPResult& result)
{
    auto running = m_running.find(id);
    if (running == m_running.end())
        return;
    Done own = std::move(running->second);
    // The entry goes before the callback runs, so its place is already free and a request added by
    // the callback can start at once.
    m_running.erase(running);
    // The callbacks may reset the queue or add to it, so they run on copies and the owner is checked once.
    auto owner = m_owner;
    auto callback = own ? own : result.ok() ? m_requestFinished : m_requestFailed;
    bool ownerAlive = owner.runIfAlive([&] {
        if (callback)
            callback(result);
    });
    if (!ownerAlive)
        return;
    startWaiting();
    if (m_running.empty() && m_waiting.empty() && m_queueFinished) {
        auto queueFinished = m_queueFinished;
        owner.runIfAlive(queueFinished);
    }
}

} // namespace qk
