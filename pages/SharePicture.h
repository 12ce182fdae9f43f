#pragma once

#include <optional>
#include <string>

namespace qk {
class Image;
struct HTTPResult;
} // namespace qk

// The picture that goes with a share: written as PNG to Documents/"share分享.png" (the file of
// the share before is removed first), then handed to the share sheet with the text.
namespace SharePicture {

inline constexpr const char* fileName = "share分享.png";

// The picture an answer brought; none for a failed request, a status other than 200 or bytes
// that are no picture.
qk::Image ofAnswer(const qk::HTTPResult& result);
// Writes the picture and gives its PNG bytes: empty when there is no picture, none when the file
// cannot be written.
std::optional<std::string> save(const qk::Image& picture);
// Hands the text and the picture's bytes (may be empty) to the share sheet; the outcome goes to
// the log.
void post(const std::string& text, const std::string& picture);

} // namespace SharePicture
