#pragma once

#include "platform/device/SoundBuffer.h"

#include <cstdint>
#include <optional>
#include <string>

namespace qk {

// The phone's microphone, read from Device/Microphone: the first sound file there (by name)
// is what it hears, over and over; without one it hears silence. A file named "no-input" in the
// folder stands for a phone without any microphone.
class Microphone {
public:
    // Hears at `sampleRate` with `channels`.
    Microphone(int sampleRate, int channels);

    static std::string folder();
    static bool isInputAvailable();
    // The sound file it hears, if any.
    static std::optional<std::string> inputFile();

    // The next `frames` frames it hears.
    SoundBuffer listen(std::int64_t frames);

private:
    int m_sampleRate;
    int m_channels;
    SoundBuffer m_input; // empty: silence
    std::int64_t m_position { 0 };
};

} // namespace qk
