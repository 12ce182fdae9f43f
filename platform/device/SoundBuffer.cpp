#include "platform/device/SoundBuffer.h"

#include "platform/device/DeviceLibraries.h"
#include "platform/foundation/Sandbox.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <samplerate.h>
#include <sndfile.h>

namespace qk {

namespace {

// libsndfile reads from memory through these.
struct MemoryFile {
    std::string_view bytes;
    sf_count_t position { 0 };
};

sf_count_t memoryLength(void* data)
{
    return sf_count_t(static_cast<MemoryFile*>(data)->bytes.size());
}

sf_count_t memorySeek(sf_count_t offset, int whence, void* data)
{
    auto* file = static_cast<MemoryFile*>(data);
    sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? file->position : sf_count_t(file->bytes.size());
    file->position = std::clamp<sf_count_t>(base + offset, 0, sf_count_t(file->bytes.size()));
    return file->position;
}

sf_count_t memoryRead(void* out, sf_count_t count, void* data)
{
    auto* file = static_cast<MemoryFile*>(data);
    sf_count_t available = sf_count_t(file->bytes.size()) - file->position;
    count = std::clamp<sf_count_t>(count, 0, available);
    std::memcpy(out, file->bytes.data() + file->position, size_t(count));
    file->position += count;
    return count;
}

sf_count_t memoryWrite(const void*, sf_count_t, void*)
{
    return 0;
}

sf_count_t memoryTell(void* data)
{
    return static_cast<MemoryFile*>(data)->position;
}

Result<SoundBuffer> readAll(SNDFILE* file, const SF_INFO& info)
{
    if (!file)
        return Error { std::string("not a sound file: ") + sf_strerror(nullptr) };
    SoundBuffer sound;
    sound.sampleRate = info.samplerate;
    sound.channels = info.channels;
    if (info.channels <= 0 || info.samplerate <= 0 || info.frames < 0) {
        sf_close(file);
        return Error { "sound file without rate or channels" };
    }
    // Frame counts of a damaged header can be anything; the bytes bound what there can be.
    constexpr sf_count_t chunk = 4096;
    std::vector<float> block(size_t(chunk * info.channels));
    for (;;) {
        sf_count_t got = sf_readf_float(file, block.data(), chunk);
        if (got <= 0)
            break;
        sound.samples.insert(sound.samples.end(), block.begin(), block.begin() + got * info.channels);
        if (sound.samples.size() * sizeof(float) > SoundBuffer::maximumBytes * 8) {
            sf_close(file);
            return Error { "sound too long" };
        }
    }
    sf_close(file);
    return sound;
}

} // namespace

Result<SoundBuffer> SoundBuffer::decodeFile(const std::string& path)
{
    auto size = files::size(path);
    if (!size)
        return Error { "no sound file " + path };
    if (*size > maximumBytes)
        return Error { "sound file too large: " + path };
    SF_INFO info {};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    auto sound = readAll(file, info);
    if (!sound)
        return Error { sound.error().message + " (" + path + ")" };
    return sound;
}

Result<SoundBuffer> SoundBuffer::decodeBytes(std::string_view bytes)
{
    if (bytes.size() > maximumBytes)
        return Error { "sound too large" };
    MemoryFile memory { bytes };
    SF_VIRTUAL_IO io { memoryLength, memorySeek, memoryRead, memoryWrite, memoryTell };
    SF_INFO info {};
    SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, &memory);
    return readAll(file, info);
}

SoundBuffer SoundBuffer::silence(int sampleRate, int channels, std::int64_t frames)
{
    SoundBuffer sound;
    sound.sampleRate = sampleRate;
    sound.channels = channels;
    sound.samples.assign(size_t(std::max<std::int64_t>(frames, 0) * channels), 0.0f);
    return sound;
}

Result<SoundBuffer> SoundBuffer::converted(int toRate, int toChannels) const
{
    if (toRate <= 0 || toChannels <= 0 || sampleRate <= 0 || channels <= 0)
        return Error { "no such rate or channel count" };
    SoundBuffer mixed;
    mixed.sampleRate = sampleRate;
    mixed.channels = toChannels;
    if (toChannels == channels) {
        mixed.samples = samples;
    } else {
        std::int64_t count = frames();
        mixed.samples.resize(size_t(count * toChannels));
        for (std::int64_t f = 0; f < count; ++f) {
            const float* in = &samples[size_t(f * channels)];
            float* out = &mixed.samples[size_t(f * toChannels)];
            if (channels == 1) {
                std::fill(out, out + toChannels, in[0]);
            } else if (toChannels == 1) {
                float sum = 0;
                for (int c = 0; c < channels; ++c)
                    sum += in[c];
                out[0] = sum / float(channels);
            } else {
                for (int c = 0; c < toChannels; ++c)
                    out[c] = in[std::min(c, channels - 1)];
            }
        }
    }
    if (toRate == sampleRate || mixed.samples.empty()) {
        mixed.sampleRate = toRate;
        return mixed;
    }
    double ratio = double(toRate) / sampleRate;
    SoundBuffer out;
    out.sampleRate = toRate;
    out.channels = toChannels;
    out.samples.resize(size_t(std::ceil(double(mixed.frames()) * ratio + 1) * toChannels));
    SRC_DATA data {};
    data.data_in = mixed.samples.data();
    data.input_frames = long(mixed.frames());
    data.data_out = out.samples.data();
    data.output_frames = long(out.samples.size() / size_t(toChannels));
    data.src_ratio = ratio;
    if (int error = src_simple(&data, SRC_SINC_FASTEST, toChannels))
        return Error { std::string("cannot resample: ") + src_strerror(error) };
    out.samples.resize(size_t(data.output_frames_gen * toChannels));
    return out;
}

std::vector<SoundBuffer::Power> SoundBuffer::power(std::int64_t firstFrame, std::int64_t frameCount) const
{
    std::vector<Power> result(size_t(std::max(channels, 0)));
    firstFrame = std::clamp<std::int64_t>(firstFrame, 0, frames());
    frameCount = std::clamp<std::int64_t>(frameCount, 0, frames() - firstFrame);
    if (frameCount == 0)
        return result;
    auto decibels = [](double amplitude) { return amplitude > 1e-8 ? float(20 * std::log10(amplitude)) : -160.0f; };
    for (int c = 0; c < channels; ++c) {
        double squares = 0, peak = 0;
        for (std::int64_t f = firstFrame; f < firstFrame + frameCount; ++f) {
            double v = std::fabs(samples[size_t(f * channels + c)]);
            squares += v * v;
            peak = std::max(peak, v);
        }
        result[size_t(c)].average = std::max(decibels(std::sqrt(squares / double(frameCount))), -160.0f);
        result[size_t(c)].peak = std::max(decibels(peak), -160.0f);
    }
    return result;
}

} // namespace qk
