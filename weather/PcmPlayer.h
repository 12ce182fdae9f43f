#pragma once

#include "platform/device/SoundPlayer.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

// Plays the spoken forecast: raw 16-bit mono samples at 16 kHz, as the synthesizer writes them,
// made into a WAV image in memory by a 44-byte RIFF header and played by the platform's player.
// Main thread only.
class PcmPlayer : public std::enable_shared_from_this<PcmPlayer> {
public:
    static constexpr int sampleRate = 16000;
    static constexpr std::size_t headerSize = 44;

    PcmPlayer() = default;
    static std::shared_ptr<PcmPlayer> initWithPcmFile(const std::string& path);

    // Loads a file of samples unless the player is playing (a missing file loads no samples).
    void setAudioData(const std::string& path);
    // Builds the WAV image of the samples and a prepared player for it.
    void writeWaveHead(std::string_view samples);
    void play();
    // Stops and rewinds; the same speech plays again from the start.
    void stop();
    // The platform player's end of playback.
    void audioPlayerDidFinishPlaying(qk::Successfully successfully);
    // Called when a play reaches the end of the speech (a stop calls nothing).
    void setPlayedToTheEnd(std::function<void()> played) { m_played = std::move(played); }

    const std::shared_ptr<qk::SoundPlayer>& player() const { return m_player; }
    const std::string& pcmData() const { return m_pcmData; }
    bool isPlaying() const { return m_isPlaying; }

    // The RIFF WAVE header of `sampleBytes` bytes of 16-bit mono samples at 16 kHz.
    static std::string waveHeader(std::uint32_t sampleBytes);

private:
    std::shared_ptr<qk::SoundPlayer> m_player;
    std::string m_pcmData;
    bool m_isPlaying { false };
    std::function<void()> m_played;
};
