#include "platform/host/SdlAudioSink.h"

#include "platform/foundation/Log.h"

#include "platform/host/SdlLibrary.h"

#include <SDL.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

namespace qk {

namespace {

// Sound back ends (alsa-lib above all) write their complaints straight to stderr. While one is
// held, stderr goes to a scratch file; on release what was written there goes to the log.
class StderrToLog {
public:
    StderrToLog()
    {
        std::fflush(stderr);
        m_file = std::tmpfile();
        m_saved = m_file ? dup(STDERR_FILENO) : -1;
        if (m_saved >= 0)
            dup2(fileno(m_file), STDERR_FILENO);
    }
    ~StderrToLog()
    {
        if (m_saved >= 0) {
            std::fflush(stderr);
            dup2(m_saved, STDERR_FILENO);
            close(m_saved);
        }
        if (!m_file)
            return;
        std::rewind(m_file);
        char line[512];
        while (std::fgets(line, sizeof line, m_file)) {
            std::string text(line);
            while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
                text.pop_back();
            if (!text.empty())
                NSLog("audio: " + text);
        }
        std::fclose(m_file);
    }
    StderrToLog(const StderrToLog&) = delete;
    StderrToLog& operator=(const StderrToLog&) = delete;

private:
    std::FILE* m_file = nullptr;
    int m_saved = -1;
};

} // namespace

std::shared_ptr<SdlAudioSink> SdlAudioSink::create()
{
    return std::shared_ptr<SdlAudioSink>(new SdlAudioSink());
}

bool SdlAudioSink::open()
{
    if (m_tried)
        return m_device != 0;
    m_tried = true;
    std::string failure;
    {
        StderrToLog quiet;
        if (!sdlLibrary.load()) {
            failure = "no sound: " + sdlLibrary.error();
        } else if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            failure = std::string("no sound: ") + SDL_GetError();
        } else {
            SDL_AudioSpec wanted {};
            wanted.freq = 44100;
            wanted.format = AUDIO_F32SYS;
            wanted.channels = 2;
            wanted.samples = 1024;
            wanted.callback = &SdlAudioSink::fill;
            wanted.userdata = this;
            SDL_AudioSpec got {};
            m_device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
            if (m_device == 0) {
                failure = std::string("cannot open the sound device: ") + SDL_GetError();
                SDL_QuitSubSystem(SDL_INIT_AUDIO);
            } else {
                m_rate = got.freq;
                m_channels = got.channels;
                SDL_PauseAudioDevice(m_device, 0);
            }
        }
    }
    if (m_device == 0) {
        NSLog("audio: " + failure + "; sounds are not played");
        return false;
    }
    NSLog("audio: SDL plays at " + std::to_string(m_rate) + " Hz through " + SDL_GetCurrentAudioDriver());
    return true;
}

SdlAudioSink::~SdlAudioSink()
{
    if (m_device) {
        SDL_CloseAudioDevice(m_device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlAudioSink::start(
    std::uint64_t voice, std::shared_ptr<const SoundBuffer> sound, std::int64_t from, double volume)
{
    if (!sound || !open())
        return;
    // Convert outside the audio thread's lock: it is the slow part.
    SoundBuffer rest;
    rest.sampleRate = sound->sampleRate;
    rest.channels = sound->channels;
    from = std::clamp<std::int64_t>(from, 0, sound->frames());
    rest.samples.assign(sound->samples.begin() + from * sound->channels, sound->samples.end());
    auto converted = rest.converted(m_rate, m_channels);
    if (!converted) {
        NSLog("audio: " + converted.error().message);
        return;
    }
    SDL_LockAudioDevice(m_device);
    {
        std::lock_guard lock(m_mutex);
        m_voices[voice] = Voice { std::move(*converted), 0, float(volume) };
    }
    SDL_UnlockAudioDevice(m_device);
}

void SdlAudioSink::setVolume(std::uint64_t voice, double volume)
{
    std::lock_guard lock(m_mutex);
    if (auto found = m_voices.find(voice); found != m_voices.end())
        found->second.volume = float(volume);
}

void SdlAudioSink::stop(std::uint64_t voice)
{
    std::lock_guard lock(m_mutex);
    m_voices.erase(voice);
}

std::uint64_t SdlAudioSink::framesMixed() const
{
    std::lock_guard lock(m_mutex);
    return m_framesMixed;
}

void SdlAudioSink::fill(void* sink, std::uint8_t* stream, int length)
{
    auto* self = static_cast<SdlAudioSink*>(sink);
    std::memset(stream, 0, size_t(length));
    self->mix(reinterpret_cast<float*>(stream), length / std::int64_t(sizeof(float) * self->m_channels));
}

void SdlAudioSink::mix(float* out, std::int64_t frames)
{
    std::lock_guard lock(m_mutex);
    for (auto it = m_voices.begin(); it != m_voices.end();) {
        Voice& v = it->second;
        std::int64_t run = std::min(frames, v.sound.frames() - v.position);
        const float* in = v.sound.samples.data() + v.position * m_channels;
        for (std::int64_t i = 0; i < run * m_channels; ++i)
            out[i] = std::clamp(out[i] + in[i] * v.volume, -1.0f, 1.0f);
        v.position += run;
        // The player keeps time by the clock and stops the voice itself; a voice that ran dry
        // before that only leaves the mix.
        it = v.position >= v.sound.frames() ? m_voices.erase(it) : std::next(it);
    }
    m_framesMixed += std::uint64_t(frames);
}

} // namespace qk
