#include "platform/device/Microphone.h"

#include "platform/device/DeviceFiles.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Sandbox.h"

#include <algorithm>
#include <array>

namespace qk {

namespace {

constexpr std::array kSoundExtensions { ".wav", ".aif", ".aiff", ".caf", ".flac", ".ogg" };

} // namespace

std::string Microphone::folder()
{
    return files::join(Sandbox::device(), "Microphone");
}

bool Microphone::isInputAvailable()
{
    return !files::exists(files::join(folder(), "no-input"));
}

std::optional<std::string> Microphone::inputFile()
{
    for (const auto& name : files::list(folder())) {
        std::string lowered = asciiLowered(name);
        for (std::string_view extension : kSoundExtensions)
            if (lowered.size() > extension.size() && lowered.ends_with(extension))
                return files::join(folder(), name);
    }
    return std::nullopt;
}

Microphone::Microphone(int sampleRate, int channels)
    : m_sampleRate(sampleRate)
    , m_channels(channels)
{
    auto file = inputFile();
    if (!file)
        return;
    auto sound = SoundBuffer::decodeFile(*file);
    if (sound)
        sound = sound->converted(sampleRate, channels);
    if (!sound) {
        NSLog("microphone: " + sound.error().message + "; hearing silence");
        return;
    }
    m_input = std::move(*sound);
}

SoundBuffer Microphone::listen(std::int64_t frames)
{
    SoundBuffer heard = SoundBuffer::silence(m_sampleRate, m_channels, frames);
    std::int64_t length = m_input.frames();
    if (length == 0)
        return heard;
    for (std::int64_t done = 0; done < frames;) {
        std::int64_t run = std::min(frames - done, length - m_position);
        std::copy_n(m_input.samples.begin() + m_position * m_channels, run * m_channels,
            heard.samples.begin() + done * m_channels);
        done += run;
        m_position = (m_position + run) % length;
    }
    return heard;
}

} // namespace qk
