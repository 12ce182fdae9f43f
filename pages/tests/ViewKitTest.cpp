#include "pages/ViewKit.h"

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using ViewKit::TextStyle;

TEST(ViewKit, LabelTakesEveryPartOfItsStyle)
{
    const TextStyle styles[] = {
        { qk::Font::systemFont(13), qk::Color::gray() },
        { qk::Font::boldSystemFont(18), qk::Color::white(), qk::TextAlignment::Center },
        { qk::Font::systemFont(12), qk::Color::rgb255(30, 120, 200), qk::TextAlignment::Right },
    };
    for (const auto& style : styles) {
        qk::View parent({ 0, 0, 320, 480 });
        parent.add<qk::View>(qk::Rect {});
        auto label = ViewKit::label(parent, "caption", { 10, 20, 100, 30 }, style);
        EXPECT_EQ(parent.subviews().back(), label) << "added on top";
        EXPECT_EQ(label->name(), "caption");
        EXPECT_EQ(label->frame(), (qk::Rect { 10, 20, 100, 30 }));
        EXPECT_EQ(label->font(), style.font);
        EXPECT_EQ(label->textColor(), style.colour);
        EXPECT_EQ(label->textAlignment(), style.alignment);
    }
}

TEST(ViewKit, TitledButtonShowsItsTitleAndActsWhileItsPageLives)
{
    qk::View parent({ 0, 0, 320, 480 });
    auto page = std::make_shared<int>(0);
    int taps = 0;
    auto button = ViewKit::button(parent, "PressButtonInfo", { 272, 20, 44, 34 }, "?",
        { qk::Font::boldSystemFont(18), qk::Color::white() }, qk::Owner(page), [&] { ++taps; });
    EXPECT_EQ(parent.subviews().back(), button);
    EXPECT_EQ(button->name(), "PressButtonInfo");
    EXPECT_EQ(button->title(), "?");
    EXPECT_EQ(button->titleColor(), qk::Color::white());
    EXPECT_EQ(button->titleFont(), qk::Font::boldSystemFont(18));

    button->sendActions(qk::ControlEvent::TouchUpInside);
    EXPECT_EQ(taps, 1);
    page.reset();
    button->sendActions(qk::ControlEvent::TouchUpInside);
    EXPECT_EQ(taps, 1) << "the page is gone";
}

TEST(ViewKit, ButtonWithoutAnActionDoesNothingWhenTapped)
{
    qk::View parent({ 0, 0, 320, 480 });
    auto page = std::make_shared<int>(0);
    auto plain = ViewKit::button(parent, "itemDone", { 0, 0, 60, 38 }, qk::Owner(page), {});
    auto titled = ViewKit::button(
        parent, "itemCancel", { 0, 0, 60, 38 }, "取消", { qk::Font::systemFont(16), qk::Color::white() }, page, {});
    EXPECT_NO_THROW(plain->sendActions(qk::ControlEvent::TouchUpInside));
    EXPECT_NO_THROW(titled->sendActions(qk::ControlEvent::TouchUpInside));
}

TEST(ViewKit, UnnamedPictureShowsTheImageItIsGiven)
{
    qk::View parent({ 0, 0, 320, 480 });
    auto image = qk::Image::render({ 4, 2 }, 1, [](qk::GraphicsContext&) {});
    auto picture = ViewKit::picture(parent, { 1, 2, 4, 2 }, image);
    EXPECT_EQ(parent.subviews().back(), picture);
    EXPECT_TRUE(picture->name().empty());
    EXPECT_EQ(picture->frame(), (qk::Rect { 1, 2, 4, 2 }));
    EXPECT_EQ(picture->image().size(), (qk::Size { 4, 2 }));
    EXPECT_FALSE(ViewKit::picture(parent, qk::Rect {})->image()) << "no image when none is given";
}

} // namespace
