#pragma once

#include "platform/device/AudioOutput.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

namespace qk {

// Plays voices through SDL2's audio device: each is converted to the device's rate and channels
// when it starts, then mixed by SDL's audio thread.
class SdlAudioSink final : public AudioSink {
public:
    // Opens the default output device; an error when there is none.
    static Result<std::shared_ptr<SdlAudioSink>> open();
    ~SdlAudioSink() override;
    SdlAudioSink(const SdlAudioSink&) = delete;
    SdlAudioSink& operator=(const SdlAudioSink&) = delete;

    void start(
        std::uint64_t voice, std::shared_ptr<const SoundBuffer> sound, std::int64_t from, double volume) override;
    void setVolume(std::uint64_t voice, double volume) override;
    void stop(std::uint64_t voice) override;

    int sampleRate() const { return m_rate; }
    int channels() const { return m_channels; }
    // Frames the device has taken from the mixer so far.
    std::uint64_t framesMixed() const;

private:
    struct Voice {
        SoundBuffer sound; // at the device's rate and channels
        std::int64_t position { 0 };
        float volume { 1 };
    };

    SdlAudioSink() = default;
    static void fill(void* sink, std::uint8_t* stream, int length);
    void mix(float* out, std::int64_t frames);

    std::uint32_t m_device { 0 };
    int m_rate { 0 };
    int m_channels { 0 };
    mutable std::mutex m_mutex;
    std::map<std::uint64_t, Voice> m_voices;
    std::uint64_t m_framesMixed { 0 };
};

} // namespace qk
