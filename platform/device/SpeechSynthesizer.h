#pragma once

#include "platform/device/SoundBuffer.h"
#include "platform/device/SoundPlayer.h"
#include "platform/foundation/Result.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qk {

// What to say and how.
struct SpeechUtterance {
    std::string text;
    // A language ("zh", "cmn", "en-us") or a voice's name, optionally followed by "+" and one of
    // espeak-ng's variants ("cmn+f3"); empty: the synthesizer's default.
    std::string voice;
    int rate { 175 }; // words a minute, 80…450
    int pitch { 50 }; // 0…100
    double volume { 1 }; // 0…1
};

// A voice the synthesizer knows.
struct SpeechVoice {
    std::string name;
    std::string language;
    std::string identifier;
};

// Speaks through espeak-ng and the sound-out path (SoundPlayer), so it keeps the installed
// clock's time and is heard on the installed audio sink. Utterances queue; each gets began,
// then finished or cancelled.
class SpeechSynthesizer : public std::enable_shared_from_this<SpeechSynthesizer> {
public:
    // Why an utterance finished: spoken to the end, or not spoken at all.
    enum class FinishCode { Spoken = 0, SynthesisFailed = 1 };

    struct Callbacks {
        std::function<void(const SpeechUtterance&)> began;
        std::function<void(const SpeechUtterance&)> paused;
        std::function<void(const SpeechUtterance&)> resumed;
        std::function<void(const SpeechUtterance&, FinishCode)> finished;
        std::function<void(const SpeechUtterance&)> cancelled;
    };

    static std::shared_ptr<SpeechSynthesizer> create();
    SpeechSynthesizer(const SpeechSynthesizer&) = delete;
    SpeechSynthesizer& operator=(const SpeechSynthesizer&) = delete;

    void setCallbacks(Callbacks callbacks) { m_callbacks = std::move(callbacks); }

    // Speaks now, or after the utterances before it.
    void speak(SpeechUtterance utterance);
    void pause();
    void resume();
    // Writes the utterance to `path` as raw 16-bit little-endian samples of one channel at
    // `sampleRate` (resampled from espeak-ng's own rate), scaled by its volume, without playing
    // it. Began comes at once; the work runs on the worker pool, and finished (Spoken, or
    // SynthesisFailed when nothing could be written) or, after stop(), cancelled comes on the main
    // loop. While it runs the synthesizer counts as speaking.
    void synthesizeToFile(SpeechUtterance utterance, std::string path, int sampleRate);

    // Cancels what is being said or written and everything queued.
    void stop();
    bool isSpeaking() const { return m_player != nullptr || m_synthesis != 0; }
    bool isPaused() const { return m_paused; }

    // The sound of an utterance, as espeak-ng makes it.
    static Result<SoundBuffer> render(const SpeechUtterance& utterance);
    // Writes the utterance as a WAV file.
    static Status speakToFile(const SpeechUtterance& utterance, const std::string& path);
    // Writes the utterance as raw 16-bit little-endian mono samples at `sampleRate`.
    static Status speakToPcmFile(const SpeechUtterance& utterance, const std::string& path, int sampleRate);
    static std::vector<SpeechVoice> voices();

private:
    SpeechSynthesizer() = default;
    void startNext();
    void spoken();

    Callbacks m_callbacks;
    std::deque<SpeechUtterance> m_queue;
    SpeechUtterance m_current;
    std::shared_ptr<SoundPlayer> m_player;
    bool m_paused { false };
    // The synthesis to a file under way (0: none); a result of another one is stale.
    std::uint64_t m_synthesis { 0 };
    std::uint64_t m_lastSynthesis { 0 };
};

} // namespace qk
