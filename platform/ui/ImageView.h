#pragma once

#include "platform/foundation/Timer.h"
#include "platform/ui/View.h"

#include <memory>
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
    void setImage(Image image);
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

    // Where the picture lands in the bounds under the content mode.
    Rect imageRect(Size imageSize) const;

    Size sizeThatFits(Size size) const override { return m_image.size(); }
    std::string className() const override { return "ImageView"; }

protected:
    void drawRect(GraphicsContext& context, const Rect& rect) override;
    std::string dumpDetails() const override;

private:
    void showFrame();

    Image m_image;
    ContentMode m_contentMode = ContentMode::ScaleToFill;
    std::vector<Image> m_frames;
    double m_duration = 0;
    int m_repeatCount = 0;
    std::size_t m_frame = 0;
    std::size_t m_framesShown = 0;
    std::shared_ptr<Timer> m_timer;
};

} // namespace qk
