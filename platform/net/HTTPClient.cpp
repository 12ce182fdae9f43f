#include "platform/net/HTTPClient.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Timer.h"
#include "platform/net/CurlLibrary.h"
#include "platform/net/TextDecoding.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <curl/curl.h>
#include <mutex>
#include <openssl/crypto.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <utility>
#include <zlib.h>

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

// libcurl's global set-up, and OpenSSL's under it, made by the thread that makes a client (the
// worker pool, for the program's), before the client's transfer thread exists. OpenSSL cleans up
// at the process's exit, and a client made before it would be destroyed after that clean-up, its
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

bool sameLetters(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
        [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// The one length a Content-Length value gives ("12", or a list of the same "12, 12"); nothing when
// it holds anything else or two lengths that differ.
std::optional<std::string_view> lengthOf(std::string_view value)
{
    std::optional<std::string_view> length;
    for (;;) {
        auto comma = value.find(',');
        auto item = trimmed(value.substr(0, comma));
        if (item.empty() || !std::all_of(item.begin(), item.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return std::nullopt;
        if (length && *length != item)
            return std::nullopt;
        length = item;
        if (comma == std::string_view::npos)
            return length;
        value.remove_prefix(comma + 1);
    }
}

HTTPError errorOf(CURLcode code, bool answered)
{
    switch (code) {
    case CURLE_OK:
        return HTTPError::None;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        // Once a server answered, this is its answer's doing: no status line (an HTTP/0.9 answer),
        // an unreadable status, a redirect to an address that is no http or https one.
        return answered ? HTTPError::BadAnswer : HTTPError::InvalidURL;
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
        return HTTPError::ConnectionFailed;
    case CURLE_OPERATION_TIMEDOUT:
        return HTTPError::TimedOut;
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_BAD_CONTENT_ENCODING:
    case CURLE_TOO_MANY_REDIRECTS:
    // A header line past libcurl's own limit for one line.
    case CURLE_OUT_OF_MEMORY:
        return HTTPError::BadAnswer;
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

HTTPResult failed(HTTPRequest request, HTTPError error, std::string message)
{
    HTTPResult result;
    result.request = std::move(request);
    result.error = error;
    result.message = std::move(message);
    return result;
}

HTTPResult timedOut(HTTPRequest request)
{
    return failed(std::move(request), HTTPError::TimedOut, "timed out");
}

HTTPResult stopped(HTTPRequest request)
{
    return failed(std::move(request), HTTPError::Transfer, "the program is ending");
}

} // namespace

struct HTTPClient::Handover {
    std::mutex mutex;
    std::condition_variable filled;
    std::optional<HTTPResult> result;

    void fill(HTTPResult outcome)
    {
        {
            std::lock_guard lock(mutex);
            if (result)
                return;
            result = std::move(outcome);
        }
        filled.notify_all();
    }
};

// One easy handle with the buffers it writes into. libcurl hands the body over as the server
// packed it: unpacking it here is what tells a packed body cut short from a whole one, which
// libcurl's own unpacking takes as whole.
struct HTTPClient::Transfer {
    Transfer(HTTPRequest request, std::shared_ptr<Handover> handedTo)
        : easy(curl_easy_init())
        , handover(std::move(handedTo))
    {
        result.request = std::move(request);
        const auto& r = result.request;
        curl_easy_setopt(easy, CURLOPT_URL, r.url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "gzip, deflate");
        curl_easy_setopt(easy, CURLOPT_HTTP_CONTENT_DECODING, 0L);
        // The transfer ends by itself, in real time, also when nobody waits for it on a clock.
        if (r.timeout > Seconds::zero())
            curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, std::max<long>(1, static_cast<long>(r.timeout.count() * 1000)));
        // An announced length past the limit is refused before any of it is read.
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.maxBodyBytes));
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, takeBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, takeHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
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
        if (unpacking)
            inflateEnd(&zip);
    }

    // Stops the transfer with `error`: libcurl ends it when a callback takes nothing.
    std::size_t refuse(HTTPError error, std::string message)
    {
        result.error = error;
        result.message = std::move(message);
        return 0;
    }

    static size_t takeHeader(char* data, size_t size, size_t count, void* target)
    {
        return static_cast<Transfer*>(target)->header(std::string_view(data, size * count));
    }

    static size_t takeBody(char* data, size_t size, size_t count, void* target)
    {
        return static_cast<Transfer*>(target)->body(std::string_view(data, size * count));
    }

    std::size_t header(std::string_view line)
    {
        headerBytes += line.size();
        if (headerBytes > kMaxHeaderBytes)
            return refuse(HTTPError::BadAnswer,
                "the answer's header and trailer lines pass " + std::to_string(kMaxHeaderBytes) + " bytes");
        auto& headers = result.response.headers;
        // A status line starts the headers of a new answer (after a redirect or a 100 Continue).
        if (line.starts_with("HTTP/")) {
            headers.clear();
            inHeaders = true;
            length.reset();
            return line.size();
        }
        if (trimmed(line).empty()) {
            inHeaders = false;
            return line.size();
        }
        auto colon = line.find(':');
        if (colon == std::string_view::npos)
            return line.size();
        auto name = line.substr(0, colon);
        auto value = trimmed(line.substr(colon + 1));
        // libcurl reads the last of two lengths and the first of a list: an answer that says two
        // things about its length cannot be read either way.
        if (inHeaders && sameLetters(name, "Content-Length")) {
            auto one = lengthOf(value);
            if (!one || (length && *length != *one))
                return refuse(HTTPError::BadAnswer, "the answer's lengths conflict or cannot be read");
            length = std::string(*one);
        }
        headers.emplace_back(std::string(name), std::string(value));
        return line.size();
    }

    std::size_t body(std::string_view data)
    {
        if (!bodyStarted) {
            bodyStarted = true;
            std::string encoding = result.response.header("Content-Encoding");
            if (sameLetters(encoding, "gzip") || sameLetters(encoding, "x-gzip"))
                packing = Packing::Gzip;
            else if (sameLetters(encoding, "deflate"))
                packing = Packing::Deflate;
            else if (!encoding.empty() && !sameLetters(encoding, "identity"))
                return refuse(HTTPError::BadAnswer, "unsupported content encoding " + encoding);
        }
        if (packing == Packing::None)
            return keep(data) ? data.size() : 0;
        // The bytes sent count against the limit as well as those unpacked: bytes that unpack to
        // nothing (after a deflate stream's end, empty gzip members) would otherwise be read
        // without end.
        packedBytes += data.size();
        if (packedBytes > result.request.maxBodyBytes)
            return refuse(HTTPError::TooLarge, {});
        if (!unpacking) {
            // A deflate body's first two bytes tell zlib's wrapping from a raw stream.
            held.append(data);
            if (packing == Packing::Deflate && held.size() < 2)
                return data.size();
            if (inflateInit2(&zip, windowBitsFor(held)) != Z_OK)
                return refuse(HTTPError::Transfer, "cannot unpack the answer");
            unpacking = true;
            std::string first = std::exchange(held, {});
            return unpack(first) ? data.size() : 0;
        }
        return unpack(data) ? data.size() : 0;
    }

    int windowBitsFor(std::string_view first) const
    {
        // Gzip, or zlib's wrapping, told by the stream's own header.
        if (packing == Packing::Gzip)
            return 15 + 32;
        // "deflate" is zlib's wrapping, yet many servers send the raw stream under that name. The
        // wrapping's header names the deflate method and a window of at most 32 KiB, and reads as
        // a multiple of 31.
        auto method = static_cast<unsigned char>(first[0]);
        auto flags = static_cast<unsigned char>(first[1]);
        bool wrapped = (method & 0x0f) == Z_DEFLATED && (method >> 4) <= 7 && ((method << 8) | flags) % 31 == 0;
        return wrapped ? 15 : -15;
    }

    bool unpack(std::string_view data)
    {
        zip.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
        zip.avail_in = static_cast<uInt>(data.size());
        char buffer[1 << 16];
        for (;;) {
            if (unpacked) {
                // A gzip body may hold several members, read one after another as one body; what
                // follows a deflate stream is dropped, counted above.
                if (zip.avail_in == 0 || packing != Packing::Gzip)
                    return true;
                if (inflateReset(&zip) != Z_OK) {
                    refuse(HTTPError::Transfer, "cannot unpack the answer");
                    return false;
                }
                unpacked = false;
            }
            zip.next_out = reinterpret_cast<Bytef*>(buffer);
            zip.avail_out = sizeof buffer;
            int status = inflate(&zip, Z_NO_FLUSH);
            if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) {
                refuse(HTTPError::BadAnswer, "the packed answer does not unpack");
                return false;
            }
            if (!keep({ buffer, sizeof buffer - zip.avail_out }))
                return false;
            unpacked = status == Z_STREAM_END;
            // Until the input is used up and the last output did not fill the buffer (more may wait).
            if (!unpacked && zip.avail_out != 0 && (zip.avail_in == 0 || status == Z_BUF_ERROR))
                return true;
        }
    }

    // Appends to the body within its limit, which so holds for the unpacked bytes of a packed
    // answer too.
    bool keep(std::string_view bytes)
    {
        auto& body = result.response.body;
        const auto limit = result.request.maxBodyBytes;
        if (bytes.size() > limit - std::min(limit, body.size())) {
            refuse(HTTPError::TooLarge, {});
            return false;
        }
        body.append(bytes);
        return true;
    }

    HTTPResult finish(CURLcode code)
    {
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        result.response.status = static_cast<int>(status);
        if (result.error == HTTPError::TooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            result.error = HTTPError::TooLarge;
            result.response.body.clear();
            result.message = "answer larger than " + std::to_string(result.request.maxBodyBytes) + " bytes";
            return std::move(result);
        }
        // Refused by a callback here: the reason is set.
        if (result.error != HTTPError::None)
            return std::move(result);
        char* address = nullptr;
        curl_easy_getinfo(easy, CURLINFO_PRIMARY_IP, &address);
        result.error = errorOf(code, address && *address);
        if (code != CURLE_OK)
            result.message = errorText[0] ? errorText : curl_easy_strerror(code);
        else if (status < 100 || status > 599) {
            result.error = HTTPError::BadAnswer;
            result.message = "HTTP status " + std::to_string(status) + " is none";
        } else if (packing != Packing::None && bodyStarted && !unpacked) {
            result.error = HTTPError::BadAnswer;
            result.message = "the packed answer is cut short";
        } else if (status >= 400) {
            result.error = HTTPError::HTTPStatus;
            result.message = "HTTP status " + std::to_string(status);
        }
        return std::move(result);
    }

    CURL* easy;
    curl_slist* headerList { nullptr };
    HTTPResult result;
    // A blocking fetch's, which waits for the outcome.
    std::shared_ptr<Handover> handover;
    char errorText[CURL_ERROR_SIZE] {};
    std::size_t headerBytes { 0 };
    // Within the header lines of an answer (not its trailer lines), and the length they announced.
    bool inHeaders { false };
    std::optional<std::string> length;
    bool bodyStarted { false };
    enum class Packing { None, Gzip, Deflate };
    Packing packing { Packing::None };
    std::size_t packedBytes { 0 };
    // A deflate body's first bytes, until there are enough to tell its form.
    std::string held;
    z_stream zip {};
    bool unpacking { false };
    bool unpacked { false };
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
    initCurlOnce();
    m_thread = std::thread([this] { serve(); });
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
    // The process's exit stops the program's client no more once it is gone.
    HTTPClient* self = this;
    s_shared.compare_exchange_strong(self, nullptr);
}

HTTPClient::RequestID HTTPClient::nextID()
{
    std::lock_guard lock(m_mutex);
    return m_nextID++;
}

HTTPClient::RequestID HTTPClient::send(HTTPRequest request, Owner owner, Completion done)
{
    RequestID id = nextID();
    Waiting entry { std::move(owner), std::move(done), request, nullptr,
        std::chrono::steady_clock::now()
            + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                std::max(request.timeout, Seconds::zero())),
        false };
    // Made outside the lock: the loop's own lock is never taken while ours is held.
    if (request.timeout > Seconds::zero())
        entry.timeout = performAfterDelay(Owner(m_life), request.timeout, [this, id] { timeOut(id); });
    {
        std::lock_guard lock(m_mutex);
        m_waiting.emplace(id, std::move(entry));
        m_incoming.push_back({ id, std::move(request), nullptr });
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

void HTTPClient::timeOut(RequestID id)
{
    std::optional<HTTPRequest> request;
    {
        std::lock_guard lock(m_mutex);
        if (auto found = m_waiting.find(id); found != m_waiting.end())
            request = found->second.request;
    }
    if (!request)
        return;
    cancelTransfer(id);
    finish(id, timedOut(std::move(*request)));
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
    auto* multi = curl_multi_init();
    m_multi = multi;
    for (;;) {
        std::vector<Incoming> incoming;
        std::vector<RequestID> cancelled;
        {
            std::lock_guard lock(m_mutex);
            if (m_stopping)
                break;
            incoming.swap(m_incoming);
            cancelled.swap(m_cancelled);
        }
        // Started before the cancelled ones go: a request cancelled as soon as it was sent goes too.
        startTransfers(std::move(incoming));
        for (auto id : cancelled)
            dropTransfer(id);
        int running = 0;
        curl_multi_perform(multi, &running);
        collectFinished();
        awaitWork();
    }
    std::vector<Incoming> unstarted;
    {
        std::lock_guard lock(m_mutex);
        unstarted.swap(m_incoming);
    }
    for (auto& entry : unstarted) {
        if (entry.handover)
            entry.handover->fill(stopped(std::move(entry.request)));
    }
    for (auto& [id, transfer] : m_transfers) {
        curl_multi_remove_handle(multi, transfer->easy);
        if (transfer->handover)
            transfer->handover->fill(stopped(std::move(transfer->result.request)));
    }
    m_transfers.clear();
    curl_multi_cleanup(multi);
    m_multi = nullptr;
    // The per-thread state OpenSSL made for the transfers goes with the thread.
    OPENSSL_thread_stop();
}

void HTTPClient::awaitWork()
{
    curl_waitfd wake { m_wake, CURL_WAIT_POLLIN, 0 };
    curl_multi_poll(static_cast<CURLM*>(m_multi), &wake, 1, 1000, nullptr);
    std::uint64_t wakes = 0;
    [[maybe_unused]] auto read = ::read(m_wake, &wakes, sizeof wakes);
}

void HTTPClient::startTransfers(std::vector<Incoming> incoming)
{
    for (auto& entry : incoming) {
        auto transfer = std::make_unique<Transfer>(std::move(entry.request), std::move(entry.handover));
        curl_multi_add_handle(static_cast<CURLM*>(m_multi), transfer->easy);
        m_transfers.emplace(entry.id, std::move(transfer));
    }
}

void HTTPClient::dropTransfer(RequestID id)
{
    auto found = m_transfers.find(id);
    if (found == m_transfers.end())
        return;
    curl_multi_remove_handle(static_cast<CURLM*>(m_multi), found->second->easy);
    m_transfers.erase(found);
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
        auto handover = std::move(found->second->handover);
        curl_multi_remove_handle(multi, found->second->easy);
        m_transfers.erase(found);
        deliver(id, handover, std::move(result));
    }
}

void HTTPClient::deliver(RequestID id, const std::shared_ptr<Handover>& handover, HTTPResult result)
{
    if (handover)
        handover->fill(std::move(result));
    else
        post(id, std::move(result));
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
        std::vector<RequestID> overdue;
        posted = false;
        const auto now = std::chrono::steady_clock::now();
        for (auto& [id, entry] : m_waiting) {
            // A request without a time-out of its own is not waited for.
            const bool timesOut = entry.request.timeout > Seconds::zero();
            if (entry.posted) {
                posted = true;
            } else if (timesOut && entry.giveUp <= now) {
                overdue.push_back(id);
                entry.posted = true;
            } else if (timesOut && (!until || entry.giveUp > *until)) {
                until = entry.giveUp;
            }
        }
        if (!overdue.empty()) {
            // The transfer's own time-out posts its failure a moment after the wait gave up, or a
            // moment before: which of the two came first decided whether the host heard it before
            // its next picture. The failure is posted here instead, as the wait gives up.
            lock.unlock();
            for (auto id : overdue)
                dispatchMain(Owner(m_life), [this, id] { timeOut(id); });
            lock.lock();
            continue;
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
    return shared().fetchHere(std::move(request));
}

HTTPResult HTTPClient::fetchHere(HTTPRequest request)
{
    auto handover = std::make_shared<Handover>();
    RequestID id = nextID();
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping)
            return stopped(std::move(request));
        m_incoming.push_back({ id, request, handover });
    }
    wakeTransfers();
    std::unique_lock lock(handover->mutex);
    // The worker pool's stop at the program's end is a flag, not a wake-up: looked at often enough
    // for the program to end at once.
    while (
        !handover->filled.wait_for(lock, std::chrono::milliseconds(50), [&] { return handover->result.has_value(); })) {
        if (globalQueueStopping()) {
            lock.unlock();
            cancelTransfer(id);
            return stopped(std::move(request));
        }
    }
    return std::move(*handover->result);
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
