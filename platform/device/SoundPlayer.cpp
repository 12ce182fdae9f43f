#include "platform/device/SoundPlayer.h"

#include "platform/device/AudioOutput.h"

#include <algorithm>
#include <cmath>

namespace qk {

SoundPlayer::SoundPlayer(SoundBuffer sound)
    : m_sound(std::make_shared<const SoundBuffer>(std::move(sound)))
{
}

SoundPlayer::~SoundPlayer()
{
    silenceVoice();
}

Result<std::shared_ptr<SoundPlayer>> SoundPlayer::openFile(const std::string& path)
{
    auto sound = SoundBuffer::decodeFile(path);
    if (!sound)
        return sound.error();
    return withSound(std::move(*sound));
}

Result<std::shared_ptr<SoundPlayer>> SoundPlayer::openData(std::string_view bytes)
{
    auto sound = SoundBuffer::decodeBytes(bytes);
    if (!sound)
        return sound.error();
    return withSound(std::move(*sound));
}

std::shared_ptr<SoundPlayer> SoundPlayer::withSound(SoundBuffer sound)
{
    return std::shared_ptr<SoundPlayer>(new SoundPlayer(std::move(sound)));
}

std::int64_t SoundPlayer::positionFrame() const
{
    if (!m_playing)
        return m_pausedFrame;
    auto elapsed = std::llround((now() - m_startTime).count() * m_sound->sampleRate);
    return std::min<std::int64_t>(m_startFrame + std::max<std::int64_t>(elapsed, 0), m_sound->frames());
}

double SoundPlayer::currentTime() const
{
    return m_sound->sampleRate > 0 ? double(positionFrame()) / m_sound->sampleRate : 0;
}

bool SoundPlayer::play()
{
    if (!prepareToPlay())
        return false;
    if (m_playing)
        return true;
    if (m_pausedFrame >= m_sound->frames())
        m_pausedFrame = 0; // played to the end before: from the top again
    m_loopsLeft = m_loops;
    m_startFrame = m_pausedFrame;
    m_playing = true;
    startVoice();
    return true;
}

void SoundPlayer::startVoice()
{
    m_startTime = now();
    m_voice = AudioOutput::newVoice();
    AudioOutput::sink()->start(m_voice, m_sound, m_startFrame, m_volume);
    Seconds left { double(m_sound->frames() - m_startFrame) / m_sound->sampleRate };
    std::weak_ptr<SoundPlayer> weak = weak_from_this();
    m_endTimer = Timer::scheduledTimer(
        left, Owner(weak), [this](Timer&) { reachedEnd(); }, Repeats::No);
}

void SoundPlayer::silenceVoice()
{
    if (m_endTimer)
        m_endTimer->invalidate();
    m_endTimer.reset();
    if (m_voice)
        AudioOutput::sink()->stop(m_voice);
    m_voice = 0;
}

void SoundPlayer::reachedEnd()
{
    if (!m_playing)
        return;
    silenceVoice();
    if (m_loopsLeft != 0) {
        if (m_loopsLeft > 0)
            --m_loopsLeft;
        m_startFrame = 0;
        startVoice();
        return;
    }
    m_playing = false;
    m_pausedFrame = m_sound->frames();
    if (m_finished) {
        auto self = shared_from_this(); // the callback may drop the last other reference
        m_finished(*this, Successfully::Yes);
    }
}

void SoundPlayer::pause()
{
    if (!m_playing)
        return;
    m_pausedFrame = positionFrame();
    m_playing = false;
    silenceVoice();
}

void SoundPlayer::stop()
{
    pause();
}

void SoundPlayer::setCurrentTime(double seconds)
{
    auto frame
        = std::clamp<std::int64_t>(std::llround(std::max(0.0, seconds) * m_sound->sampleRate), 0, m_sound->frames());
    if (!m_playing) {
        m_pausedFrame = frame;
        return;
    }
    silenceVoice();
    m_startFrame = frame;
    startVoice();
}

void SoundPlayer::setVolume(double volume)
{
    m_volume = std::clamp(volume, 0.0, 1.0);
    if (m_voice)
        AudioOutput::sink()->setVolume(m_voice, m_volume);
}

} // namespace qk
