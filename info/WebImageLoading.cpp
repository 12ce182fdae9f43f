#include "info/WebImageLoading.h"

#include "engine/QKGlobalImages.h"

void sd_setImageWithURLICON(qk::ImageView& view, const std::string& url, const qk::Image& placeholder)
{
    sd_setImageWithURLICON(view, url, placeholder, qk::ImageView::WebImageOptions::None, {});
}

void sd_setImageWithURLICON(qk::ImageView& view, const std::string& url, const qk::Image& placeholder,
    qk::ImageView::WebImageOptions options, std::function<void(const qk::ImageView::WebImageAnswer&)> completed)
{
    sd_setImageWithURLFromFrame(view, url, placeholder, kWebImageIconSize, options, std::move(completed));
}

void sd_setImageWithURLFromFrame(
    qk::ImageView& view, const std::string& url, const qk::Image& placeholder, qk::Size frame)
{
    sd_setImageWithURLFromFrame(view, url, placeholder, frame, qk::ImageView::WebImageOptions::None, {});
}

void sd_setImageWithURLFromFrame(qk::ImageView& view, const std::string& url, const qk::Image& placeholder,
    qk::Size imageSize, qk::ImageView::WebImageOptions options,
    std::function<void(const qk::ImageView::WebImageAnswer&)> completed)
{
    view.setImageWithURL(
        url, placeholder, options,
        [imageSize](const qk::Image& picture) { return QKGlobal::image(picture, imageSize); }, std::move(completed));
}
