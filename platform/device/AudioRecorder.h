#pragma once

#include "platform/device/Microphone.h"
#include "platform/device/SoundBuffer.h"
#include "platform/device/SoundPlayer.h"
#include "platform/foundation/Result.h"
#include "platform/foundation/Timer.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

typedef struct sf_private_tag SNDFILE;

namespace qk {

enum class AudioFileType { CAF, WAV, AIFF };
enum class SampleFormat { Integer, Float };
enum class ByteOrder { Little, Big };

// Linear PCM as the recording is to be stored.
struct RecordingSettings {
    AudioFileType fileType { AudioFileType::CAF };
    int sampleRate { 44100 };
    int channels { 1 };
    int bitDepth { 16 }; // 8, 16, 24 or 32; 32 (or 64) for float
    SampleFormat format { SampleFormat::Integer };
    ByteOrder byteOrder { ByteOrder::Little };
};

// Records what the microphone hears into a sound file, as the installed clock runs: a test's
// three virtual seconds make three seconds of sound. The file is written as time passes and
// closed by stop(), which calls the finished callback.
class AudioRecorder : public std::enable_shared_from_this<AudioRecorder> {
public:
    using Finished = std::function<void(AudioRecorder&, Successfully)>;
    using EncodeError = std::function<void(AudioRecorder&, const std::string& error)>;

    // Fails when the file type cannot hold the settings (big-endian WAV, 12-bit samples…).
    static Result<std::shared_ptr<AudioRecorder>> create(std::string path, RecordingSettings settings);
    ~AudioRecorder();
    AudioRecorder(const AudioRecorder&) = delete;
    AudioRecorder& operator=(const AudioRecorder&) = delete;

    // Makes the file; record() does it when not done before.
    Status prepareToRecord();
    // Starts or continues recording; fails without a microphone or a file.
    Status record();
    void pause();
    // Ends the recording and closes the file; calls the finished callback.
    void stop();
    bool isRecording() const { return m_recording; }
    // Seconds recorded so far.
    double currentTime() const;
    // Removes the file of a stopped recording.
    bool deleteRecording();

    const std::string& path() const { return m_path; }
    const RecordingSettings& settings() const { return m_settings; }
    void setFinished(Finished finished) { m_finished = std::move(finished); }
    // A write that failed while recording: reported here first, then the recording ends
    // unsuccessfully.
    void setEncodeError(EncodeError encodeError) { m_encodeError = std::move(encodeError); }

    bool isMeteringEnabled() const { return m_metering; }
    void setMeteringEnabled(bool enabled) { m_metering = enabled; }
    // Measures the sound of the last metering interval; the powers read it until the next update.
    void updateMeters();
    float averagePower(int channel) const;
    float peakPower(int channel) const;

    // How often the file catches up with the clock while recording.
    static constexpr Seconds writeInterval { 0.1 };

private:
    AudioRecorder(std::string path, RecordingSettings settings, int format);
    // Writes what the microphone heard up to now.
    Status catchUp();
    void finish(Successfully successfully);

    std::string m_path;
    RecordingSettings m_settings;
    int m_format;
    SNDFILE* m_file { nullptr };
    std::optional<Microphone> m_microphone;
    bool m_recording { false };
    double m_secondsBefore { 0 }; // recorded before the running stretch
    Time m_stretchStart {};
    std::int64_t m_framesWritten { 0 };
    std::shared_ptr<Timer> m_timer;
    Finished m_finished;
    EncodeError m_encodeError;
    bool m_metering { false };
    SoundBuffer m_lastHeard;
    std::vector<SoundBuffer::Power> m_meters;
};

} // namespace qk
