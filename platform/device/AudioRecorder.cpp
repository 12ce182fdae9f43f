#include "platform/device/AudioRecorder.h"

#include "platform/device/DeviceLibraries.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Sandbox.h"

#include <cmath>
#include <sndfile.h>

namespace qk {

namespace {

std::optional<int> sndfileFormat(const RecordingSettings& s)
{
    int container = s.fileType == AudioFileType::CAF ? SF_FORMAT_CAF
        : s.fileType == AudioFileType::WAV           ? SF_FORMAT_WAV
                                                     : SF_FORMAT_AIFF;
    int encoding = 0;
    if (s.format == SampleFormat::Float) {
        encoding = s.bitDepth == 32 ? SF_FORMAT_FLOAT : s.bitDepth == 64 ? SF_FORMAT_DOUBLE : 0;
    } else {
        switch (s.bitDepth) {
        case 8:
            encoding = s.fileType == AudioFileType::WAV ? SF_FORMAT_PCM_U8 : SF_FORMAT_PCM_S8;
            break;
        case 16:
            encoding = SF_FORMAT_PCM_16;
            break;
        case 24:
            encoding = SF_FORMAT_PCM_24;
            break;
        case 32:
            encoding = SF_FORMAT_PCM_32;
            break;
        }
    }
    // libsndfile would write big-endian WAV as RIFX, which few readers take.
    if (!encoding || (s.fileType == AudioFileType::WAV && s.byteOrder == ByteOrder::Big))
        return std::nullopt;
    int endian = s.byteOrder == ByteOrder::Big ? SF_ENDIAN_BIG : SF_ENDIAN_LITTLE;
    SF_INFO info {};
    info.samplerate = s.sampleRate;
    info.channels = s.channels;
    info.format = container | encoding | endian;
    if (s.sampleRate <= 0 || s.channels <= 0 || s.channels > 32 || !sf_format_check(&info))
        return std::nullopt;
    return info.format;
}

} // namespace

Result<std::shared_ptr<AudioRecorder>> AudioRecorder::create(std::string path, RecordingSettings settings)
{
    auto format = sndfileFormat(settings);
    if (!format)
        return Error { "the file type cannot hold linear PCM of these settings" };
    return std::shared_ptr<AudioRecorder>(new AudioRecorder(std::move(path), settings, *format));
}

AudioRecorder::AudioRecorder(std::string path, RecordingSettings settings, int format)
    : m_path(std::move(path))
    , m_settings(settings)
    , m_format(format)
{
}

AudioRecorder::~AudioRecorder()
{
    if (m_timer)
        m_timer->invalidate();
    if (m_file)
        sf_close(m_file);
}

Status AudioRecorder::prepareToRecord()
{
    if (m_file)
        return Done {};
    SF_INFO info {};
    info.samplerate = m_settings.sampleRate;
    info.channels = m_settings.channels;
    info.format = m_format;
    m_file = sf_open(m_path.c_str(), SFM_WRITE, &info);
    if (!m_file)
        return Error { "cannot create " + m_path + ": " + sf_strerror(nullptr) };
    m_framesWritten = 0;
    m_secondsBefore = 0;
    return Done {};
}

Status AudioRecorder::record()
{
    if (m_recording)
        return Done {};
    if (!Microphone::isInputAvailable())
        return Error { "no microphone" };
    if (auto prepared = prepareToRecord(); !prepared)
        return prepared;
    if (!m_microphone)
        m_microphone.emplace(m_settings.sampleRate, m_settings.channels);
    m_recording = true;
    m_stretchStart = now();
    std::weak_ptr<AudioRecorder> weak = weak_from_this();
    m_timer = Timer::scheduledTimer(
        writeInterval, Owner(weak),
        [this](Timer&) {
            if (auto written = catchUp(); !written) {
                NSLog("recorder: " + written.error().message);
                if (m_encodeError) {
                    auto self = shared_from_this();
                    m_encodeError(*this, written.error().message);
                }
                finish(Successfully::No);
            }
        },
        Repeats::Yes);
    return Done {};
}

double AudioRecorder::currentTime() const
{
    return m_secondsBefore + (m_recording ? (now() - m_stretchStart).count() : 0.0);
}

Status AudioRecorder::catchUp()
{
    if (!m_file || !m_microphone)
        return Done {};
    auto target = std::llround(currentTime() * m_settings.sampleRate);
    std::int64_t count = target - m_framesWritten;
    if (count <= 0)
        return Done {};
    SoundBuffer heard = m_microphone->listen(count);
    if (sf_writef_float(m_file, heard.samples.data(), count) != count)
        return Error { "cannot write " + m_path + ": " + sf_strerror(m_file) };
    m_framesWritten = target;
    m_lastHeard = std::move(heard);
    return Done {};
}

void AudioRecorder::pause()
{
    if (!m_recording)
        return;
    if (auto written = catchUp(); !written) {
        NSLog("recorder: " + written.error().message);
        finish(Successfully::No);
        return;
    }
    m_secondsBefore = currentTime();
    m_recording = false;
    if (m_timer)
        m_timer->invalidate();
    m_timer.reset();
}

void AudioRecorder::stop()
{
    if (!m_file)
        return;
    Status written = m_recording ? catchUp() : Status(Done {});
    if (!written)
        NSLog("recorder: " + written.error().message);
    finish(written ? Successfully::Yes : Successfully::No);
}

void AudioRecorder::finish(Successfully successfully)
{
    if (m_recording)
        m_secondsBefore = currentTime();
    m_recording = false;
    if (m_timer)
        m_timer->invalidate();
    m_timer.reset();
    if (m_file && sf_close(m_file) != 0)
        successfully = Successfully::No;
    m_file = nullptr;
    m_microphone.reset();
    if (m_finished) {
        auto self = shared_from_this();
        m_finished(*this, successfully);
    }
}

bool AudioRecorder::deleteRecording()
{
    if (m_recording)
        return false;
    return files::remove(m_path);
}

void AudioRecorder::updateMeters()
{
    if (!m_metering)
        return;
    if (m_recording)
        (void)catchUp();
    m_meters = m_lastHeard.power(0, m_lastHeard.frames());
}

float AudioRecorder::averagePower(int channel) const
{
    return channel >= 0 && size_t(channel) < m_meters.size() ? m_meters[size_t(channel)].average : -160.0f;
}

float AudioRecorder::peakPower(int channel) const
{
    return channel >= 0 && size_t(channel) < m_meters.size() ? m_meters[size_t(channel)].peak : -160.0f;
}

} // namespace qk
