// Pictures from the network centred on fixed canvases, one load at a time per image view.
#include "info/WebImageLoading.h"
#include "platform/foundation/Sandbox.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/net/HTTPClient.h"
#include "testing/LocalContentServer.h"
#include "testing/SandboxGuard.h"
#include "testing/VirtualClock.h"

#include <chrono>
#include <gtest/gtest.h>

namespace {

using Answer = qk::ImageView::WebImageAnswer;

qk::Image filled(qk::Size size, const qk::Color& color, std::optional<qk::Rect> middle = {})
{
    return qk::Image::render(size, 1, [&](qk::GraphicsContext& context) {
        context.setFillColor(color);
        context.fillRect({ { 0, 0 }, size });
        if (middle) {
            context.setFillColor(qk::Color::green());
            context.fillRect(*middle);
        }
    });
}

// The server holds the picture back: its answer comes after others asked later.
void slow(qk::testing::LocalContentServer& server, const std::string& path)
{
    server.setFixture(path,
        { .body = qk::files::read(server.folder() + path).value_or(""),
            .contentType = "image/png",
            .delay = std::chrono::milliseconds(300) });
}

bool isColor(const qk::Color& pixel, const qk::Color& color)
{
    return std::abs(pixel.r - color.r) < 0.05 && std::abs(pixel.g - color.g) < 0.05
        && std::abs(pixel.b - color.b) < 0.05 && std::abs(pixel.a - color.a) < 0.05;
}

class WebImageLoadingTest : public ::testing::Test {
protected:
    WebImageLoadingTest()
    {
        server.addFile("/big.png", filled({ 480, 320 }, qk::Color::red(), qk::Rect { 120, 80, 240, 160 }).encodePNG());
        server.addFile("/small.png", filled({ 100, 100 }, qk::Color::blue()).encodePNG());
        server.addFile("/red.png", filled({ 20, 20 }, qk::Color::red()).encodePNG());
        server.addFile("/blue.png", filled({ 20, 20 }, qk::Color::blue()).encodePNG());
    }
    // Waits until `answers` answers came and no request is left in flight.
    void settle(const int& answered, int answers)
    {
        clock.runUntil([&] { return answered >= answers && qk::HTTPClient::shared().requestsInFlight() == 0; });
        clock.advance(0.1);
    }
    qk::SandboxGuard sandbox { qk::SandboxGuard::Options { qk::builtBundle() } };
    qk::testing::VirtualClockGuard clock;
    qk::testing::LocalContentServer server;
    std::shared_ptr<qk::ImageView> view = std::make_shared<qk::ImageView>(qk::Rect { 0, 0, 100, 68 });
};

TEST_F(WebImageLoadingTest, APictureIsCentredOnItsCanvasAtItsOwnScale)
{
    int answered = 0;
    auto count = [&](const Answer&) { ++answered; };
    // 480 × 320 on the news canvas: only its middle quarter, the green part.
    sd_setImageWithURLICON(*view, server.url("/big.png"), {}, qk::ImageView::WebImageOptions::None, count);
    settle(answered, 1);
    const qk::Image& icon = view->image();
    ASSERT_EQ(icon.size(), (qk::Size { 240, 160 }));
    for (auto [x, y] : { std::pair { 1, 1 }, { 238, 1 }, { 1, 158 }, { 238, 158 }, { 120, 80 } })
        EXPECT_TRUE(isColor(icon.pixel(x, y), qk::Color::green())) << x << "," << y;

    // 100 × 100 on the recipe canvas: centred, with empty margins all round.
    auto cover = std::make_shared<qk::ImageView>(qk::Rect { 0, 0, 88, 120 });
    sd_setImageWithURLFromFrame(
        *cover, server.url("/small.png"), {}, { 176, 240 }, qk::ImageView::WebImageOptions::None, count);
    settle(answered, 2);
    const qk::Image& centred = cover->image();
    ASSERT_EQ(centred.size(), (qk::Size { 176, 240 }));
    EXPECT_TRUE(isColor(centred.pixel(38, 70), qk::Color::blue()));
    EXPECT_TRUE(isColor(centred.pixel(137, 169), qk::Color::blue()));
    for (auto [x, y] : { std::pair { 37, 120 }, { 138, 120 }, { 88, 69 }, { 88, 170 }, { 0, 0 } })
        EXPECT_EQ(centred.pixel(x, y).a, 0) << x << "," << y;
}

// Table cells reuse their image views: the last load asked for is the one shown.
TEST_F(WebImageLoadingTest, TwoLoadsOnOneViewShowOnlyTheSecondWhateverAnswersFirst)
{
    struct Case {
        const char* name;
        bool firstSlow;
        bool secondSlow;
    } cases[] = { { "the first answers last", true, false }, { "the first answers first", false, true } };
    for (const auto& c : cases) {
        qk::testing::LocalContentServer fresh; // new addresses: nothing in the cache yet
        fresh.addFile("/red.png", filled({ 20, 20 }, qk::Color::red()).encodePNG());
        fresh.addFile("/blue.png", filled({ 20, 20 }, qk::Color::blue()).encodePNG());
        if (c.firstSlow)
            slow(fresh, "/red.png");
        if (c.secondSlow)
            slow(fresh, "/blue.png");
        auto cell = std::make_shared<qk::ImageView>(qk::Rect { 0, 0, 100, 68 });
        std::vector<std::string> heard;
        auto hear = [&](const Answer& answer) { heard.push_back(answer.url); };
        sd_setImageWithURLICON(*cell, fresh.url("/red.png"), {}, qk::ImageView::WebImageOptions::None, hear);
        sd_setImageWithURLICON(*cell, fresh.url("/blue.png"), {}, qk::ImageView::WebImageOptions::None, hear);
        int answered = 0;
        clock.runUntil([&] {
            answered = int(heard.size());
            return answered >= 1 && qk::HTTPClient::shared().requestsInFlight() == 0;
        });
        clock.advance(0.5);
        EXPECT_EQ(heard, (std::vector<std::string> { fresh.url("/blue.png") })) << c.name;
        EXPECT_EQ(cell->imageURL(), fresh.url("/blue.png")) << c.name;
        EXPECT_TRUE(isColor(cell->image().pixel(120, 80), qk::Color::blue())) << c.name;
    }

    // A picture already in memory answers at once, over a load still in flight.
    slow(server, "/red.png");
    int answered = 0;
    auto count = [&](const Answer&) { ++answered; };
    sd_setImageWithURLICON(*view, server.url("/blue.png"), {}, qk::ImageView::WebImageOptions::None, count);
    settle(answered, 1);
    sd_setImageWithURLICON(*view, server.url("/red.png"), {}, qk::ImageView::WebImageOptions::None, count);
    sd_setImageWithURLICON(*view, server.url("/blue.png"), {}, qk::ImageView::WebImageOptions::None, count);
    EXPECT_EQ(answered, 2);
    clock.runUntil([&] { return qk::HTTPClient::shared().requestsInFlight() == 0; });
    clock.advance(0.5);
    EXPECT_EQ(answered, 2);
    EXPECT_TRUE(isColor(view->image().pixel(120, 80), qk::Color::blue()));
}

TEST_F(WebImageLoadingTest, AFailedLoadLeavesThePlaceholderOrTheEmptiedView)
{
    qk::Image placeholder = qk::Image::named("photo.png");
    ASSERT_TRUE(placeholder);
    struct Case {
        std::string url;
        qk::ImageView::WebImageOptions options;
    } cases[] = {
        { server.url("/missing.png"), qk::ImageView::WebImageOptions::None },
        { server.url("/missing.png"), qk::ImageView::WebImageOptions::DelayPlaceholder },
        { "http://127.0.0.1:1/nothing.png", qk::ImageView::WebImageOptions::None },
    };
    for (const auto& c : cases) {
        view->setImage(filled({ 10, 10 }, qk::Color::red()));
        std::vector<Answer> heard;
        sd_setImageWithURLICON(
            *view, c.url, placeholder, c.options, [&](const Answer& answer) { heard.push_back(answer); });
        int answered = 0;
        clock.runUntil([&] { return (answered = int(heard.size())) >= 1; });
        ASSERT_EQ(heard.size(), 1u) << c.url;
        EXPECT_FALSE(heard[0].image);
        EXPECT_FALSE(heard[0].error.empty());
        EXPECT_EQ(view->image().surface(), placeholder.surface()) << c.url;
    }
    // Without a placeholder the old picture goes; without an address nothing is asked.
    view->setImage(filled({ 10, 10 }, qk::Color::red()));
    std::vector<Answer> heard;
    sd_setImageWithURLICON(
        *view, "", {}, qk::ImageView::WebImageOptions::None, [&](const Answer& answer) { heard.push_back(answer); });
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_FALSE(view->image());
    sd_setImageWithURLICON(*view, server.url("/missing.png"), {});
    clock.runUntil([&] { return qk::HTTPClient::shared().requestsInFlight() == 0; });
    clock.advance(0.5);
    EXPECT_FALSE(view->image());
}

// A view that goes before its answer comes is not called back.
// A table that builds its rows again shows the pictures it has shown without decoding them again,
// as long as the cache keeps their bytes; once it lets them go, the next load decodes anew.
TEST_F(WebImageLoadingTest, APictureShownAgainIsNotDecodedAgain)
{
    std::vector<Answer> answers;
    auto show = [&](qk::ImageView& row) {
        std::size_t before = answers.size();
        sd_setImageWithURLICON(row, server.url("/big.png"), {}, qk::ImageView::WebImageOptions::None,
            [&](const Answer& answer) { answers.push_back(answer); });
        clock.runUntil([&] { return answers.size() > before; });
        clock.advance(0.1);
        return answers.back();
    };
    auto first = std::make_shared<qk::ImageView>(qk::Rect { 0, 0, 100, 68 });
    auto second = std::make_shared<qk::ImageView>(qk::Rect { 0, 0, 100, 68 });
    auto third = std::make_shared<qk::ImageView>(qk::Rect { 0, 0, 100, 68 });
    Answer fromNetwork = show(*first);
    Answer fromMemory = show(*second);
    ASSERT_TRUE(fromNetwork.image);
    EXPECT_EQ(fromMemory.source, qk::ImageCache::Source::Memory);
    EXPECT_EQ(fromMemory.image.surface(), fromNetwork.image.surface());
    EXPECT_EQ(second->image().pixel(120, 80), first->image().pixel(120, 80));

    qk::ImageCache::shared().clearMemory();
    Answer fromDisk = show(*third);
    ASSERT_TRUE(fromDisk.image);
    EXPECT_NE(fromDisk.image.surface(), fromNetwork.image.surface());
}

TEST_F(WebImageLoadingTest, AnAnswerForAViewThatIsGoneIsDropped)
{
    slow(server, "/big.png");
    int answered = 0;
    auto gone = std::make_shared<qk::ImageView>(qk::Rect { 0, 0, 100, 68 });
    sd_setImageWithURLICON(
        *gone, server.url("/big.png"), {}, qk::ImageView::WebImageOptions::None, [&](const Answer&) { ++answered; });
    gone.reset();
    clock.runUntil([&] { return qk::HTTPClient::shared().requestsInFlight() == 0; });
    clock.advance(0.5);
    EXPECT_EQ(answered, 0);
}

} // namespace
