#include "testing/device/DeviceFixtures.h"

#include "platform/foundation/Sandbox.h"

#include <libexif/exif-data.h>
#include <png.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <jpeglib.h>
#include <stdexcept>
#include <vector>

namespace qk::fixtures {

namespace {

std::string plainJpeg(int width, int height, const std::vector<unsigned char>& app1)
{
    jpeg_compress_struct compressor {};
    jpeg_error_mgr errors {};
    compressor.err = jpeg_std_error(&errors);
    jpeg_create_compress(&compressor);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&compressor, &buffer, &size);
    compressor.image_width = static_cast<JDIMENSION>(width);
    compressor.image_height = static_cast<JDIMENSION>(height);
    compressor.input_components = 3;
    compressor.in_color_space = JCS_RGB;
    jpeg_set_defaults(&compressor);
    // EXIF must come first; the JFIF marker would push it out of place.
    compressor.write_JFIF_header = FALSE;
    jpeg_start_compress(&compressor, TRUE);
    if (!app1.empty())
        jpeg_write_marker(&compressor, JPEG_APP0 + 1, app1.data(), static_cast<unsigned>(app1.size()));
    std::vector<unsigned char> row(static_cast<size_t>(width) * 3);
    for (int x = 0; x < width; ++x) {
        row[x * 3] = static_cast<unsigned char>(x * 255 / std::max(1, width - 1));
        row[x * 3 + 1] = 128;
        row[x * 3 + 2] = 64;
    }
    while (compressor.next_scanline < compressor.image_height) {
        JSAMPROW rows[1] = { row.data() };
        jpeg_write_scanlines(&compressor, rows, 1);
    }
    jpeg_finish_compress(&compressor);
    jpeg_destroy_compress(&compressor);
    std::string bytes(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    return bytes;
}

std::vector<unsigned char> exifSegment(const JpegOptions& options)
{
    ExifData* exif = exif_data_new();
    exif_data_set_byte_order(exif, EXIF_BYTE_ORDER_INTEL);
    ExifMem* memory = exif_mem_new_default();
    auto addText = [&](ExifIfd ifd, ExifTag tag, const std::string& text) {
        ExifEntry* entry = exif_entry_new_mem(memory);
        entry->tag = tag;
        entry->format = EXIF_FORMAT_ASCII;
        entry->components = text.size() + 1;
        entry->size = static_cast<unsigned>(text.size() + 1);
        entry->data = static_cast<unsigned char*>(exif_mem_alloc(memory, entry->size));
        std::memcpy(entry->data, text.c_str(), entry->size);
        exif_content_add_entry(exif->ifd[ifd], entry);
        exif_entry_unref(entry);
    };
    if (!options.dateTimeOriginal.empty())
        addText(EXIF_IFD_EXIF, EXIF_TAG_DATE_TIME_ORIGINAL, options.dateTimeOriginal);
    addText(EXIF_IFD_0, EXIF_TAG_MAKE, "Fixture");
    if (options.orientation != 1) {
        ExifEntry* entry = exif_entry_new_mem(memory);
        exif_content_add_entry(exif->ifd[EXIF_IFD_0], entry);
        exif_entry_initialize(entry, EXIF_TAG_ORIENTATION);
        exif_set_short(entry->data, EXIF_BYTE_ORDER_INTEL, static_cast<ExifShort>(options.orientation));
        exif_entry_unref(entry);
    }
    if (options.withThumbnail) {
        std::string small = plainJpeg(4, 4, {});
        exif->data = static_cast<unsigned char*>(std::malloc(small.size()));
        std::memcpy(exif->data, small.data(), small.size());
        exif->size = static_cast<unsigned>(small.size());
    }
    unsigned char* data = nullptr;
    unsigned int size = 0;
    exif_data_save_data(exif, &data, &size);
    std::vector<unsigned char> segment(data, data + size);
    std::free(data);
    exif_mem_unref(memory);
    exif_data_unref(exif);
    return segment;
}

} // namespace

std::string jpegPicture(const JpegOptions& options)
{
    bool wantsExif = !options.dateTimeOriginal.empty() || options.withThumbnail || options.orientation != 1;
    return plainJpeg(options.width, options.height, wantsExif ? exifSegment(options) : std::vector<unsigned char> {});
}

std::string pngPicture(int width, int height)
{
    png_image image {};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image), 200);
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
    std::string bytes(size, '\0');
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0, nullptr))
        throw std::runtime_error("png fixture");
    bytes.resize(size);
    return bytes;
}

void writeTone(const std::string& path, const ToneOptions& options)
{
    SF_INFO info {};
    info.samplerate = options.sampleRate;
    info.channels = options.channels;
    info.format = options.format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file)
        throw std::runtime_error("cannot write the tone " + path + ": " + sf_strerror(nullptr));
    auto frames = static_cast<sf_count_t>(std::llround(options.seconds * options.sampleRate));
    std::vector<float> samples(static_cast<size_t>(frames * options.channels));
    for (sf_count_t f = 0; f < frames; ++f)
        for (int c = 0; c < options.channels; ++c)
            samples[static_cast<size_t>(f * options.channels + c)] = static_cast<float>(
                options.amplitude * std::sin(2 * M_PI * options.frequency * double(f) / options.sampleRate));
    sf_writef_float(file, samples.data(), frames);
    sf_close(file);
}

std::string writeDeviceFile(const std::string& relativePath, const std::string& bytes)
{
    std::string path = files::join(Sandbox::device(), relativePath);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    if (!files::write(path, bytes))
        throw std::runtime_error("cannot write " + path);
    return path;
}

std::string contactCards(
    const std::vector<std::pair<std::string, std::string>>& lastAndFirstNames, const std::string& phone)
{
    std::string cards;
    for (const auto& [last, first] : lastAndFirstNames)
        cards += "BEGIN:VCARD\r\nVERSION:3.0\r\nN:" + last + ";" + first + ";;;\r\n"
            + (phone.empty() ? std::string() : "TEL;TYPE=CELL:" + phone + "\r\n") + "END:VCARD\r\n";
    return cards;
}

void setModificationTime(const std::string& path, double secondsSince1970)
{
    using namespace std::chrono;
    auto system = system_clock::time_point(duration_cast<system_clock::duration>(duration<double>(secondsSince1970)));
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::from_sys(system));
}

} // namespace qk::fixtures
