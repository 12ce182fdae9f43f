#pragma once

#include "platform/foundation/Timer.h"
#include "platform/net/ImageCache.h"
#include "platform/ui/View.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace qk {

enum class ContentMode {
    ScaleToFill,
    AspectFit,
    AspectFill,
    Center,
    Top,
    Bottom,
    Left,
    Right,
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight
};

// Shows a picture placed by its content mode, or plays a list of pictures as frames.
class ImageView : public View {
public:
    ImageView();
    explicit ImageView(const Rect& frame);
    explicit ImageView(Image image);
    ~ImageView() override;

    const Image& image() const { return m_image; }
    // The picture; it wins over a named picture still being decoded for the view and over a load
    // from the network still on its way (cancelled).
    void setImage(Image image);
    // A picture of the bundle by name (Image::named): at once when it was decoded before, else
    // decoded on the worker pool, the view keeping what it shows until it is; a later picture set
    // in the meantime wins, and it wins over a load from the network on its way. A name with no
    // picture empties the view.
    void setImageNamed(std::string name);
    // The same for several views at once: the pictures not decoded before are decoded in one job
    // of the worker pool and shown together, in one pass of the main loop rather than one each.
    static void setImagesNamed(std::vector<std::pair<std::shared_ptr<ImageView>, std::string>> pictures);
    ContentMode contentMode() const { return m_contentMode; }
    void setContentMode(ContentMode mode);

    // Frame animation: every picture for duration ÷ count seconds, `repeatCount` rounds (0:
    // without end). The default duration shows 30 pictures a second.
    void setAnimationImages(std::vector<Image> images);
    const std::vector<Image>& animationImages() const { return m_frames; }
    void setAnimationDuration(double seconds) { m_duration = seconds; }
    double animationDuration() const;
    void setAnimationRepeatCount(int count) { m_repeatCount = count; }
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return m_timer != nullptr; }

    // A picture from the network through the shared image cache, one load at a time: a new load
    // cancels the one in flight, and an answer shows only while its address is still the view's
    // (table cells reuse their image views). The placeholder shows at once (none empties the view),
    // or with DelayPlaceholder only when no picture comes. `shown` turns what the cache gives into
    // what the view shows; the cache keeps the picture as it came. A picture the cache holds in
    // memory shows at once; one from its disk or the network is decoded on the worker pool and
    // shows on a later pass. Bytes that do not decode are dropped from the cache, and a kept copy
    // that does not is fetched again once. `completed` hears every answer, and at once when there
    // is no address to load.
    enum class WebImageOptions { None, DelayPlaceholder };
    struct WebImageAnswer {
        Image image; // as the cache gave it; null when none came
        std::string error;
        ImageCache::Source source { ImageCache::Source::Network };
        std::string url;
    };
    void setImageWithURL(const std::string& url, Image placeholder, WebImageOptions options = WebImageOptions::None,
        std::function<Image(const Image&)> shown = {}, std::function<void(const WebImageAnswer&)> completed = {});
    void cancelCurrentImageLoad();
    // The address of the last load asked for; empty when none.
    const std::string& imageURL() const { return m_imageURL; }

    // Where the picture lands in the bounds under the content mode.
    Rect imageRect(Size imageSize) const;

    Size sizeThatFits(Size size) const override { return m_image.size(); }
    std::string className() const override { return "ImageView"; }

protected:
    void drawRect(GraphicsContext& context, const Rect& rect) override;
    std::string dumpDetails() const override;

private:
    void showFrame();
    void showImage(Image image);
    // Asks the cache for `url` and shows what it gives; Retry::Yes fetches kept bytes that do not
    // decode again.
    using Shown = std::function<void(const Image&, const ImageCache::Result&)>;
    enum class Retry { No, Yes };
    void loadImage(const std::string& url, std::shared_ptr<const Shown> show, Retry retry);

    Image m_image;
    ContentMode m_contentMode = ContentMode::ScaleToFill;
    std::vector<Image> m_frames;
    double m_duration = 0;
    int m_repeatCount = 0;
    std::size_t m_frame = 0;
    std::size_t m_framesShown = 0;
    std::shared_ptr<Timer> m_timer;
    std::string m_imageURL;
    std::optional<ImageCache::LoadID> m_imageLoad;
    std::uint64_t m_imageLoadCount = 0; // loads asked for and cancelled
    std::uint64_t m_pictureCount = 0; // pictures set: a named picture decoded for an older one is dropped
};

} // namespace qk
