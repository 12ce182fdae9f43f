#pragma once

#include <optional>
#include <string>

// Files for the device folder of a test's sandbox: pictures made on the spot, so no binary
// fixture is checked in.
namespace qk::fixtures {

struct JpegOptions {
    int width { 8 };
    int height { 8 };
    // EXIF DateTimeOriginal, "2016:03:05 09:30:00"; none when empty.
    std::string dateTimeOriginal;
    // An EXIF thumbnail (itself a small JPEG).
    bool withThumbnail { false };
};

std::string jpegPicture(const JpegOptions& options = {});
std::string pngPicture(int width = 8, int height = 8);

// Writes `bytes` to Device/<relativePath> of the current sandbox, making the folders on the way.
// Returns the full path.
std::string writeDeviceFile(const std::string& relativePath, const std::string& bytes);

// Sets the file's modification time (seconds since 1970).
void setModificationTime(const std::string& path, double secondsSince1970);

} // namespace qk::fixtures
