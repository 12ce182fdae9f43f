#include "platform/net/ImageCache.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Md5.h"
#include "platform/foundation/Sandbox.h"

#include <cerrno>
#include <filesystem>

namespace qk {

bool looksLikeImage(std::string_view bytes)
{
    static constexpr std::string_view signatures[] = {
        "\x89PNG\r\n\x1a\n",
        "\xFF\xD8\xFF",
        "GIF87a",
        "GIF89a",
        "BM",
    };
    for (auto signature : signatures) {
        if (bytes.starts_with(signature))
            return true;
    }
    return bytes.size() >= 12 && bytes.starts_with("RIFF") && bytes.substr(8, 4) == "WEBP";
}

bool isWholeImage(std::string_view bytes)
{
    if (!looksLikeImage(bytes))
        return false;
    auto littleEndian = [&](std::size_t at) {
        return std::uint32_t(std::uint8_t(bytes[at])) | std::uint32_t(std::uint8_t(bytes[at + 1])) << 8
            | std::uint32_t(std::uint8_t(bytes[at + 2])) << 16 | std::uint32_t(std::uint8_t(bytes[at + 3])) << 24;
    };
    switch (bytes[0]) {
    case '\x89':
        return bytes.ends_with(std::string_view("\0\0\0\0IEND\xAE\x42\x60\x82", 12));
    case '\xFF':
        return bytes.ends_with("\xFF\xD9");
    case 'G':
        return bytes.ends_with(';');
    case 'B':
        return bytes.size() >= 6 && littleEndian(2) <= bytes.size();
    default: // RIFF: its size counts from the eighth byte
        return std::uint64_t(littleEndian(4)) + 8 <= bytes.size();
    }
}

ImageCache& ImageCache::shared()
{
    static ImageCache cache(folderInHome());
    // The folder follows the home: a test's sandbox has one of its own, and the pictures of an
    // earlier home neither show in it nor land in that home after it is gone.
    if (std::string folder = folderInHome(); folder != cache.m_folder) {
        cache.m_folder = std::move(folder);
        cache.clearMemory();
    }
    return cache;
}

std::string ImageCache::folderInHome()
{
    return files::join(Sandbox::caches(), "ImageCache");
}

ImageCache::ImageCache(std::string folder, HTTPClient& client, std::size_t memoryLimit)
    : m_folder(std::move(folder))
    , m_client(client)
    , m_memoryLimit(memoryLimit)
{
}

std::string ImageCache::pathForURL(const std::string& url) const
{
    return files::join(m_folder, md5Hex(url));
}

ImageCache::LoadID ImageCache::load(const std::string& url, Owner owner, Completion done)
{
    auto id = m_nextID++;
    if (auto bytes = fromMemory(url)) {
        owner.runIfAlive([&] {
            done(Result { Image { bytes, pathForURL(url), Source::Memory }, HTTPError::None, {} });
        });
        return id;
    }
    m_pending.emplace(id, Pending { std::move(owner), std::move(done), url });
    auto [flight, started] = m_flights.try_emplace(url, Flight { m_nextFlight, {}, std::nullopt });
    flight->second.waiting.push_back(id);
    if (started)
        read(url, m_nextFlight++);
    return id;
}

void ImageCache::cancel(LoadID id)
{
    auto found = m_pending.find(id);
    if (found == m_pending.end())
        return;
    std::string url = std::move(found->second.url);
    m_pending.erase(found);
    auto flight = m_flights.find(url);
    if (flight == m_flights.end())
        return;
    std::erase(flight->second.waiting, id);
    // The last load waiting for it takes the fetch with it.
    if (!flight->second.waiting.empty())
        return;
    if (flight->second.request)
        m_client.cancel(*flight->second.request);
    m_flights.erase(flight);
}

bool ImageCache::current(const std::string& url, std::uint64_t flight) const
{
    auto found = m_flights.find(url);
    return found != m_flights.end() && found->second.number == flight;
}

void ImageCache::read(const std::string& url, std::uint64_t flight)
{
    auto path = pathForURL(url);
    dispatchGlobal(
        Owner(m_life), [path] { return readWhole(path); },
        [this, url, path, flight](std::optional<std::string> stored) {
            if (!current(url, flight))
                return;
            if (stored) {
                auto bytes = std::make_shared<const std::string>(std::move(*stored));
                remember(url, bytes);
                deliver(url, flight, Result { Image { bytes, path, Source::Disk }, HTTPError::None, {} });
                return;
            }
            download(url, flight);
        });
}

void ImageCache::download(const std::string& url, std::uint64_t flight)
{
    auto request = m_client.send(HTTPRequest::get(url), Owner(m_life), [this, url, flight](HTTPResult result) {
        if (!current(url, flight))
            return;
        m_flights.at(url).request.reset();
        if (!result.ok()) {
            deliver(url, flight, Result { std::nullopt, result.error, result.message });
            return;
        }
        if (!looksLikeImage(result.response.body)) {
            deliver(url, flight, Result { std::nullopt, HTTPError::None, "not a picture" });
            return;
        }
        auto bytes = std::make_shared<const std::string>(std::move(result.response.body));
        remember(url, bytes);
        auto path = pathForURL(url);
        // Handed over once it is on disk, so the path given with it can be read at once. Only a
        // picture that a later read would take is kept there.
        dispatchGlobal(
            Owner(m_life),
            [folder = m_folder, path, bytes] {
                if (!isWholeImage(*bytes))
                    return false;
                // Only the cache's own folder is made: a home that is gone (a test's sandbox
                // removed while this waited) stays gone.
                std::error_code error;
                std::filesystem::create_directory(folder, error);
                return files::writeAtomically(path, *bytes, files::Keep::AsCache);
            },
            [this, url, flight, path, bytes](bool stored) {
                deliver(url, flight,
                    Result { Image { bytes, stored ? path : std::string(), Source::Network }, HTTPError::None, {} });
            });
    });
    if (current(url, flight))
        m_flights.at(url).request = request;
}

void ImageCache::deliver(const std::string& url, std::uint64_t flight, const Result& result)
{
    if (!current(url, flight))
        return;
    auto waiting = std::move(m_flights.at(url).waiting);
    m_flights.erase(url);
    for (LoadID id : waiting) {
        // A load that an earlier one's answer cancelled is not answered.
        auto found = m_pending.find(id);
        if (found == m_pending.end())
            continue;
        auto pending = std::move(found->second);
        m_pending.erase(found);
        pending.owner.runIfAlive([&] { pending.done(result); });
    }
}

std::optional<ImageCache::Image> ImageCache::cachedImage(const std::string& url)
{
    auto path = pathForURL(url);
    if (auto bytes = fromMemory(url))
        return Image { bytes, path, Source::Memory };
    auto stored = readWhole(path);
    if (!stored)
        return std::nullopt;
    auto bytes = std::make_shared<const std::string>(std::move(*stored));
    remember(url, bytes);
    return Image { bytes, path, Source::Disk };
}

std::shared_ptr<const std::string> ImageCache::fromMemory(const std::string& url)
{
    std::lock_guard lock(m_mutex);
    auto found = m_byURL.find(url);
    if (found == m_byURL.end())
        return nullptr;
    m_recent.splice(m_recent.begin(), m_recent, found->second);
    return found->second->bytes;
}

void ImageCache::remember(const std::string& url, std::shared_ptr<const std::string> bytes)
{
    std::lock_guard lock(m_mutex);
    forgetLocked(url);
    if (bytes->size() > m_memoryLimit)
        return;
    m_memoryBytes += bytes->size();
    m_recent.push_front(Entry { url, std::move(bytes) });
    m_byURL[url] = m_recent.begin();
    while (m_memoryBytes > m_memoryLimit) {
        auto& oldest = m_recent.back();
        m_memoryBytes -= oldest.bytes->size();
        m_byURL.erase(oldest.url);
        m_recent.pop_back();
    }
}

void ImageCache::clearMemory()
{
    std::lock_guard lock(m_mutex);
    m_recent.clear();
    m_byURL.clear();
    m_memoryBytes = 0;
}

void ImageCache::clearDisk()
{
    files::remove(m_folder);
}

void ImageCache::drop(const std::string& url)
{
    {
        std::lock_guard lock(m_mutex);
        forgetLocked(url);
    }
    files::remove(pathForURL(url));
}

void ImageCache::forgetLocked(const std::string& url)
{
    if (auto found = m_byURL.find(url); found != m_byURL.end()) {
        m_memoryBytes -= found->second->bytes->size();
        m_recent.erase(found->second);
        m_byURL.erase(found);
    }
}

std::optional<std::string> ImageCache::readWhole(const std::string& path)
{
    // Nothing larger ever came from the network; nor can a device or a FIFO in the file's place
    // be read.
    auto stored = files::readFile(path, HTTPRequest::defaultMaxBodyBytes);
    if (stored && isWholeImage(*stored))
        return std::move(*stored);
    // A copy a crash cut short, or anything else in its place, is fetched again.
    if (stored || stored.error().code != ENOENT)
        files::dropCopy(path);
    return std::nullopt;
}

} // namespace qk
