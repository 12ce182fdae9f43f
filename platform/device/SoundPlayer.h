#pragma once

#include "platform/device/SoundBuffer.h"
#include "platform/foundation/Result.h"
#include "platform/foundation/Timer.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace qk {

enum class Successfully { No, Yes };

// Plays one sound, from a file or from bytes in memory, once or looped, through the installed
// audio sink. Time is the installed clock's: the position moves with it, and the finished
// callback comes when the clock reaches the end of the last loop, once per play to the end.
// Stopping or pausing calls nothing. The sound stops when the player goes away.
class SoundPlayer : public std::enable_shared_from_this<SoundPlayer> {
public:
    using Finished = std::function<void(SoundPlayer&, Successfully)>;

    static Result<std::shared_ptr<SoundPlayer>> openFile(const std::string& path);
    static Result<std::shared_ptr<SoundPlayer>> openData(std::string_view bytes);
    static std::shared_ptr<SoundPlayer> withSound(SoundBuffer sound);
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    // False when there is nothing to play.
    bool prepareToPlay() const { return !m_sound->empty(); }
    bool play();
    void pause();
    // Stops playing; the position stays where it was, as after a pause.
    void stop();
    bool isPlaying() const { return m_playing; }

    double duration() const { return m_sound->duration(); }
    // Seconds into the current loop.
    double currentTime() const;
    void setCurrentTime(double seconds);
    double volume() const { return m_volume; }
    void setVolume(double volume);
    // Further loops after the first play: 0 plays once, a negative number until stopped.
    int numberOfLoops() const { return m_loops; }
    void setNumberOfLoops(int loops) { m_loops = loops; }
    void setFinished(Finished finished) { m_finished = std::move(finished); }

    int sampleRate() const { return m_sound->sampleRate; }
    int numberOfChannels() const { return m_sound->channels; }
    const SoundBuffer& sound() const { return *m_sound; }

private:
    explicit SoundPlayer(SoundBuffer sound);
    void startVoice();
    void silenceVoice();
    void reachedEnd();
    std::int64_t positionFrame() const;

    std::shared_ptr<const SoundBuffer> m_sound;
    double m_volume { 1 };
    int m_loops { 0 };
    int m_loopsLeft { 0 };
    bool m_playing { false };
    std::int64_t m_startFrame { 0 }; // where the voice started
    Time m_startTime {};
    std::int64_t m_pausedFrame { 0 };
    std::uint64_t m_voice { 0 };
    std::shared_ptr<Timer> m_endTimer;
    Finished m_finished;
};

} // namespace qk
