#pragma once

#include "platform/device/AudioOutput.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

namespace qk {

// Plays voices through SDL2's audio device: each is converted to the device's rate and channels
// when it starts, then mixed by SDL's audio thread. The device is opened when the first voice
// starts, so a program that plays nothing never touches it. Without a device the sounds are
// dropped; why, and whatever the sound libraries said on stderr while trying, goes to the log
// and not the terminal.
class SdlAudioSink final : public AudioSink {
public:
    static std::shared_ptr<SdlAudioSink> create();
    ~SdlAudioSink() override;
    SdlAudioSink(const SdlAudioSink&) = delete;
    SdlAudioSink& operator=(const SdlAudioSink&) = delete;

    void start(
        std::uint64_t voice, std::shared_ptr<const SoundBuffer> sound, std::int64_t from, double volume) override;
    void setVolume(std::uint64_t voice, double volume) override;
    void stop(std::uint64_t voice) override;

    // Opens the default output device unless that was tried already; false without one.
    bool open();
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

    bool m_tried { false };
    std::uint32_t m_device { 0 };
    int m_rate { 0 };
    int m_channels { 0 };
    mutable std::mutex m_mutex;
    std::map<std::uint64_t, Voice> m_voices;
    std::uint64_t m_framesMixed { 0 };
};

} // namespace qk
