#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/Image.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace qk;

namespace {

bool near(const Color& a, const Color& b, double tolerance = 0.02)
{
    return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance && std::fabs(a.b - b.b) <= tolerance
        && std::fabs(a.a - b.a) <= tolerance;
}

} // namespace

TEST(Color, ReadsTheHexTextsOfTheScreens)
{
    struct Case {
        const char* text;
        std::optional<Color> expected;
    } cases[] = {
        { "#eaeaea", Color::rgb255(0xea, 0xea, 0xea) },
        { "3d3d3d", Color::rgb255(0x3d, 0x3d, 0x3d) },
        { "0xC73C16", Color::rgb255(0xc7, 0x3c, 0x16) },
        { "#FFFFFF", Color::white() },
        { "#fff", std::nullopt },
        { "#12345g", std::nullopt },
        { "", std::nullopt },
    };
    for (const auto& c : cases) {
        auto color = Color::fromHex(c.text);
        ASSERT_EQ(color.has_value(), c.expected.has_value()) << c.text;
        if (color) {
            EXPECT_EQ(*color, *c.expected) << c.text;
        }
    }
    EXPECT_EQ(Color::fromHex("#818384", 0.5)->a, 0.5);
}

TEST(Geometry, TransformsComposeAndInvert)
{
    auto t = AffineTransform::translation(10, 0).rotated(M_PI / 2);
    // Rotate first, then translate: (1, 0) turns to (0, 1) and moves to (10, 1).
    Point p = t.apply({ 1, 0 });
    EXPECT_NEAR(p.x, 10, 1e-9);
    EXPECT_NEAR(p.y, 1, 1e-9);
    Point back = t.inverted().apply(p);
    EXPECT_NEAR(back.x, 1, 1e-9);
    EXPECT_NEAR(back.y, 0, 1e-9);

    Rect r(0, 0, 10, 10);
    EXPECT_TRUE(r.contains({ 0, 0 }));
    EXPECT_FALSE(r.contains({ 10, 5 }));
    EXPECT_EQ(r.intersection({ 5, 5, 10, 10 }), Rect(5, 5, 5, 5));
    EXPECT_TRUE(r.intersection({ 10, 0, 5, 5 }).isEmpty());
}

TEST(Drawing, FillsStrokesAndEllipsesLandOnThePixelsOfTheirPoints)
{
    Image image = Image::render({ 40, 20 }, 2, [](GraphicsContext& context) {
        context.setFillColor(Color::red());
        context.fillRect({ 0, 0, 10, 10 });
        context.setStrokeColor(Color::blue());
        context.setLineWidth(4);
        context.strokeLine({ 20, 2 }, { 40, 2 });
        context.setFillColor(Color::green());
        context.fillEllipseInRect({ 20, 8, 12, 12 });
    });
    EXPECT_EQ(image.pixelWidth(), 80);
    EXPECT_EQ(image.pixelHeight(), 40);
    EXPECT_TRUE(near(image.pixel(19, 19), Color::red()));
    EXPECT_TRUE(near(image.pixel(21, 21), Color::clear()));
    EXPECT_TRUE(near(image.pixel(60, 3), Color::blue()));
    EXPECT_TRUE(near(image.pixel(60, 9), Color::clear()));
    EXPECT_TRUE(near(image.pixel(52, 28), Color::green())); // centre of the ellipse
    EXPECT_TRUE(near(image.pixel(41, 17), Color::clear())); // outside it, inside its box
}

TEST(Drawing, DashesLeaveGapsAndSaveRestoreCoversColours)
{
    Image image = Image::render({ 40, 4 }, 1, [](GraphicsContext& context) {
        context.setStrokeColor(Color::black());
        context.setLineWidth(2);
        context.save();
        context.setStrokeColor(Color::red());
        context.setLineDash(0, { 5, 5 });
        context.strokeLine({ 0, 1 }, { 40, 1 });
        context.restore();
        context.strokeLine({ 0, 3 }, { 40, 3 });
    });
    EXPECT_TRUE(near(image.pixel(2, 0), Color::red()));
    EXPECT_TRUE(near(image.pixel(7, 0), Color::clear()));
    EXPECT_TRUE(near(image.pixel(12, 0), Color::red()));
    EXPECT_TRUE(near(image.pixel(7, 3), Color::black())); // solid again after restore
}

TEST(Drawing, ArcsRunInTheDirectionAsked)
{
    // A quarter arc from 0 to π/2 clockwise passes below-right of the centre; counter-clockwise
    // it takes the long way round through the top.
    auto draw = [](ArcDirection direction) {
        return Image::render({ 20, 20 }, 1, [&](GraphicsContext& context) {
            context.setStrokeColor(Color::black());
            context.setLineWidth(2);
            context.addArc({ 10, 10 }, 8, 0, M_PI / 2, direction);
            context.strokePath();
        });
    };
    Image clockwise = draw(ArcDirection::Clockwise);
    Image counter = draw(ArcDirection::CounterClockwise);
    EXPECT_GT(clockwise.pixel(15, 15).a, 0.5);
    EXPECT_LT(clockwise.pixel(10, 2).a, 0.1);
    EXPECT_LT(counter.pixel(15, 15).a, 0.1);
    EXPECT_GT(counter.pixel(10, 2).a, 0.5);
}
