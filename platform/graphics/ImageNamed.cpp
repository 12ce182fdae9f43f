// Bundle look-up lives apart from the decoders so that programs without a sandbox can still
// load pictures from files.
#include "platform/foundation/Sandbox.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/ShownText.h"

#include <cairo.h>
#include <sys/stat.h>

#include <algorithm>
#include <list>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace qk {

namespace {

// Pictures of the bundle decoded once and kept by bundle and name: pages ask the same
// backgrounds and icons at every visit and every cell. A kept picture is handed out again only
// while its file is unchanged; the least recently asked go first once the pixels kept pass the
// budget. Names with no picture are not kept, so a picture added later is found.
class NamedImages {
public:
    static NamedImages& shared()
    {
        static NamedImages cache;
        return cache;
    }

    Image find(const std::string& key)
    {
        std::lock_guard guard(m_lock);
        auto it = m_entries.find(key);
        if (it == m_entries.end())
            return {};
        if (stampOf(it->second.path) != it->second.stamp) {
            drop(it);
            return {};
        }
        m_order.splice(m_order.begin(), m_order, it->second.position);
        return it->second.image;
    }

    void keep(const std::string& key, const std::string& path, const Image& image)
    {
        auto stamp = stampOf(path);
        if (!stamp || !image.surface())
            return;
        std::size_t bytes = std::size_t(cairo_image_surface_get_stride(image.surface()))
            * std::size_t(std::max(image.pixelHeight(), 0));
        std::lock_guard guard(m_lock);
        if (auto it = m_entries.find(key); it != m_entries.end())
            drop(it);
        m_order.push_front(key);
        m_entries.emplace(key, Entry { path, stamp, image, bytes, m_order.begin() });
        m_bytes += bytes;
        while (m_bytes > kBudgetBytes && m_order.size() > 1)
            drop(m_entries.find(m_order.back()));
    }

private:
    static constexpr std::size_t kBudgetBytes = std::size_t(96) << 20;

    struct Stamp {
        std::int64_t modified = 0;
        std::int64_t size = 0;
        std::uint64_t inode = 0;
        bool operator==(const Stamp&) const = default;
    };
    struct Entry {
        std::string path;
        std::optional<Stamp> stamp;
        Image image;
        std::size_t bytes = 0;
        std::list<std::string>::iterator position;
    };

    static std::optional<Stamp> stampOf(const std::string& path)
    {
        struct stat status { };
        if (::stat(path.c_str(), &status) != 0)
            return std::nullopt;
        return Stamp { std::int64_t(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec,
            std::int64_t(status.st_size), std::uint64_t(status.st_ino) };
    }

    void drop(std::unordered_map<std::string, Entry>::iterator it)
    {
        m_bytes -= it->second.bytes;
        m_order.erase(it->second.position);
        m_entries.erase(it);
    }

    std::mutex m_lock;
    std::unordered_map<std::string, Entry> m_entries;
    std::list<std::string> m_order; // most recently asked first
    std::size_t m_bytes = 0;
};

// The bundle's file for the name, as the screens name pictures.
std::string pathOfNamed(const std::string& text)
{
    auto dot = text.find_last_of('.');
    if (dot != std::string::npos && dot > 0) {
        std::string stem = text.substr(0, dot), type = text.substr(dot + 1);
        for (const std::string& candidate : { stem + "@2x", stem }) {
            std::string path = Sandbox::pathForResource(candidate, type);
            if (!path.empty())
                return path;
        }
    }
    for (const std::string& candidate : { text + "@2x", text }) {
        for (const char* type : { "png", "jpg" }) {
            std::string path = Sandbox::pathForResource(candidate, type);
            if (!path.empty())
                return path;
        }
    }
    return {};
}

enum class Decode { Yes, No };

Image namedAsWritten(std::string_view name, Decode decode)
{
    std::string text(name);
    std::string key = Sandbox::bundle() + '\n' + text;
    auto& cache = NamedImages::shared();
    if (Image kept = cache.find(key))
        return kept;
    if (decode == Decode::No)
        return {};
    std::string path = pathOfNamed(text);
    if (path.empty())
        return {};
    Image image = Image::fromFile(path);
    cache.keep(key, path, image);
    return image;
}

// The twin's name of a picture named in letters: the suffix before the type ("tools_102_ft.png").
std::string lettersTwin(std::string_view name, const std::string& suffix)
{
    std::size_t dot = name.find_last_of('.');
    if (dot == std::string_view::npos || dot == 0)
        dot = name.size();
    return std::string(name.substr(0, dot)) + suffix + std::string(name.substr(dot));
}

// Twins that a bundle does not hold: most pictures have none, and a bundle does not change while
// the program runs, so each is looked for once.
std::mutex noTwinLock;
std::unordered_set<std::string> noTwin;

// The picture by name; with Decode::No only one kept decoded, null when unsure which the name
// gives (its twin neither kept nor known to be missing).
Image namedPicture(std::string_view name, Decode decode)
{
    // A picture lettered in words has a twin for the script the texts are shown in (see
    // ShownText.h); without one the picture serves both.
    if (std::string shown = shownText(name); shown != name) {
        if (Image twin = namedAsWritten(shown, decode))
            return twin;
        if (decode == Decode::No)
            return {};
    } else if (std::string suffix = shownPictureSuffix(); !suffix.empty()
               && std::all_of(name.begin(), name.end(), [](char c) { return (unsigned char)c < 0x80; })) {
        std::string twinName = lettersTwin(name, suffix);
        std::string key = Sandbox::bundle() + '\n' + twinName;
        bool known;
        {
            std::lock_guard guard(noTwinLock);
            known = noTwin.contains(key);
        }
        if (!known) {
            if (Image twin = namedAsWritten(twinName, decode))
                return twin;
            if (decode == Decode::No)
                return {};
            std::lock_guard guard(noTwinLock);
            noTwin.insert(std::move(key));
        }
    }
    return namedAsWritten(name, decode);
}

} // namespace

Image Image::named(std::string_view name)
{
    return namedPicture(name, Decode::Yes);
}

Image Image::namedIfDecoded(std::string_view name)
{
    return namedPicture(name, Decode::No);
}

} // namespace qk
