#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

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
    // EXIF orientation 1-8 (1, upright, writes no tag). Whatever the tag says, the stored pixels'
    // red rises from 0 in the leftmost column to 255 in the rightmost.
    int orientation { 1 };
};

std::string jpegPicture(const JpegOptions& options = {});
std::string pngPicture(int width = 8, int height = 8);

// A sine tone written as a sound file: container and encoding as libsndfile numbers them
// (SF_FORMAT_WAV | SF_FORMAT_PCM_16…).
struct ToneOptions {
    int format { 0x010000 | 0x0002 }; // WAV, 16-bit
    int sampleRate { 22050 };
    int channels { 1 };
    double seconds { 0.5 };
    double frequency { 440 };
    double amplitude { 0.5 };
};
void writeTone(const std::string& path, const ToneOptions& options = {});

// Writes `bytes` to Device/<relativePath> of the current sandbox, making the folders on the way.
// Returns the full path.
std::string writeDeviceFile(const std::string& relativePath, const std::string& bytes);

// vCard 3.0 cards of people by last and first name (N), each with the phone number when one is
// given, for Device/Contacts/<name>.vcf.
std::string contactCards(
    const std::vector<std::pair<std::string, std::string>>& lastAndFirstNames, const std::string& phone = {});

// Sets the file's modification time (seconds since 1970).
void setModificationTime(const std::string& path, double secondsSince1970);

} // namespace qk::fixtures
