#include "platform/device/SpeechSynthesizer.h"

#include "platform/device/DeviceLibraries.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Sandbox.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>
#include <mutex>
#include <sndfile.h>

namespace qk {

namespace {

// espeak-ng keeps one synthesizer per process, with global state: every use holds this.
std::mutex& engineMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::vector<short>* g_collecting = nullptr;

int collect(short* samples, int count, espeak_EVENT*)
{
    if (samples && count > 0 && g_collecting)
        g_collecting->insert(g_collecting->end(), samples, samples + count);
    return 0;
}

// Starts the engine once; its sample rate, or an error.
Result<int> engine()
{
    static Result<int> started = []() -> Result<int> {
        if (!espeakLibrary.load())
            return Error { "espeak-ng: " + espeakLibrary.error() };
        espeak_ng_InitializePath(nullptr);
        espeak_ng_ERROR_CONTEXT context = nullptr;
        espeak_ng_STATUS status = espeak_ng_Initialize(&context);
        if (status != ENS_OK) {
            char message[512] {};
            espeak_ng_GetStatusCodeMessage(status, message, sizeof message);
            espeak_ng_ClearErrorContext(&context);
            return Error { std::string("espeak-ng: ") + message };
        }
        status = espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, 0, nullptr);
        if (status != ENS_OK)
            return Error { "espeak-ng: no output" };
        espeak_SetSynthCallback(collect);
        return espeak_ng_GetSampleRate();
    }();
    return started;
}

// The languages of a voice: each a priority byte, then the name and a zero byte.
std::vector<std::string> languagesOf(const espeak_VOICE& voice)
{
    std::vector<std::string> languages;
    for (const char* p = voice.languages; p && *p; p += std::strlen(p + 1) + 2)
        languages.emplace_back(p + 1);
    return languages;
}

// espeak-ng falls back to some voice for any language; only a voice it really has will do.
bool knowsVoice(const std::string& voice)
{
    for (const espeak_VOICE** v = espeak_ListVoices(nullptr); v && *v; ++v) {
        if (((*v)->name && voice == (*v)->name) || ((*v)->identifier && voice == (*v)->identifier))
            return true;
        for (const auto& language : languagesOf(**v))
            if (language == voice || language.starts_with(voice + "-"))
                return true;
    }
    return false;
}

bool selectVoice(const std::string& voice)
{
    if (voice.empty())
        return espeak_SetVoiceByName("en") == EE_OK;
    if (auto plus = voice.find('+'); plus != std::string::npos) {
        // A variant rides on a voice named as espeak-ng names it.
        if (!knowsVoice(voice.substr(0, plus)))
            return false;
        return espeak_SetVoiceByName(voice.c_str()) == EE_OK;
    }
    if (!knowsVoice(voice))
        return false;
    espeak_VOICE wanted {};
    wanted.languages = voice.c_str();
    if (espeak_SetVoiceByProperties(&wanted) == EE_OK)
        return true;
    return espeak_SetVoiceByName(voice.c_str()) == EE_OK;
}

} // namespace

std::shared_ptr<SpeechSynthesizer> SpeechSynthesizer::create()
{
    return std::shared_ptr<SpeechSynthesizer>(new SpeechSynthesizer());
}

Result<SoundBuffer> SpeechSynthesizer::render(const SpeechUtterance& utterance)
{
    std::lock_guard lock(engineMutex());
    auto rate = engine();
    if (!rate)
        return rate.error();
    if (!selectVoice(utterance.voice))
        return Error { "espeak-ng has no voice " + utterance.voice };
    espeak_SetParameter(espeakRATE, std::clamp(utterance.rate, 80, 450), 0);
    espeak_SetParameter(espeakPITCH, std::clamp(utterance.pitch, 0, 100), 0);
    std::vector<short> samples;
    g_collecting = &samples;
    espeak_ERROR error = espeak_Synth(
        utterance.text.c_str(), utterance.text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr);
    espeak_Synchronize();
    g_collecting = nullptr;
    if (error != EE_OK)
        return Error { "espeak-ng cannot say this" };
    SoundBuffer sound;
    sound.sampleRate = *rate;
    sound.channels = 1;
    sound.samples.reserve(samples.size());
    for (short s : samples)
        sound.samples.push_back(float(s) / 32768.0f);
    return sound;
}

Status SpeechSynthesizer::speakToFile(const SpeechUtterance& utterance, const std::string& path)
{
    auto sound = render(utterance);
    if (!sound)
        return sound.error();
    SF_INFO info {};
    info.samplerate = sound->sampleRate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file)
        return Error { "cannot create " + path };
    bool written = sf_writef_float(file, sound->samples.data(), sound->frames()) == sound->frames();
    if (sf_close(file) != 0 || !written)
        return Error { "cannot write " + path };
    return Done {};
}

Status SpeechSynthesizer::speakToPcmFile(const SpeechUtterance& utterance, const std::string& path, int sampleRate)
{
    auto sound = render(utterance);
    if (!sound)
        return sound.error();
    auto resampled = sound->converted(sampleRate, 1);
    if (!resampled)
        return resampled.error();
    std::string bytes;
    bytes.reserve(resampled->samples.size() * 2);
    const double gain = std::clamp(utterance.volume, 0.0, 1.0);
    for (float sample : resampled->samples) {
        auto value = static_cast<std::int16_t>(std::lround(std::clamp(sample * gain, -1.0, 1.0) * 32767.0));
        bytes.push_back(static_cast<char>(value & 0xff));
        bytes.push_back(static_cast<char>((value >> 8) & 0xff));
    }
    if (!files::writeAtomically(path, bytes))
        return Error { "cannot write " + path };
    return Done {};
}

std::vector<SpeechVoice> SpeechSynthesizer::voices()
{
    std::lock_guard lock(engineMutex());
    std::vector<SpeechVoice> found;
    if (!engine())
        return found;
    for (const espeak_VOICE** v = espeak_ListVoices(nullptr); v && *v; ++v) {
        auto languages = languagesOf(**v);
        found.push_back({ (*v)->name ? (*v)->name : "", languages.empty() ? std::string() : languages.front(),
            (*v)->identifier ? (*v)->identifier : "" });
    }
    return found;
}

void SpeechSynthesizer::speak(SpeechUtterance utterance)
{
    m_queue.push_back(std::move(utterance));
    if (!isSpeaking())
        startNext();
}

void SpeechSynthesizer::startNext()
{
    auto self = shared_from_this(); // callbacks may drop the last other reference
    while (!m_queue.empty() && !m_player) {
        m_current = std::move(m_queue.front());
        m_queue.pop_front();
        auto sound = render(m_current);
        if (!sound) {
            NSLog("speech: " + sound.error().message);
            if (m_callbacks.finished)
                m_callbacks.finished(m_current, FinishCode::SynthesisFailed);
            continue;
        }
        m_player = SoundPlayer::withSound(std::move(*sound));
        m_player->setVolume(m_current.volume);
        m_player->setFinished([this](SoundPlayer&, Successfully) { spoken(); });
        m_paused = false;
        if (m_callbacks.began)
            m_callbacks.began(m_current);
        // A began callback may have stopped it already.
        if (m_player && !m_player->play())
            spoken();
    }
}

void SpeechSynthesizer::spoken()
{
    auto self = shared_from_this();
    m_player.reset();
    m_paused = false;
    if (m_callbacks.finished)
        m_callbacks.finished(m_current, FinishCode::Spoken);
    startNext();
}

void SpeechSynthesizer::pause()
{
    if (!m_player || m_paused)
        return;
    m_player->pause();
    m_paused = true;
    if (m_callbacks.paused)
        m_callbacks.paused(m_current);
}

void SpeechSynthesizer::resume()
{
    if (!m_player || !m_paused)
        return;
    m_paused = false;
    m_player->play();
    if (m_callbacks.resumed)
        m_callbacks.resumed(m_current);
}

void SpeechSynthesizer::synthesizeToFile(SpeechUtterance utterance, std::string path, int sampleRate)
{
    auto self = shared_from_this();
    m_current = utterance;
    const std::uint64_t synthesis = ++m_lastSynthesis;
    m_synthesis = synthesis;
    if (m_callbacks.began)
        m_callbacks.began(m_current);
    dispatchGlobal(
        Owner(weak_from_this()),
        [utterance = std::move(utterance), path = std::move(path), sampleRate] {
            return speakToPcmFile(utterance, path, sampleRate);
        },
        [this, synthesis](Status written) {
            if (m_synthesis != synthesis)
                return; // stopped meanwhile
            auto keep = shared_from_this(); // the finished callback may let go of this object
            m_synthesis = 0;
            if (!written)
                NSLog("speech: " + written.error().message);
            if (m_callbacks.finished)
                m_callbacks.finished(m_current, written ? FinishCode::Spoken : FinishCode::SynthesisFailed);
        });
}

void SpeechSynthesizer::stop()
{
    auto self = shared_from_this();
    m_queue.clear();
    if (m_synthesis != 0) {
        m_synthesis = 0;
        if (m_callbacks.cancelled)
            m_callbacks.cancelled(m_current);
    }
    if (!m_player)
        return;
    m_player.reset();
    m_paused = false;
    if (m_callbacks.cancelled)
        m_callbacks.cancelled(m_current);
}

} // namespace qk
