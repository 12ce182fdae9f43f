#pragma once

#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"

// Sizing and scaling pictures before they are stored or shown. Pictures arrive upright (the
// decoder applies their EXIF orientation), so every result has exactly the size asked for.
// A null picture or a size without area gives a null picture.
namespace QKGlobal {

// The size a picture is stored at: landscape ones at most 640 wide, others at most 854 high,
// whole points.
qk::Size GetToImageSize(qk::Size size);
// The JPEG quality a picture of `stored` size is written at (memo pictures, birthday photos, album
// backgrounds): full for one that fits a 320 × 480 screen either way round; else 0.1 on a retina
// screen, 0.2 on others.
double jpegQualityToStore(qk::Size stored, bool retina);
// The whole picture stretched into exactly `size`, at scale 1.
qk::Image imageDrawToSize(const qk::Image& image, qk::Size surSize);
// `size` filled by the picture at its own aspect ratio, centred, the overflow cut off.
qk::Image imageWithImage(const qk::Image& image, qk::Size scaledToSizeWithSameAspectRatio);
// A transparent canvas of `size` with the picture at its own size in the middle.
qk::Image image(const qk::Image& image, qk::Size centerInSize);
// The picture fitted inside width x height at its own aspect ratio; the result has the fitted
// size. Pixels are always 8 bits per component here, whatever `bits` asks.
qk::Image createThumbnail(const qk::Image& image, double tmWidth, double tmHeight, int bits);
// The picture stretched to width x height.
qk::Image imageByScalingToSize(const qk::Image& image, double tmWidth, double tmHeight);

} // namespace QKGlobal
