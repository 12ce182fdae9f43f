#pragma once

#include "platform/device/SoundBuffer.h"
#include "platform/foundation/Clock.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace qk {

// Where sound goes. Players keep time by the installed clock and hand the sink the stretch of
// sound they start; the sink only makes it heard. The desktop host installs one that plays through
// the sound card; everywhere else the null sink keeps a record of what was played.
class AudioSink {
public:
    virtual ~AudioSink() = default;

    // Starts `sound` at frame `from` as voice `voice`, at `volume` 0…1.
    virtual void start(std::uint64_t voice, std::shared_ptr<const SoundBuffer> sound, std::int64_t from, double volume)
        = 0;
    virtual void setVolume(std::uint64_t voice, double volume) = 0;
    // The voice falls silent (it ended, was paused or stopped).
    virtual void stop(std::uint64_t voice) = 0;
};

// Plays nothing and records every voice: what it was given, when it started and stopped by the
// clock, so tests can read what was heard.
class NullAudioSink final : public AudioSink {
public:
    struct Played {
        std::uint64_t voice { 0 };
        std::shared_ptr<const SoundBuffer> sound;
        std::int64_t from { 0 };
        double volume { 1 };
        Time started {};
        std::optional<Time> stopped;

        // The frames heard: from the start until it stopped (or now), at most the rest of the sound.
        std::int64_t framesHeard(Time now) const;
    };

    void start(
        std::uint64_t voice, std::shared_ptr<const SoundBuffer> sound, std::int64_t from, double volume) override;
    void setVolume(std::uint64_t voice, double volume) override;
    void stop(std::uint64_t voice) override;

    std::vector<Played> played() const;
    void clear();

private:
    mutable std::mutex m_mutex;
    std::vector<Played> m_played;
};

namespace AudioOutput {

// The sink in use: a null sink until a host installs another.
std::shared_ptr<AudioSink> sink();
// Installs `sink` (null: a fresh null sink) and returns the one it replaces.
std::shared_ptr<AudioSink> install(std::shared_ptr<AudioSink> sink);
// The null sink in use; null while another sink is installed.
std::shared_ptr<NullAudioSink> nullSink();

// A number for a new voice, never given twice in the process.
std::uint64_t newVoice();

} // namespace AudioOutput

} // namespace qk
