#pragma once

#include "platform/graphics/Image.h"

#include <string>

// The memo pictures' files in Documents: JPEG, at full quality when the picture is no larger
// than a 320 × 480 screen, else at 1/10 on a 640 × 960 screen and 1/5 on every other.
namespace MemoPictureFiles {

double jpegQuality(const qk::Image& image);
// Writes Documents/name atomically; false when the file could not be written.
bool SaveImage(const qk::Image& image, const std::string& name);

} // namespace MemoPictureFiles
