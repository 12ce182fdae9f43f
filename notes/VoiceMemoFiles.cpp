#include "notes/VoiceMemoFiles.h"

#include "platform/foundation/Dates.h"
#include "platform/foundation/Sandbox.h"

#include <cmath>
#include <cstdio>

namespace VoiceMemoFiles {

qk::RecordingSettings settings()
{
    qk::RecordingSettings settings;
    settings.fileType = qk::AudioFileType::CAF;
    settings.sampleRate = 44100;
    settings.channels = 2;
    settings.bitDepth = 16;
    settings.format = qk::SampleFormat::Integer;
    settings.byteOrder = qk::ByteOrder::Big;
    return settings;
}

std::string safeName(const std::string& typed)
{
    std::string name;
    for (char c : typed) {
        if (c != '/' && c != ';')
            name += c;
    }
    name.erase(0, name.find_first_not_of('.'));
    return name;
}

std::string newFileName(const std::string& folder, const std::string& typed, double now)
{
    std::string name = safeName(typed);
    if (name.empty())
        name = qk::DateFormatter("yyyyMMddHHmmss").stringFromDate(qk::Date(now));
    std::string fileName = name + ".caf";
    for (int n = 2; qk::files::exists(qk::files::join(folder, fileName)); ++n)
        fileName = name + "-" + std::to_string(n) + ".caf";
    return fileName;
}

std::string minutesAndSeconds(double seconds)
{
    // A clock that adds tenths of a second lands a hair short of the whole second it means.
    long whole = std::lround(std::floor(std::max(0.0, seconds) + 1e-6));
    char text[32];
    std::snprintf(text, sizeof text, "%02ld:%02ld", whole / 60, whole % 60);
    return text;
}

} // namespace VoiceMemoFiles
