#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/tests/ExifSegment.h"
#include "testing/MutationFuzzer.h"

#include <gtest/gtest.h>

using namespace qk;
using qk::testing::MutationFuzzer;

TEST(FuzzTest, PicturesFromMutatedFiles)
{
    Image picture = Image::render({ 24, 12 }, 1, [](GraphicsContext& context) {
        context.setFillColor(Color::red());
        context.fillRect({ 0, 0, 12, 12 });
        context.setFillColor(Color::rgb255(0, 0, 255, 0.5));
        context.fillRect({ 12, 0, 12, 12 });
    });
    std::vector<std::string> seeds { picture.encodePNG(), picture.encodeJPEG(0.8),
        withOrientation(picture.encodeJPEG(0.5), 6) };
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
