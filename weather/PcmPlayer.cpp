#include "weather/PcmPlayer.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Sandbox.h"

#include <cstdio>

namespace {

void appendLittleEndian(std::string& bytes, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

} // namespace

std::shared_ptr<PcmPlayer> PcmPlayer::initWithPcmFile(const std::string& path)
{
    auto player = std::make_shared<PcmPlayer>();
    auto samples = qk::files::read(path).value_or(std::string());
    qk::NSLog("audioData length=" + std::to_string(samples.size()));
    player->writeWaveHead(samples);
    return player;
}

void PcmPlayer::setAudioData(const std::string& path)
{
    if (m_isPlaying) {
        qk::NSLog("正在播放");
        return;
    }
    auto samples = qk::files::read(path).value_or(std::string());
    qk::NSLog("audioData length=" + std::to_string(samples.size()));
    writeWaveHead(samples);
    m_isPlaying = false;
}

std::string PcmPlayer::waveHeader(std::uint32_t sampleBytes)
{
    std::string header;
    header.reserve(headerSize);
    header += "RIFF";
    appendLittleEndian(header, sampleBytes + 36, 4);
    header += "WAVE";
    header += "fmt ";
    appendLittleEndian(header, 16, 4);
    appendLittleEndian(header, 1, 2); // linear PCM
    appendLittleEndian(header, 1, 2); // channels
    appendLittleEndian(header, sampleRate, 4);
    appendLittleEndian(header, sampleRate * 2, 4); // bytes a second
    appendLittleEndian(header, 2, 2); // block size
    appendLittleEndian(header, 16, 2); // bits a sample
    header += "data";
    appendLittleEndian(header, sampleBytes, 4);
    return header;
}

void PcmPlayer::writeWaveHead(std::string_view samples)
{
    m_pcmData = waveHeader(static_cast<std::uint32_t>(samples.size()));
    m_pcmData.append(samples);
    m_player.reset();
    auto player = qk::SoundPlayer::openData(m_pcmData);
    if (!player) {
        qk::NSLog("err=" + player.error().message);
        return;
    }
    m_player = *player;
    m_player->setFinished([weak = weak_from_this()](qk::SoundPlayer&, qk::Successfully successfully) {
        if (auto self = weak.lock())
            self->audioPlayerDidFinishPlaying(successfully);
    });
    m_player->prepareToPlay();
}

void PcmPlayer::play()
{
    if (m_isPlaying) {
        qk::NSLog("pcmPlayer isPlaying");
        return;
    }
    m_isPlaying = true;
    if (m_player)
        m_player->setVolume(1.0);
    if (m_pcmData.size() <= headerSize) {
        m_isPlaying = false;
        qk::NSLog("音频数据为空");
        return;
    }
    if (!m_player)
        return; // nothing could be made of the bytes; logged when they were loaded
    char duration[64];
    std::snprintf(duration, sizeof duration, "音频持续时间是%f", m_player->duration());
    qk::NSLog(duration);
    qk::NSLog("prepareToPlay ret=" + std::to_string(m_player->prepareToPlay() ? 1 : 0));
    qk::NSLog("play ret=" + std::to_string(m_player->play() ? 1 : 0));
}

void PcmPlayer::stop()
{
    if (!m_isPlaying)
        return;
    m_isPlaying = false;
    if (m_player) {
        m_player->stop();
        m_player->setCurrentTime(0);
    }
}

void PcmPlayer::audioPlayerDidFinishPlaying(qk::Successfully)
{
    qk::NSLog("in pcmPlayer audioPlayerDidFinishPlaying");
    m_isPlaying = false;
    if (m_played)
        m_played();
}
