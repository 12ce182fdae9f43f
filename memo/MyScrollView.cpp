#include "memo/MyScrollView.h"

#include "platform/ui/ImageView.h"

#include <algorithm>

MyScrollView::MyScrollView(const qk::Rect& frame)
    : qk::ScrollView(frame)
{
}

std::shared_ptr<MyScrollView> MyScrollView::initWithFrame(const qk::Rect& frame, const qk::Image& image)
{
    auto page = std::make_shared<MyScrollView>(frame);
    page->setName("MyScrollView");
    page->setDelegate(page.get());
    page->setMinimumZoomScale(1);
    page->setMaximumZoomScale(4);
    page->setShowsHorizontalScrollIndicator(false);
    page->setShowsVerticalScrollIndicator(false);
    page->scrView = std::make_shared<qk::ScrollView>(qk::Rect { 0, 0, frame.width(), frame.height() });
    page->scrView->setName("scrView");
    auto size = fittedSize(image.size(), frame.size);
    page->imageView = std::make_shared<qk::ImageView>(
        qk::Rect { (frame.width() - size.width) / 2, (frame.height() - size.height) / 2, size.width, size.height });
    page->imageView->setName("browsedPicture");
    page->imageView->setContentMode(qk::ContentMode::ScaleToFill);
    page->imageView->setUserInteractionEnabled(false);
    page->imageView->setImage(image);
    page->scrView->addSubview(page->imageView);
    page->addSubview(page->scrView);
    return page;
}

qk::Size MyScrollView::fittedSize(qk::Size picture, qk::Size page)
{
    if (picture.width <= 0 || picture.height <= 0)
        return {};
    if (picture.height > picture.width) {
        double height = std::min(page.height, picture.height);
        return { picture.width * height / picture.height, height };
    }
    double width = std::min(page.width, picture.width);
    return { width, picture.height * width / picture.width };
}

qk::View* MyScrollView::viewForZoomingInScrollView(qk::ScrollView&)
{
    return scrView.get();
}
