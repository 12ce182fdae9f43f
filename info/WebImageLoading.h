#pragma once

#include "platform/graphics/Geometry.h"
#include "platform/ui/ImageView.h"

#include <functional>
#include <string>

// Pictures from the network in fixed frames: news pictures, recipe covers, history pictures.
// Each load goes through the image view's own load (one at a time, the placeholder meanwhile)
// and centres the picture on a canvas of a fixed size, so every picture fills its frame alike:
// a larger one is cut around its middle, a smaller one gets empty margins.

// The canvases of the news pictures and of the recipe covers.
inline constexpr qk::Size kWebImageIconSize { 240, 160 };
inline constexpr qk::Size kRecipeCoverSize { 176, 240 };

// On the news pictures' canvas.
void sd_setImageWithURLICON(qk::ImageView& view, const std::string& url, const qk::Image& placeholder);
void sd_setImageWithURLICON(qk::ImageView& view, const std::string& url, const qk::Image& placeholder,
    qk::ImageView::WebImageOptions options, std::function<void(const qk::ImageView::WebImageAnswer&)> completed);

// The caller's canvas.
void sd_setImageWithURLFromFrame(
    qk::ImageView& view, const std::string& url, const qk::Image& placeholder, qk::Size frame);
void sd_setImageWithURLFromFrame(qk::ImageView& view, const std::string& url, const qk::Image& placeholder,
    qk::Size imageSize, qk::ImageView::WebImageOptions options,
    std::function<void(const qk::ImageView::WebImageAnswer&)> completed);
