#pragma once

#include "platform/graphics/Image.h"

#include <string>

// The memo pictures' files in Documents: JPEG, at the quality QKGlobal::jpegQualityToStore gives.
namespace MemoPictureFiles {

// Writes Documents/name atomically; false when the file could not be written.
bool SaveImage(const qk::Image& image, const std::string& name);

} // namespace MemoPictureFiles
