#pragma once

#include "platform/foundation/RunLoop.h"
#include "platform/net/HTTPClient.h"

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace qk {

// Downloaded pictures kept in memory and in a disk folder, keyed by their URL, so a page opened
// again shows its picture at once. The UI layer's image views ask it for bytes and decode them.
class ImageCache {
public:
    enum class Source { Memory, Disk, Network };
    struct Image {
        std::shared_ptr<const std::string> bytes; // the encoded picture (PNG, JPEG, GIF, ...)
        std::string path; // its file in the disk cache; empty when it could not be stored
        Source source { Source::Network };
    };
    struct Result {
        std::optional<Image> image;
        HTTPError error { HTTPError::None }; // None with no image: the answer was no picture
        std::string message;
    };
    using Completion = std::function<void(const Result&)>;
    using LoadID = std::uint64_t;

    // The program's cache, in the sandbox's Library/Caches.
    static ImageCache& shared();

    ImageCache(
        std::string folder, HTTPClient& client = HTTPClient::shared(), std::size_t memoryLimit = defaultMemoryLimit);

    // Main thread. A picture in memory is handed to `done` before load() returns; one on disk or on
    // the network arrives on a later pass of the main loop, unless `owner` is gone or the load is
    // cancelled. Only answers that are pictures are kept.
    LoadID load(const std::string& url, Owner owner, Completion done);
    void cancel(LoadID id);

    // What the cache holds for `url` without asking the network.
    std::optional<Image> cachedImage(const std::string& url);
    std::string pathForURL(const std::string& url) const;
    void clearMemory();
    void clearDisk();

    static constexpr std::size_t defaultMemoryLimit = 32 << 20;

private:
    struct Entry {
        std::string url;
        std::shared_ptr<const std::string> bytes;
    };

    std::shared_ptr<const std::string> fromMemory(const std::string& url);
    void remember(const std::string& url, std::shared_ptr<const std::string> bytes);
    void download(LoadID id, const std::string& url);
    void deliver(LoadID id, const Result& result);

    std::string m_folder;
    HTTPClient& m_client;
    std::size_t m_memoryLimit;
    std::shared_ptr<int> m_life { std::make_shared<int>(0) };

    std::mutex m_mutex; // the memory cache is read from worker threads too
    std::list<Entry> m_recent; // most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> m_byURL;
    std::size_t m_memoryBytes { 0 };

    // Main thread only.
    struct Pending {
        Owner owner;
        Completion done;
        std::optional<HTTPClient::RequestID> request;
    };
    std::unordered_map<LoadID, Pending> m_pending;
    LoadID m_nextID { 1 };
};

// Whether `bytes` begin like a picture file the drawing layer can decode.
bool looksLikeImage(std::string_view bytes);

} // namespace qk
