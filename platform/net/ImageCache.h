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
#include <vector>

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

    // The program's cache, in the current home's Library/Caches.
    static ImageCache& shared();

    ImageCache(
        std::string folder, HTTPClient& client = HTTPClient::shared(), std::size_t memoryLimit = defaultMemoryLimit);

    // Main thread. A picture in memory is handed to `done` before load() returns; one on disk or on
    // the network arrives on a later pass of the main loop, unless `owner` is gone or the load is
    // cancelled. Only answers that are pictures are kept. Loads of one address while it is on its
    // way share its read and its download.
    LoadID load(const std::string& url, Owner owner, Completion done);
    void cancel(LoadID id);

    // What the cache holds for `url` without asking the network.
    std::optional<Image> cachedImage(const std::string& url);
    std::string pathForURL(const std::string& url) const;
    void clearMemory();
    void clearDisk();
    // Forgets the picture of `url`, in memory and on disk: bytes that do not decode, which the
    // next load fetches again.
    void drop(const std::string& url);

    static constexpr std::size_t defaultMemoryLimit = 32 << 20;

private:
    struct Entry {
        std::string url;
        std::shared_ptr<const std::string> bytes;
    };

    static std::string folderInHome();
    // The picture kept at `path` when it is whole; anything else there is removed.
    static std::optional<std::string> readWhole(const std::string& path);
    std::shared_ptr<const std::string> fromMemory(const std::string& url);
    void remember(const std::string& url, std::shared_ptr<const std::string> bytes);
    void forgetLocked(const std::string& url); // m_mutex held
    // The fetch of `url` numbered `flight`, from the disk and then the network, ends in deliver().
    void read(const std::string& url, std::uint64_t flight);
    void download(const std::string& url, std::uint64_t flight);
    // Hands the result to every load still waiting for that fetch, unless it is over.
    void deliver(const std::string& url, std::uint64_t flight, const Result& result);
    bool current(const std::string& url, std::uint64_t flight) const;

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
        std::string url;
    };
    std::unordered_map<LoadID, Pending> m_pending;
    LoadID m_nextID { 1 };
    // A fetch under way, by address: the loads waiting for it and its request once it is on the
    // network. Its number tells its answers from those of a fetch of the same address cancelled
    // before it.
    struct Flight {
        std::uint64_t number;
        std::vector<LoadID> waiting;
        std::optional<HTTPClient::RequestID> request;
    };
    std::unordered_map<std::string, Flight> m_flights;
    std::uint64_t m_nextFlight { 1 };
};

// Whether `bytes` begin like a picture file the drawing layer can decode.
bool looksLikeImage(std::string_view bytes);
// Whether they also end where their format ends (PNG's closing chunk, JPEG's end marker, GIF's
// trailer, the length BMP and WebP give): a copy a crash cut short does not, and a cut JPEG
// would still decode, its missing rows grey.
bool isWholeImage(std::string_view bytes);

} // namespace qk
