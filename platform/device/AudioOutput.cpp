#include "platform/device/AudioOutput.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace qk {

std::int64_t NullAudioSink::Played::framesHeard(Time now) const
{
    if (!sound)
        return 0;
    double seconds = ((stopped ? *stopped : now) - started).count();
    auto frames = std::llround(std::max(0.0, seconds) * sound->sampleRate);
    return std::clamp<std::int64_t>(frames, 0, std::max<std::int64_t>(sound->frames() - from, 0));
}

void NullAudioSink::start(
    std::uint64_t voice, std::shared_ptr<const SoundBuffer> sound, std::int64_t from, double volume)
{
    std::lock_guard lock(m_mutex);
    m_played.push_back({ voice, std::move(sound), from, volume, qk::now(), std::nullopt });
}

void NullAudioSink::setVolume(std::uint64_t voice, double volume)
{
    std::lock_guard lock(m_mutex);
    for (auto& p : m_played)
        if (p.voice == voice && !p.stopped)
            p.volume = volume;
}

void NullAudioSink::stop(std::uint64_t voice)
{
    std::lock_guard lock(m_mutex);
    for (auto& p : m_played)
        if (p.voice == voice && !p.stopped)
            p.stopped = qk::now();
}

std::vector<NullAudioSink::Played> NullAudioSink::played() const
{
    std::lock_guard lock(m_mutex);
    return m_played;
}

void NullAudioSink::clear()
{
    std::lock_guard lock(m_mutex);
    m_played.clear();
}

namespace AudioOutput {

namespace {

// Both outlive every static: a player held by a static object may stop its voice at exit.
std::mutex& sinkMutex()
{
    static auto* mutex = new std::mutex;
    return *mutex;
}

std::shared_ptr<AudioSink>& installed()
{
    static auto* sink = new std::shared_ptr<AudioSink>(std::make_shared<NullAudioSink>());
    return *sink;
}

} // namespace

std::shared_ptr<AudioSink> sink()
{
    std::lock_guard lock(sinkMutex());
    return installed();
}

std::shared_ptr<AudioSink> install(std::shared_ptr<AudioSink> sink)
{
    if (!sink)
        sink = std::make_shared<NullAudioSink>();
    std::lock_guard lock(sinkMutex());
    std::swap(sink, installed());
    return sink;
}

std::shared_ptr<NullAudioSink> nullSink()
{
    return std::dynamic_pointer_cast<NullAudioSink>(sink());
}

std::uint64_t newVoice()
{
    static std::atomic<std::uint64_t> next { 1 };
    return next++;
}

} // namespace AudioOutput

} // namespace qk
