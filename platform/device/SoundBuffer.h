#pragma once

#include "platform/foundation/Result.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qk {

// Decoded sound: interleaved float samples in [-1, 1] at a rate, with a number of channels.
// Everything that plays or records sound passes it around.
struct SoundBuffer {
    int sampleRate { 44100 };
    int channels { 1 };
    std::vector<float> samples;

    std::int64_t frames() const { return channels > 0 ? std::int64_t(samples.size()) / channels : 0; }
    double duration() const { return sampleRate > 0 ? double(frames()) / sampleRate : 0; }
    bool empty() const { return samples.empty(); }

    // A sound file (WAV, AIFF, CAF and whatever else libsndfile reads), or the same held in
    // memory. Files are read whole, so they are refused beyond `maximumBytes`.
    static Result<SoundBuffer> decodeFile(const std::string& path);
    static Result<SoundBuffer> decodeBytes(std::string_view bytes);
    static constexpr std::uint64_t maximumBytes = 64ull << 20;

    // Silence of a length.
    static SoundBuffer silence(int sampleRate, int channels, std::int64_t frames);

    // The same sound at another rate (libsamplerate) and with another number of channels
    // (mono is copied to every channel; more channels are averaged down to fewer).
    Result<SoundBuffer> converted(int toRate, int toChannels) const;

    // Loudness of a stretch of frames: the mean and the peak power in decibels (0 is full
    // scale, silence is -160), per channel.
    struct Power {
        float average { -160 };
        float peak { -160 };
    };
    std::vector<Power> power(std::int64_t firstFrame, std::int64_t frameCount) const;
};

} // namespace qk
