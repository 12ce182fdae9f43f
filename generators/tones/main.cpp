// Writes the reminder tones: `tones <folder>` makes "0.aiff" … "6.aiff" and "Ascending.acf".
// Each tone is a short run of sine notes with soft edges; the notes differ per tone so that the
// user can tell the choices apart. "Ascending.acf" holds a CAF stream (the extension is only a
// name; readers go by the header).
#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

struct Tone {
    const char* name;
    int format;
    std::vector<double> notes; // Hz, 0 is a rest
    double noteSeconds;
};

std::vector<float> render(const Tone& tone)
{
    std::vector<float> samples;
    const int noteFrames = int(tone.noteSeconds * kRate);
    const int edge = kRate / 200; // 5 ms fade, no clicks
    for (double frequency : tone.notes) {
        for (int i = 0; i < noteFrames; ++i) {
            double gain = 0.5;
            if (i < edge)
                gain *= double(i) / edge;
            else if (i > noteFrames - edge)
                gain *= double(noteFrames - i) / edge;
            double value = frequency > 0 ? std::sin(2 * kPi * frequency * i / kRate) * gain : 0;
            samples.push_back(float(value));
        }
    }
    return samples;
}

bool write(const std::string& path, const Tone& tone)
{
    SF_INFO info {};
    info.samplerate = kRate;
    info.channels = 1;
    info.format = tone.format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) {
        std::fprintf(stderr, "tones: %s: %s\n", path.c_str(), sf_strerror(nullptr));
        return false;
    }
    std::vector<float> samples = render(tone);
    bool ok = sf_writef_float(file, samples.data(), sf_count_t(samples.size())) == sf_count_t(samples.size());
    sf_close(file);
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: tones <folder>\n");
        return 2;
    }
    const int aiff = SF_FORMAT_AIFF | SF_FORMAT_PCM_16;
    const int caf = SF_FORMAT_CAF | SF_FORMAT_PCM_16;
    const Tone tones[] = {
        { "0.aiff", aiff, { 880, 0, 880 }, 0.15 },
        { "1.aiff", aiff, { 660, 880 }, 0.2 },
        { "2.aiff", aiff, { 988, 784, 988 }, 0.12 },
        { "3.aiff", aiff, { 523, 0, 523, 0, 523 }, 0.1 },
        { "4.aiff", aiff, { 1047 }, 0.4 },
        { "5.aiff", aiff, { 440, 554, 659 }, 0.15 },
        { "6.aiff", aiff, { 784, 659, 523 }, 0.15 },
        { "Ascending.acf", caf, { 523, 587, 659, 698, 784, 880, 988, 1047 }, 0.12 },
    };
    std::string folder = argv[1];
    for (const Tone& tone : tones) {
        if (!write(folder + "/" + tone.name, tone))
            return 1;
    }
    return 0;
}
