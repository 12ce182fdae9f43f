#pragma once

#include "platform/graphics/Image.h"
#include "platform/ui/ScrollView.h"

#include <memory>

namespace qk {
class ImageView;
}

// One page of the picture browser: the picture fitted into the page (never enlarged) and centred,
// zoomed from its fitted size up to four times.
class MyScrollView : public qk::ScrollView, public qk::ScrollViewDelegate {
public:
    static std::shared_ptr<MyScrollView> initWithFrame(const qk::Rect& frame, const qk::Image& image);
    explicit MyScrollView(const qk::Rect& frame);

    // The picture's size on the page before any zoom.
    static qk::Size fittedSize(qk::Size picture, qk::Size page);

    qk::View* viewForZoomingInScrollView(qk::ScrollView&) override;
    std::string className() const override { return "MyScrollView"; }

    std::shared_ptr<qk::ScrollView> scrView;
    std::shared_ptr<qk::ImageView> imageView;
};
