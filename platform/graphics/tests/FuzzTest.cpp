#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/Image.h"
#include "testing/MutationFuzzer.h"

#include <gtest/gtest.h>
#include <libexif/exif-data.h>

using namespace qk;
using qk::testing::MutationFuzzer;

namespace {

// A JPEG with an EXIF segment that turns it, so the orientation reader has something to read.
std::string withExif(const std::string& jpeg)
{
    ExifData* exif = exif_data_new();
    exif_data_set_byte_order(exif, EXIF_BYTE_ORDER_MOTOROLA);
    ExifEntry* entry = exif_entry_new();
    exif_content_add_entry(exif->ifd[EXIF_IFD_0], entry);
    exif_entry_initialize(entry, EXIF_TAG_ORIENTATION);
    exif_set_short(entry->data, EXIF_BYTE_ORDER_MOTOROLA, 6);
    unsigned char* data = nullptr;
    unsigned int length = 0;
    exif_data_save_data(exif, &data, &length);
    std::string segment = "\xff\xe1";
    segment += char((length + 2) >> 8);
    segment += char((length + 2) & 0xff);
    segment.append(reinterpret_cast<char*>(data), length);
    free(data);
    exif_entry_unref(entry);
    exif_data_unref(exif);
    return jpeg.substr(0, 2) + segment + jpeg.substr(2);
}

} // namespace

TEST(FuzzTest, PicturesFromMutatedFiles)
{
    Image picture = Image::render({ 24, 12 }, 1, [](GraphicsContext& context) {
        context.setFillColor(Color::red());
        context.fillRect({ 0, 0, 12, 12 });
        context.setFillColor(Color::rgb255(0, 0, 255, 0.5));
        context.fillRect({ 12, 0, 12, 12 });
    });
    std::vector<std::string> seeds { picture.encodePNG(), picture.encodeJPEG(0.8), withExif(picture.encodeJPEG(0.5)) };
    MutationFuzzer::Options options;
    options.iterations = 6000;
    int count = MutationFuzzer(seeds, options).run("image", [](std::string_view bytes) {
        auto decoded = Image::decode(bytes);
        if (auto* image = std::get_if<Image>(&decoded)) {
            EXPECT_LE(std::int64_t(image->pixelWidth()) * image->pixelHeight(), Image::kMaxPixels);
            image->pixel(0, 0);
        }
    });
    EXPECT_GT(count, 100);
}
