#include "engine/QKGlobalImages.h"

#include "platform/graphics/GraphicsContext.h"

#include <algorithm>
#include <cmath>

namespace QKGlobal {

namespace {

bool hasArea(qk::Size size)
{
    return size.width > 0 && size.height > 0;
}

qk::Image drawn(const qk::Image& picture, qk::Size canvas, const qk::Rect& place)
{
    if (!picture || !hasArea(canvas) || !hasArea(picture.size()))
        return {};
    return qk::Image::render(canvas, 1, [&](qk::GraphicsContext& context) {
        context.clipToRect(qk::Rect({ 0, 0 }, canvas));
        context.drawImage(picture, place);
    });
}

} // namespace

qk::Size GetToImageSize(qk::Size size)
{
    double w = size.width, h = size.height;
    if (w > h && w > 640)
        return { 640, std::trunc(h / w * 640) };
    if (w <= h && h > 854)
        return { std::trunc(w / h * 854), 854 };
    return { std::trunc(w), std::trunc(h) };
}

double jpegQualityToStore(qk::Size stored, bool retina)
{
    bool fitsUpright = stored.width <= 320 && stored.height <= 480;
    bool fitsLying = stored.height <= 320 && stored.width <= 480;
    if (fitsUpright || fitsLying)
        return 1.0;
    return retina ? 0.1 : 0.2;
}

qk::Image imageDrawToSize(const qk::Image& image, qk::Size surSize)
{
    return drawn(image, surSize, qk::Rect({ 0, 0 }, surSize));
}

qk::Image imageWithImage(const qk::Image& image, qk::Size target)
{
    qk::Size own = image.size();
    if (own == target || !hasArea(own))
        return drawn(image, target, qk::Rect({ 0, 0 }, target));
    double fw = target.width / own.width, fh = target.height / own.height;
    double s = std::max(fw, fh);
    qk::Size scaled { own.width * s, own.height * s };
    qk::Point origin { 0, 0 };
    if (fw > fh)
        origin.y = (target.height - scaled.height) / 2;
    else if (fw < fh)
        origin.x = (target.width - scaled.width) / 2;
    return drawn(image, target, qk::Rect(origin, scaled));
}

qk::Image image(const qk::Image& image, qk::Size centerInSize)
{
    qk::Size own = image.size();
    qk::Point origin { (centerInSize.width - own.width) / 2, (centerInSize.height - own.height) / 2 };
    return drawn(image, centerInSize, qk::Rect(origin, own));
}

qk::Image createThumbnail(const qk::Image& image, double tmWidth, double tmHeight, int)
{
    qk::Size own = image.size();
    if (!hasArea(own))
        return {};
    double s = std::min(tmWidth / own.width, tmHeight / own.height);
    qk::Size fitted { own.width * s, own.height * s };
    return drawn(image, fitted, qk::Rect({ 0, 0 }, fitted));
}

qk::Image imageByScalingToSize(const qk::Image& image, double tmWidth, double tmHeight)
{
    return imageDrawToSize(image, { tmWidth, tmHeight });
}

} // namespace QKGlobal
