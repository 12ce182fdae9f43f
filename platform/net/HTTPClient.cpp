#include "platform/net/HTTPClient.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Timer.h"
#include "platform/net/CurlLibrary.h"
#include "platform/net/PlainHTTP.h"
#include "platform/net/TextDecoding.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <curl/curl.h>
#include <mutex>
#include <openssl/crypto.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace qk {

std::string HTTPResponse::header(std::string_view name) const
{
    auto same = [&](const std::string& other) {
        return std::equal(other.begin(), other.end(), name.begin(), name.end(),
            [](unsigned char a, unsigned char b) { return std::tolower(a) == std::tolower(b); });
    };
    for (auto& [key, value] : headers) {
        if (same(key))
            return value;
    }
    return {};
}

namespace {

// The program's client, once made.
std::atomic<HTTPClient*> s_shared { nullptr };

// libcurl's global set-up, and OpenSSL's under it, the first time a transfer needs libcurl (its
// set-up is safe beside other threads in the libcurl we build on). OpenSSL cleans up at the
// process's exit, and a client made before it would be destroyed after that clean-up, its
// transfer thread still running: the program's client stops its thread first.
void initCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        std::atexit([] {
            if (HTTPClient* client = s_shared.load())
                client->stopTransfers();
        });
    });
}

size_t appendBody(char* data, size_t size, size_t count, void* target)
{
    auto& result = *static_cast<HTTPResult*>(target);
    std::size_t bytes = size * count;
    // Decompressed data arrives here piece by piece, so the limit holds for compressed answers too.
    if (bytes > result.request.maxBodyBytes - std::min(result.request.maxBodyBytes, result.response.body.size())) {
        result.error = HTTPError::TooLarge;
        return 0; // curl stops the transfer
    }
    result.response.body.append(data, bytes);
    return bytes;
}

size_t appendHeader(char* data, size_t size, size_t count, void* target)
{
    auto& headers = static_cast<HTTPResult*>(target)->response.headers;
    std::string_view line(data, size * count);
    // A status line starts the headers of a new answer (after a redirect or a 100 Continue).
    if (line.starts_with("HTTP/")) {
        headers.clear();
        return size * count;
    }
    auto colon = line.find(':');
    if (colon == std::string_view::npos)
        return size * count;
    auto value = line.substr(colon + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
        value.remove_prefix(1);
    while (!value.empty() && (value.back() == '\r' || value.back() == '\n' || value.back() == ' '))
        value.remove_suffix(1);
    headers.emplace_back(std::string(line.substr(0, colon)), std::string(value));
    return size * count;
}

HTTPError errorOf(CURLcode code)
{
    switch (code) {
    case CURLE_OK:
        return HTTPError::None;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        return HTTPError::InvalidURL;
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
        return HTTPError::ConnectionFailed;
    case CURLE_OPERATION_TIMEDOUT:
        return HTTPError::TimedOut;
    default:
        return HTTPError::Transfer;
    }
}

std::optional<std::string> textOfAnswer(const HTTPResult& result)
{
    if (!result.ok())
        return std::nullopt;
    return decodeText(result.response.body, charsetOfContentType(result.response.header("Content-Type")));
}

HTTPResult timedOut(HTTPRequest request)
{
    HTTPResult result;
    result.request = std::move(request);
    result.error = HTTPError::TimedOut;
    result.message = "timed out";
    return result;
}

} // namespace

// One easy handle with the buffers it writes into.
struct HTTPClient::Transfer {
    explicit Transfer(HTTPRequest request)
        : easy(curl_easy_init())
    {
        result.request = std::move(request);
        const auto& r = result.request;
        curl_easy_setopt(easy, CURLOPT_URL, r.url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
        // An announced length past the limit is refused before any of it is read.
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.maxBodyBytes));
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, appendBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &result);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, appendHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, &result);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
        curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
        if (r.method == HTTPMethod::Post) {
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
            curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, r.body.c_str());
        }
        for (auto& [name, value] : r.headers)
            headerList = curl_slist_append(headerList, (name + ": " + value).c_str());
        // Ask for the body at once instead of waiting for a 100 Continue that small servers never send.
        if (r.method == HTTPMethod::Post)
            headerList = curl_slist_append(headerList, "Expect:");
        if (headerList)
            curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headerList);
    }

    ~Transfer()
    {
        curl_easy_cleanup(easy);
        curl_slist_free_all(headerList);
    }

    HTTPResult finish(CURLcode code)
    {
        if (asked)
            result.request = std::move(*asked);
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        result.response.status = static_cast<int>(status);
        if (result.error == HTTPError::TooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            result.error = HTTPError::TooLarge;
            result.response.body.clear();
            result.message = "answer larger than " + std::to_string(result.request.maxBodyBytes) + " bytes";
            return std::move(result);
        }
        result.error = errorOf(code);
        if (code != CURLE_OK)
            result.message = errorText[0] ? errorText : curl_easy_strerror(code);
        else if (status >= 400) {
            result.error = HTTPError::HTTPStatus;
            result.message = "HTTP status " + std::to_string(status);
        }
        return std::move(result);
    }

    CURL* easy;
    curl_slist* headerList { nullptr };
    HTTPResult result;
    // The request as asked, when this transfer carries on from a plain one's redirect.
    std::optional<HTTPRequest> asked;
    char errorText[CURL_ERROR_SIZE] {};
};

HTTPClient& HTTPClient::shared()
{
    static HTTPClient client;
    s_shared.store(&client);
    return client;
}

void HTTPClient::whenShared(Owner owner, std::function<void()> then)
{
    dispatchGlobal(
        std::move(owner), [] { shared(); }, std::move(then));
}

HTTPClient::HTTPClient()
    : m_wake(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC))
{
    // Answers are posted to the main loop, so that loop must outlive the transfer thread.
    RunLoop::main();
    m_thread = std::thread([this] { serve(); });
}

void* HTTPClient::multi()
{
    if (!m_multi) {
        initCurlOnce();
        m_multi = curl_multi_init();
    }
    return m_multi;
}

void HTTPClient::wakeTransfers()
{
    std::uint64_t one = 1;
    [[maybe_unused]] auto written = ::write(m_wake, &one, sizeof one);
}

void HTTPClient::stopTransfers()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    wakeTransfers();
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id())
        m_thread.join();
}

HTTPClient::~HTTPClient()
{
    std::map<RequestID, Waiting> waiting;
    {
        std::lock_guard lock(m_mutex);
        waiting.swap(m_waiting);
    }
    for (auto& [id, entry] : waiting) {
        if (entry.timeout)
            entry.timeout->invalidate();
    }
    stopTransfers();
    ::close(m_wake);
}

HTTPClient::RequestID HTTPClient::send(HTTPRequest request, Owner owner, Completion done)
{
    RequestID id;
    {
        std::lock_guard lock(m_mutex);
        id = m_nextID++;
    }
    Waiting entry { std::move(owner), std::move(done), nullptr,
        std::chrono::steady_clock::now()
            + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                std::max(request.timeout, Seconds::zero())),
        false };
    // Made outside the lock: the loop's own lock is never taken while ours is held.
    if (request.timeout > Seconds::zero()) {
        entry.timeout = performAfterDelay(Owner(m_life), request.timeout, [this, id, request] {
            cancelTransfer(id);
            finish(id, timedOut(request));
        });
    }
    {
        std::lock_guard lock(m_mutex);
        m_waiting.emplace(id, std::move(entry));
        m_incoming.emplace_back(id, std::move(request));
    }
    wakeTransfers();
    return id;
}

void HTTPClient::cancel(RequestID id)
{
    std::shared_ptr<Timer> timeout;
    {
        std::lock_guard lock(m_mutex);
        auto found = m_waiting.find(id);
        if (found == m_waiting.end())
            return;
        timeout = std::move(found->second.timeout);
        m_waiting.erase(found);
    }
    if (timeout)
        timeout->invalidate();
    cancelTransfer(id);
}

void HTTPClient::cancelTransfer(RequestID id)
{
    {
        std::lock_guard lock(m_mutex);
        m_cancelled.push_back(id);
    }
    wakeTransfers();
}

void HTTPClient::finish(RequestID id, HTTPResult result)
{
    Waiting entry;
    {
        std::lock_guard lock(m_mutex);
        auto found = m_waiting.find(id);
        if (found == m_waiting.end())
            return;
        entry = std::move(found->second);
        m_waiting.erase(found);
    }
    if (entry.timeout)
        entry.timeout->invalidate();
    entry.owner.runIfAlive([&] { entry.done(std::move(result)); });
}

void HTTPClient::serve()
{
    for (;;) {
        std::vector<std::pair<RequestID, HTTPRequest>> incoming;
        std::vector<RequestID> cancelled;
        {
            std::lock_guard lock(m_mutex);
            if (m_stopping)
                break;
            incoming.swap(m_incoming);
            cancelled.swap(m_cancelled);
        }
        for (auto id : cancelled)
            dropTransfer(id);
        startTransfers(std::move(incoming));
        stepPlainTransfers();
        if (m_multi) {
            int running = 0;
            curl_multi_perform(static_cast<CURLM*>(m_multi), &running);
            collectFinished();
        }
        awaitWork();
    }
    m_plain.clear();
    if (auto* multi = static_cast<CURLM*>(m_multi)) {
        for (auto& [id, transfer] : m_transfers)
            curl_multi_remove_handle(multi, transfer->easy);
        m_transfers.clear();
        curl_multi_cleanup(multi);
        m_multi = nullptr;
        // The per-thread state OpenSSL made for the transfers goes with the thread.
        OPENSSL_thread_stop();
    }
}

void HTTPClient::awaitWork()
{
    std::vector<pollfd> fds { { m_wake, POLLIN, 0 } };
    for (auto& [id, plain] : m_plain)
        fds.push_back({ plain->fd(), plain->events(), 0 });
    if (auto* multi = static_cast<CURLM*>(m_multi)) {
        std::vector<curl_waitfd> extra;
        for (auto& fd : fds)
            extra.push_back(
                { fd.fd, static_cast<short>(fd.events == POLLIN ? CURL_WAIT_POLLIN : CURL_WAIT_POLLOUT), 0 });
        curl_multi_poll(multi, extra.data(), static_cast<unsigned>(extra.size()), 1000, nullptr);
    } else
        ::poll(fds.data(), fds.size(), 1000);
    std::uint64_t wakes = 0;
    [[maybe_unused]] auto read = ::read(m_wake, &wakes, sizeof wakes);
}

void HTTPClient::startTransfers(std::vector<std::pair<RequestID, HTTPRequest>> incoming)
{
    for (auto& [id, request] : incoming) {
        if (PlainHTTP::carries(request.url)) {
            m_plain.emplace(id, std::make_unique<PlainHTTP>(std::move(request)));
            continue;
        }
        auto transfer = std::make_unique<Transfer>(std::move(request));
        curl_multi_add_handle(static_cast<CURLM*>(multi()), transfer->easy);
        m_transfers.emplace(id, std::move(transfer));
    }
}

void HTTPClient::dropTransfer(RequestID id)
{
    m_plain.erase(id);
    auto found = m_transfers.find(id);
    if (found == m_transfers.end())
        return;
    curl_multi_remove_handle(static_cast<CURLM*>(m_multi), found->second->easy);
    m_transfers.erase(found);
}

void HTTPClient::stepPlainTransfers()
{
    for (auto it = m_plain.begin(); it != m_plain.end();) {
        if (!it->second->step()) {
            ++it;
            continue;
        }
        auto id = it->first;
        auto next = it->second->handedOver();
        auto result = it->second->take();
        it = m_plain.erase(it);
        if (next) {
            // A redirect to an address libcurl carries: the transfer goes on there.
            auto transfer = std::make_unique<Transfer>(std::move(*next));
            transfer->asked = std::move(result.request);
            curl_multi_add_handle(static_cast<CURLM*>(multi()), transfer->easy);
            m_transfers.emplace(id, std::move(transfer));
            continue;
        }
        post(id, std::move(result));
    }
}

void HTTPClient::collectFinished()
{
    auto* multi = static_cast<CURLM*>(m_multi);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        auto found = std::find_if(m_transfers.begin(), m_transfers.end(),
            [&](auto& entry) { return entry.second->easy == message->easy_handle; });
        if (found == m_transfers.end())
            continue;
        auto id = found->first;
        auto result = found->second->finish(message->data.result);
        curl_multi_remove_handle(multi, found->second->easy);
        m_transfers.erase(found);
        post(id, std::move(result));
    }
}

void HTTPClient::post(RequestID id, HTTPResult result)
{
    dispatchMain(Owner(m_life), [this, id, result = std::move(result)]() mutable { finish(id, std::move(result)); });
    // Marked after the post, so a host that sees it finds the answer on the loop.
    std::lock_guard lock(m_mutex);
    if (auto waiting = m_waiting.find(id); waiting != m_waiting.end())
        waiting->second.posted = true;
    m_answerPosted.notify_all();
}

bool HTTPClient::waitForAnswers(Awaited awaited)
{
    std::unique_lock lock(m_mutex);
    bool posted = false;
    for (;;) {
        std::optional<std::chrono::steady_clock::time_point> until;
        posted = false;
        for (const auto& [id, entry] : m_waiting) {
            if (entry.posted) {
                posted = true;
                continue;
            }
            if (entry.giveUp > std::chrono::steady_clock::now() && (!until || entry.giveUp > *until))
                until = entry.giveUp;
        }
        if (!until || (posted && awaited == Awaited::First))
            return posted;
        m_answerPosted.wait_until(lock, *until);
    }
}

std::size_t HTTPClient::requestsInFlight()
{
    std::lock_guard lock(m_mutex);
    return m_waiting.size();
}

HTTPClient::RequestID HTTPClient::sendForText(
    const std::string& url, Owner owner, std::function<void(std::optional<std::string>)> done)
{
    return send(HTTPRequest::get(url), std::move(owner),
        [done = std::move(done)](HTTPResult result) { done(textOfAnswer(result)); });
}

HTTPResult HTTPClient::fetch(HTTPRequest request)
{
    std::optional<HTTPRequest> asked;
    if (PlainHTTP::carries(request.url)) {
        PlainHTTP plain(request);
        if (!plain.finishWithin(request.timeout))
            return timedOut(std::move(request));
        auto next = plain.handedOver();
        if (!next)
            return plain.take();
        // A redirect to an address libcurl carries goes on there.
        asked = std::move(request);
        request = std::move(*next);
    }
    initCurlOnce();
    auto timeout = request.timeout;
    Transfer transfer(std::move(request));
    transfer.asked = std::move(asked);
    if (timeout > Seconds::zero()) {
        auto milliseconds = std::max<long>(1, static_cast<long>(timeout.count() * 1000));
        curl_easy_setopt(transfer.easy, CURLOPT_TIMEOUT_MS, milliseconds);
    }
    auto result = transfer.finish(curl_easy_perform(transfer.easy));
    // A blocking fetch runs on a worker of the pool, whose threads live until the process ends:
    // the per-thread state OpenSSL made for this transfer is given back now (made again on the
    // next fetch), so nothing of it is left behind on a thread the process never joins.
    OPENSSL_thread_stop();
    return result;
}

std::optional<std::string> HTTPClient::textOf(const HTTPResult& result)
{
    return textOfAnswer(result);
}

std::optional<std::string> HTTPClient::textOfURL(const std::string& url, Seconds timeout)
{
    auto request = HTTPRequest::get(url);
    request.timeout = timeout;
    return textOfAnswer(fetch(std::move(request)));
}

} // namespace qk
