#include "platform/ui/ImageView.h"

#include "platform/foundation/Dispatch.h"
#include "platform/graphics/GraphicsContext.h"

#include <algorithm>
#include <list>

namespace qk {

namespace {

// The pictures decoded from the image cache's bytes, kept for as long as the cache keeps those
// bytes and within a budget: a table that builds its rows again on every reload (the information
// page's, as each card's answer comes) shows a picture it has shown without decoding it again.
// Main thread only.
class DecodedPictures {
public:
    Image find(const std::shared_ptr<const std::string>& bytes)
    {
        forget(nullptr);
        for (auto it = m_recent.begin(); it != m_recent.end(); ++it) {
            if (it->bytes.lock() != bytes)
                continue;
            m_recent.splice(m_recent.begin(), m_recent, it);
            return m_recent.front().picture;
        }
        return {};
    }
    void keep(const std::shared_ptr<const std::string>& bytes, const Image& picture)
    {
        std::size_t size = std::size_t(picture.pixelWidth()) * std::size_t(picture.pixelHeight()) * 4;
        if (!picture || size > kBudget)
            return;
        forget(bytes.get());
        m_recent.push_front({ bytes, picture, size });
        m_size += size;
        while (m_size > kBudget) {
            m_size -= m_recent.back().size;
            m_recent.pop_back();
        }
    }

private:
    // Drops the pictures whose bytes the cache has let go, and the one of `bytes`.
    void forget(const std::string* bytes)
    {
        std::erase_if(m_recent, [&](const Entry& entry) {
            auto kept = entry.bytes.lock();
            bool gone = !kept || kept.get() == bytes;
            if (gone)
                m_size -= entry.size;
            return gone;
        });
    }

    struct Entry {
        std::weak_ptr<const std::string> bytes;
        Image picture;
        std::size_t size;
    };
    static constexpr std::size_t kBudget = 8 << 20;
    std::list<Entry> m_recent; // most recently shown first
    std::size_t m_size = 0;
};

DecodedPictures& decodedPictures()
{
    static DecodedPictures pictures;
    return pictures;
}

} // namespace

ImageView::ImageView()
    : ImageView(Rect {})
{
}

ImageView::ImageView(const Rect& frame)
    : View(frame)
{
    setUserInteractionEnabled(false);
}

ImageView::ImageView(Image image)
    : ImageView(Rect { { 0, 0 }, image.size() })
{
    m_image = std::move(image);
}

ImageView::~ImageView()
{
    if (m_timer)
        m_timer->invalidate();
    // A load still in flight answers no one: it was bound to this view.
}

void ImageView::cancelCurrentImageLoad()
{
    if (m_imageLoad)
        ImageCache::shared().cancel(*m_imageLoad);
    m_imageLoad.reset();
    ++m_imageLoadCount; // a picture being decoded for the load no longer shows
}

void ImageView::setImageWithURL(const std::string& url, Image placeholder, WebImageOptions options,
    std::function<Image(const Image&)> shown, std::function<void(const WebImageAnswer&)> completed)
{
    cancelCurrentImageLoad();
    ++m_pictureCount;
    m_imageURL = url;
    bool delayPlaceholder = options == WebImageOptions::DelayPlaceholder;
    if (!delayPlaceholder)
        showImage(placeholder);
    if (url.empty()) {
        if (completed)
            completed({ {}, "no address to load", ImageCache::Source::Network, url });
        return;
    }
    auto show = [this, url, placeholder, delayPlaceholder, shown = std::move(shown), completed = std::move(completed)](
                    const Image& picture, const ImageCache::Result& result) {
        if (picture)
            showImage(shown ? shown(picture) : picture);
        else if (delayPlaceholder)
            showImage(placeholder);
        if (completed) {
            std::string error = picture ? std::string() : result.message.empty() ? "no picture" : result.message;
            completed({ picture, error, result.image ? result.image->source : ImageCache::Source::Network, url });
        }
    };
    loadImage(url, std::make_shared<const Shown>(std::move(show)), Retry::Yes);
}

void ImageView::loadImage(const std::string& url, std::shared_ptr<const Shown> show, Retry retry)
{
    auto answered = [this, url, show, retry](const ImageCache::Result& result) {
        if (url != m_imageURL)
            return;
        m_imageLoad.reset();
        auto bytes = result.image ? result.image->bytes : nullptr;
        if (!bytes) {
            (*show)(Image(), result);
            return;
        }
        auto decoded = [this, url, show, retry, result, bytes](Image picture) {
            if (picture) {
                decodedPictures().keep(bytes, picture);
                (*show)(picture, result);
                return;
            }
            // Bytes that do not decode are not kept; a copy the cache kept (cut short or damaged
            // on its disk) is fetched again, once.
            ImageCache::shared().drop(url);
            if (retry == Retry::Yes && result.image->source != ImageCache::Source::Network) {
                loadImage(url, show, Retry::No);
                return;
            }
            (*show)(picture, result);
        };
        // A picture decoded before, or one in the cache's memory, shows at once; one from the disk
        // or the network is decoded on the worker pool, which a large picture keeps busy for
        // milliseconds.
        if (Image picture = decodedPictures().find(bytes)) {
            (*show)(picture, result);
            return;
        }
        if (result.image->source == ImageCache::Source::Memory) {
            decoded(Image::fromData(*bytes));
            return;
        }
        dispatchGlobal(
            Owner(weak_from_this()), [bytes] { return Image::fromData(*bytes); },
            [this, load = m_imageLoadCount, decoded](Image picture) {
                if (load == m_imageLoadCount)
                    decoded(std::move(picture));
            });
    };
    // Cancelling a load that has already answered (a memory hit answers at once) does nothing.
    m_imageLoad = ImageCache::shared().load(url, Owner(weak_from_this()), std::move(answered));
}

void ImageView::setImageNamed(std::string name)
{
    auto self = std::static_pointer_cast<ImageView>(weak_from_this().lock());
    if (!self) {
        // Nobody shares the view, so nobody would see a picture that arrives later.
        setImage(Image::named(name));
        return;
    }
    setImagesNamed({ { std::move(self), std::move(name) } });
}

void ImageView::setImagesNamed(std::vector<std::pair<std::shared_ptr<ImageView>, std::string>> pictures)
{
    struct Pending {
        std::weak_ptr<ImageView> view;
        std::uint64_t asked;
        std::string name;
        Image picture;
    };
    std::vector<Pending> pending;
    for (auto& [view, name] : pictures) {
        view->cancelCurrentImageLoad();
        ++view->m_pictureCount;
        if (Image decoded = Image::namedIfDecoded(name))
            view->showImage(std::move(decoded));
        else
            pending.push_back({ view, view->m_pictureCount, std::move(name), {} });
    }
    if (pending.empty())
        return;
    dispatchGlobal([pending = std::move(pending)]() mutable {
        for (auto& picture : pending)
            picture.picture = Image::named(picture.name);
        dispatchMain({}, [pending = std::move(pending)] {
            for (const auto& picture : pending) {
                auto view = picture.view.lock();
                // A picture set since the ask wins.
                if (view && picture.asked == view->m_pictureCount)
                    view->showImage(picture.picture);
            }
        });
    });
}

void ImageView::setImage(Image image)
{
    // The newest picture wins over a load still on its way, whose answer (or placeholder) would
    // otherwise cover it.
    cancelCurrentImageLoad();
    ++m_pictureCount;
    showImage(std::move(image));
}

void ImageView::showImage(Image image)
{
    if (image.surface() == m_image.surface() && image.scale() == m_image.scale())
        return;
    m_image = std::move(image);
    setNeedsDisplay();
}

void ImageView::setContentMode(ContentMode mode)
{
    if (mode == m_contentMode)
        return;
    m_contentMode = mode;
    setNeedsDisplay();
}

void ImageView::setAnimationImages(std::vector<Image> images)
{
    stopAnimating();
    m_frames = std::move(images);
}

double ImageView::animationDuration() const
{
    return m_duration > 0 ? m_duration : double(m_frames.size()) / 30;
}

void ImageView::startAnimating()
{
    if (m_frames.empty() || m_timer)
        return;
    m_frame = 0;
    m_framesShown = 1;
    setNeedsDisplay();
    double interval = animationDuration() / double(m_frames.size());
    m_timer = Timer::scheduledTimer(
        Seconds(interval), Owner(weak_from_this()), [this](Timer&) { showFrame(); }, Repeats::Yes);
}

void ImageView::stopAnimating()
{
    if (!m_timer)
        return;
    m_timer->invalidate();
    m_timer.reset();
    setNeedsDisplay();
}

void ImageView::showFrame()
{
    if (m_repeatCount > 0 && m_framesShown >= m_frames.size() * std::size_t(m_repeatCount)) {
        stopAnimating();
        return;
    }
    m_frame = (m_frame + 1) % m_frames.size();
    ++m_framesShown;
    setNeedsDisplay();
}

Rect ImageView::imageRect(Size s) const
{
    Rect b = bounds();
    if (s.width <= 0 || s.height <= 0)
        return b;
    switch (m_contentMode) {
    case ContentMode::ScaleToFill:
        return b;
    case ContentMode::AspectFit:
    case ContentMode::AspectFill: {
        double fx = b.width() / s.width, fy = b.height() / s.height;
        double f = m_contentMode == ContentMode::AspectFit ? std::min(fx, fy) : std::max(fx, fy);
        Size fitted { s.width * f, s.height * f };
        return { b.midX() - fitted.width / 2, b.midY() - fitted.height / 2, fitted.width, fitted.height };
    }
    default:
        break;
    }
    double left = b.x(), right = b.maxX() - s.width, centreX = b.midX() - s.width / 2;
    double top = b.y(), bottom = b.maxY() - s.height, centreY = b.midY() - s.height / 2;
    switch (m_contentMode) {
    case ContentMode::Top:
        return { centreX, top, s.width, s.height };
    case ContentMode::Bottom:
        return { centreX, bottom, s.width, s.height };
    case ContentMode::Left:
        return { left, centreY, s.width, s.height };
    case ContentMode::Right:
        return { right, centreY, s.width, s.height };
    case ContentMode::TopLeft:
        return { left, top, s.width, s.height };
    case ContentMode::TopRight:
        return { right, top, s.width, s.height };
    case ContentMode::BottomLeft:
        return { left, bottom, s.width, s.height };
    case ContentMode::BottomRight:
        return { right, bottom, s.width, s.height };
    default:
        return { centreX, centreY, s.width, s.height };
    }
}

void ImageView::drawRect(GraphicsContext& context, const Rect&)
{
    const Image& shown = isAnimating() ? m_frames[m_frame] : m_image;
    if (shown)
        context.drawImage(shown, imageRect(shown.size()));
}

std::string ImageView::dumpDetails() const
{
    if (isAnimating())
        return "animating frame " + std::to_string(m_frame + 1) + "/" + std::to_string(m_frames.size());
    if (!m_image)
        return "no image";
    Size s = m_image.size();
    return "image " + toString(s);
}

} // namespace qk
