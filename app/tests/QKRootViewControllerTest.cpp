/*
 * Drives a launched main screen through its test cases and checks frames, colours, captions,
 * opened pages, stored settings and network requests. Each test builds a MainScreenStage with a
 * device, a clock time and sometimes a `before` hook, launches it, then acts through the harness
 * (taps, swipes, clock advances) or by calling the root controller and its calendar grid directly.
 * Files the launch has to find are written in `before`, mostly by writeSettings and
 * writePaneLevels, because later writes would miss the load. Results are read from the live views,
 * from `stage.opened`, which collects the pages made, or from the settings, defaults and database.
 * Timed work is checked by advancing the clock, so the order of advances and expectations is part
 * of each test.
 */
#include "MainScreenStage.h"
#include "app/MainScreenRules.h"
#include "calendar/TdCalendarView.h"
#include "engine/PaneLevels.h"
#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalDateHelpers.h"
#include "engine/QKGlobalStore.h"
#include "platform/device/Outbox.h"
#include "platform/foundation/Dates.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/TextLayout.h"
#include "platform/net/RequestQueue.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Toolbar.h"
#include "testing/HostileFiles.h"
#include "userdata/BmemoStore.h"
#include "userdata/QKGlobalDatabase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <sstream>

using namespace mainscreen;
using qk::DeviceClass;
using qk::Rect;

namespace {

// Builds the text a frame has in the view-tree dump, so the two can be compared as strings. The
// stream's default number format drops trailing zeros: frameText(0, 57, 375, 564) gives "(0 57;
// 375 564)", and a format with decimals would match nothing.
std::string frameText(double x, double y, double w, double h)
{
    std::ostringstream out;
    out << "(" << x << " " << y << "; " << w << " " << h << ")";
    return out.str();
}

// The frame the view-tree dump shows for the view of that name; empty when it has none.
std::string dumpedFrame(const std::string& dump, const std::string& name)
{
    // The dump is scanned line by line and the first line carrying the name wins, so a name used
    // twice yields the frame of the view listed first.
    std::istringstream lines(dump);
    std::string line;
    while (std::getline(lines, line)) {
        // The quotes on both sides and the blank after them make this a match of the whole name:
        // looking for imageView does not stop at a view whose name merely ends or begins with it.
        auto at = line.find("\"" + name + "\" ");
        if (at == std::string::npos)
            continue;
        // Both parentheses are searched from the name onwards, so anything bracketed earlier in
        // the line is passed over. The cut includes both of them, which is the form frameText
        // produces.
        auto open = line.find('(', at), close = line.find(')', at);
        return line.substr(open, close - open + 1);
    }
    // An empty result equals no frameText string, so a view missing from the dump fails its
    // expectation and cannot slip through.
    return {};
}

// Writes the pane's level file with just the given entries; levels left out are absent from the
// file, not zero, which the test of an incomplete file relies on. The values are strings, "1"
// marking the level in force. A failed assertion here is recorded but returns from this helper
// alone, so the calling test runs on.
void writePaneLevels(const std::vector<std::pair<std::string, std::string>>& entries)
{
    qk::Plist levels = qk::Plist::dictionary();
    for (auto& [key, value] : entries)
        levels.set(key, qk::Plist(value));
    ASSERT_TRUE(levels.writeFile(QKGlobal::filePath("jmyy.plist"), qk::Plist::Atomically::Yes));
}

// Settings of an earlier run: a background of its own (the default one also resets the pane
// transparency) and whatever the test adds.
void writeSettings(const std::vector<std::pair<std::string, qk::Plist>>& entries = {})
{
    qk::Plist settings = qk::Plist::dictionary();
    // The second element is the background picture: ShowsTheThemeBackground expects exactly this
    // file on screen after a launch with these settings.
    settings.set("QKSettings_JMFG",
        qk::Plist::array({ qk::Plist("0"), qk::Plist("优雅兰花.jpg"), qk::Plist(""), qk::Plist("0") }));
    for (auto& [key, value] : entries)
        settings.set(key, value);
    ASSERT_TRUE(settings.writeFile(QKGlobal::filePath("QKSettings.plist"), qk::Plist::Atomically::Yes));
}

// The pane's transparency sits in the alpha of its background colour, not in the alpha of the
// view, so the calendar drawn over it is not faded along with it. The view is looked up by name,
// so the stage must have been launched.
double paneAlpha(MainScreenStage& stage)
{
    return stage.named("viewMiddle")->backgroundColor().a;
}

// Gives the first visible alert, or null when none is up. Tests compare the result with null
// before they read its title or tag.
qk::AlertView* topAlert()
{
    auto alerts = qk::AlertView::visibleAlerts();
    return alerts.empty() ? nullptr : alerts.front();
}

} // namespace

// Layout.

TEST(MainScreenLayout, WidePhonesFollowTheTablesOfTheirWidth)
{
    // The arrays hold the x positions of the four bottom-bar groups from left to right, separately
    // for picture, caption and button. The y positions are worked out from the screen height in
    // the loop.
    struct Case {
        DeviceClass device;
        double w, h;
        std::array<double, 4> picture, caption, button;
    };
    const std::vector<Case> cases {
        { DeviceClass::Phone47, 375, 667, { 18, 121, 225, 328 }, { 18, 120, 225, 328 }, { 6, 106, 209, 314 } },
        { DeviceClass::Phone55, 414, 736, { 18, 134, 251, 367 }, { 18, 133, 251, 367 }, { 6, 119, 235, 353 } },
    };
    for (const auto& c : cases) {
        MainScreenStage stage({ .device = c.device });
        ASSERT_TRUE(stage.launch());
        // One dump taken right after the launch serves every frame check below, and the trace
        // prints it whole when one fails, so the real frames can be read from the failure message.
        std::string dump = stage.harness->dump();
        SCOPED_TRACE(dump);
        EXPECT_EQ(dumpedFrame(dump, "imagesxTop"), frameText(0, 0, c.w, 58));
        // The pane starts one point under the lower edge of the 58-point top bar and stops one
        // point above the bottom bar: on a 667-point screen it covers 57 to 621, and the bar
        // begins at 622.
        EXPECT_EQ(dumpedFrame(dump, "viewMiddle"), frameText(0, 57, c.w, c.h - 103));
        // The bar is 62 high but starts 45 above the screen's end, so its last 17 points run off
        // the screen: 622 + 62 = 684 on a height of 667.
        EXPECT_EQ(dumpedFrame(dump, "imagesxButtom"), frameText(0, c.h - 45, c.w, 62));
        // The grid starts above the pane, at 8, and ends 68 points above the screen's end, at 599
        // for a height of 667. That leaves it 23 points clear of the bottom bar.
        EXPECT_EQ(dumpedFrame(dump, "tdCalendarView"), frameText(0, 8, c.w, c.h - 76));
        EXPECT_EQ(dumpedFrame(dump, "imageView"), frameText(0, 0, c.w, c.h));
        // The add button keeps its distance from the right edge.
        EXPECT_EQ(dumpedFrame(dump, "AddImageView"), frameText(282 + c.w - 320, 60, 30, 30));
        // The button has the same frame as its picture, so the whole picture takes the tap. Its
        // left edge stays 38 points from the right edge of the screen: 282 at width 320, 337 at
        // 375 and 376 at 414.
        EXPECT_EQ(dumpedFrame(dump, "AddActrionButton"), frameText(282 + c.w - 320, 60, 30, 30));
        // These suffixes join with image, lab and btn to give the view names of each group. Their
        // order has to match the order of the x values in the case arrays.
        const std::array<const char*, 4> groups { "ruredur", "huangli", "tianqi", "shezhi" };
        for (int g = 0; g < 4; ++g) {
            std::string group = groups[g];
            EXPECT_EQ(dumpedFrame(dump, "image" + group), frameText(c.picture[g], c.h - 41, 28, 25)) << group;
            EXPECT_EQ(dumpedFrame(dump, "lab" + group), frameText(c.caption[g], c.h - 18, 28, 21)) << group;
            // The button encloses its picture: in the first group at 375 x 667 it spans 6 to 54
            // across and 624 to 668 down, around a picture at 18 to 46 and 626 to 651.
            EXPECT_EQ(dumpedFrame(dump, "btn" + group), frameText(c.button[g], c.h - 43, 48, 44)) << group;
        }
        // The width in the name keeps the pictures of the two devices apart.
        stage.harness->saveScreenshot(std::string("main-screen-") + std::to_string(int(c.w)));
    }
}

// The narrow screens have fixed frames of their own, so they are written out here instead of being
// computed from the width and height. Each block owns its stage, which ends the first screen
// before the second is launched.
TEST(MainScreenLayout, NarrowPhonesShowTodaysMonthWithTheirOwnFrames)
{
    {
        MainScreenStage stage({ .device = DeviceClass::Phone4 });
        ASSERT_TRUE(stage.launch());
        EXPECT_EQ(stage.named("viewMiddle")->frame(), (Rect { 0, 57, 320, 465 }));
        // Pane and bar meet as on the wide phones: the pane ends at 57 + 465 = 522, one point
        // above the bar.
        EXPECT_EQ(stage.named("imagesxButtom")->frame(), (Rect { 0, 523, 320, 62 }));
        EXPECT_EQ(stage.named("tdCalendarView")->frame(), (Rect { 0, 8, 320, 492 }));
        // May 2020 has six rows: the hint stands right of the sixth row's days.
        EXPECT_EQ(stage.named("xiala")->frame(), (Rect { 94, 437, 213, 60 }));
        EXPECT_EQ(stage.named("AddActrionButton")->frame(), (Rect { 282, 60, 30, 30 }));
        EXPECT_EQ(stage.named("btnruredur")->frame(), (Rect { 6, 525, 48, 44 }));
        // This button stands four points higher than btnruredur at 525, so no single offset from
        // the bottom of the screen gives the whole row. A shared formula for the four groups would
        // break this frame.
        EXPECT_EQ(stage.named("btnhuangli")->frame(), (Rect { 88, 521, 48, 44 }));
        EXPECT_EQ(stage.named("labtianqi")->frame(), (Rect { 189, 550, 28, 21 }));
        EXPECT_EQ(stage.named("imageshezhi")->frame(), (Rect { 274, 527, 28, 25 }));
        stage.harness->saveScreenshot("main-screen-320x568");
    }
    {
        MainScreenStage stage({ .device = DeviceClass::Phone35 });
        ASSERT_TRUE(stage.launch());
        EXPECT_EQ(stage.rootView().frame(), (Rect { 0, 0, 320, 480 }));
        // On the short screen the grid reaches 490, ten points past the 480-point height, and so
        // runs behind the bottom bar at 438. The pane ends above the bar, at 437.
        EXPECT_EQ(stage.named("tdCalendarView")->frame(), (Rect { 0, 8, 320, 482 }));
        EXPECT_EQ(stage.named("viewMiddle")->frame(), (Rect { 0, 57, 320, 380 }));
        EXPECT_EQ(stage.named("imagesxButtom")->frame(), (Rect { 0, 438, 320, 62 }));
        // The bottom bar stays inside the short screen.
        for (const char* name : { "btnruredur", "btnshezhi", "labruredur", "labshezhi" })
            EXPECT_LE(stage.named(name)->frame().maxY(), 481) << name;
        stage.harness->saveScreenshot("main-screen-320x480");
    }
}

// The pull-down hint and the festival and holiday buttons lie at the grid's foot: over a six-row
// month's last row they must leave that row's days readable, also after a month turn and with Monday first or the big
// font.
TEST(MainScreenLayout, TheSwipeHintCoversNoDayOfTheMonth)
{
    // The months are chosen for their number of rows. May 2026 starts on a Friday, so with Sunday
    // first it needs 5 + 31 = 36 cells, which is six rows; June starts on a Monday and needs 1 +
    // 30 = 31, which is five. August starts on a Saturday and with Monday first again needs 5 + 31
    // = 36.
    struct Case {
        DeviceClass device;
        const char* dateTime;
        int mondayFirst;
        int bigFont;
        int turns; // months turned forward after launch
    } cases[] = {
        { DeviceClass::Phone4, "2026-05-20 10:00:00", 0, 0, 0 },
        { DeviceClass::Phone4, "2026-05-20 10:00:00", 0, 1, 0 },
        { DeviceClass::Phone55, "2026-05-20 10:00:00", 0, 1, 0 },
        { DeviceClass::Phone4, "2026-06-20 10:00:00", 0, 1, 0 },
        { DeviceClass::Phone4, "2026-07-20 10:00:00", 1, 0, 1 }, // August, Monday first
        { DeviceClass::Phone55, "2026-05-20 10:00:00", 0, 0, 1 }, // June: five rows again
        // The short screen: its fifth row reaches down to where the hint stands on the others.
        { DeviceClass::Phone35, "2026-06-20 10:00:00", 0, 0, 0 },
        { DeviceClass::Phone35, "2026-06-20 10:00:00", 0, 1, 0 },
        { DeviceClass::Phone35, "2026-05-20 10:00:00", 0, 0, 0 },
        { DeviceClass::Phone35, "2026-07-20 10:00:00", 1, 1, 1 },
    };
    for (const auto& c : cases) {
        // The trace names the whole combination, since a failing cell number alone would not tell
        // which device, month or setting it belongs to.
        SCOPED_TRACE(testing::Message() << c.dateTime << " device " << int(c.device) << " monday " << c.mondayFirst
                                        << " big " << c.bigFont << " turns " << c.turns);
        // Week start and font size are written before the launch, because the grid is laid out
        // with the settings that the launch finds on disk.
        MainScreenStage stage({ .device = c.device, .dateTime = c.dateTime, .before = [&] {
                                   writeSettings({ { "QKSETTINGS_ZSR", qk::Plist(c.mondayFirst) },
                                       { "QKSETTINGS_ZTSIZE", qk::Plist(c.bigFont) } });
                               } });
        ASSERT_TRUE(stage.launch());
        auto& grid = *stage.root().tdCalendarView;
        // Each turn gets a second of clock time before the next one, so the frames read afterwards
        // belong to a month at rest and not to one still moving.
        for (int turn = 0; turn < c.turns; ++turn) {
            grid.moveNextMonth();
            stage.harness->advance(1);
        }
        // The hint's dark box, without its picture's clear margins, and the festival and holiday
        // buttons below the grid.
        const Rect covers[] = { stage.named("xiala")->frame().insetBy(1, 9), stage.named("btnJR")->frame(),
            stage.named("btnJiaR")->frame() };
        const auto& model = grid.model();
        const auto geometry = model.layout(grid.frame().width());
        // The fonts take their sizes from the grid's own geometry, so the measured texts grow with
        // the big-font setting and with the width of the screen.
        qk::Font numberFont = qk::Font::systemFont(geometry.dayNumberFontSize());
        qk::Font lineFont = qk::Font::systemFont(geometry.secondLineFontSize());
        // Cell origins are relative to the grid, while the covering views are placed in the root
        // view. Adding the grid's origin brings both into the same coordinates; at (0, 8) a number
        // placed at y 400 is tested at 408.
        qk::Point origin = grid.frame().origin;
        // Tells whether a text, measured in its font and set at its place in the grid, meets the
        // hint or one of the two buttons. An empty text counts as uncovered, since a day without
        // that line has nothing to hide.
        auto covered = [&](const std::string& text, qk::Point at, const qk::Font& font) {
            qk::Size size = qk::TextLayout::measure(text, font);
            Rect shown { at.x + origin.x, at.y + origin.y, size.width, size.height };
            return !text.empty()
                && std::ranges::any_of(covers, [&](const Rect& cover) { return shown.intersects(cover); });
        };
        // The number and the two small lines of a day are tested apart, because each has its own
        // origin and the lowest one is the first to run into the hint.
        for (const auto& cell : model.cells()) {
            EXPECT_FALSE(covered(std::to_string(cell.day), cell.numberOrigin, numberFont)) << cell.day;
            EXPECT_FALSE(covered(cell.lines.upper, cell.upperOrigin, lineFont)) << cell.day;
            EXPECT_FALSE(covered(cell.lines.lower, cell.lowerOrigin, lineFont)) << cell.day;
        }
        // Moving the hint out of the way of the days must not push it off the right edge or down
        // into the bottom bar.
        EXPECT_LE(stage.named("xiala")->frame().maxX(), stage.rootView().bounds().width());
        EXPECT_LE(stage.named("xiala")->frame().maxY(), stage.named("imagesxButtom")->frame().y());
        // Entry 0 of the covers is the hint, entries 1 and 2 are the buttons. The inset box is
        // used here too, so the clear margins of the hint's picture may overlap a button.
        for (const Rect& button : { covers[1], covers[2] })
            EXPECT_FALSE(button.intersects(covers[0]));
        stage.harness->saveScreenshot("swipe-hint-" + std::string(c.dateTime).substr(0, 7) + "-"
            + std::to_string(int(stage.rootView().bounds().width())) + "x"
            + std::to_string(int(stage.rootView().bounds().height())) + "-" + std::to_string(c.turns));
    }
}

// A window resized on the desktop paints the screen at the scale its size gives, fractional ones
// included: the screen must show whole, its pictures too, as in a window opened at that scale,
// and again after a visit to a page.
TEST(MainScreenLayout, AResizedWindowShowsTheWholeScreenAtItsNewScale)
{
    // The scale is the smaller of the two ratios between the window and the 320 x 568 screen. 1200
    // x 900 gives 3.75 across and about 1.58 down, so the height decides; 400 x 1100 gives 1.25
    // across and about 1.94 down, so the width does.
    struct Case {
        const char* window;
        double scale;
    } cases[] = { { "1200x900", 900.0 / 568 }, { "400x1100", 400.0 / 320 }, { "1280x1704", 3 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        // Both pictures are declared outside the block so that they outlast the first stage, which
        // is gone before the fresh one is launched for comparison.
        qk::Image resized, back;
        {
            MainScreenStage stage;
            ASSERT_TRUE(stage.launch());
            // Painting once at scale 2 makes the next paint a change of scale. Without it the
            // resized window would be a first paint, just like the fresh one it is compared with.
            stage.app->window->paint(2);
            resized = stage.app->window->paint(c.scale);
            // The visit pushes a page and pops it again, with a second for each to settle, so the
            // third paint shows a main screen that has been covered and uncovered at the new
            // scale.
            ASSERT_TRUE(stage.harness->tap("btnshezhi"));
            stage.harness->advance(1);
            stage.app->navigation->popViewController(qk::Animated::No);
            stage.harness->advance(1);
            back = stage.app->window->paint(c.scale);
        }
        MainScreenStage fresh;
        ASSERT_TRUE(fresh.launch());
        qk::Image expected = fresh.app->window->paint(c.scale);
        for (const auto& [name, image] : { std::pair { "resized", &resized }, { "after a page", &back } }) {
            // The sizes are asserted, not just expected, because the loop below reads both
            // pictures at the coordinates of the expected one.
            ASSERT_EQ(image->pixelWidth(), expected.pixelWidth()) << name;
            ASSERT_EQ(image->pixelHeight(), expected.pixelHeight()) << name;
            double difference = 0;
            for (int y = 0; y < expected.pixelHeight(); ++y)
                for (int x = 0; x < expected.pixelWidth(); ++x) {
                    qk::Color a = image->pixel(x, y), b = expected.pixel(x, y);
                    // The absolute differences of red, green and blue are added up, so a pixel
                    // that is too bright cannot cancel out one that is too dark.
                    difference += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
                }
            // The sum is divided by the number of pixels and channels, giving a mean difference on
            // a scale from 0 to 1. Slight rounding at fractional scales passes, while a region of
            // 0.2 percent of the picture that is black instead of white already reaches the limit.
            EXPECT_LT(difference / (expected.pixelWidth() * expected.pixelHeight() * 3), 0.002) << name;
        }
    }
}

// The launch date lies outside May 2020, the month the stage uses by default, so the month shown
// has to come from the clock given here.
TEST(MainScreen, LoadsWithTodaysMonthCaptionsAndNoSegmentSelected)
{
    MainScreenStage stage({ .dateTime = "2021-02-11 09:30:00" });
    ASSERT_TRUE(stage.launch());
    auto& grid = *stage.root().tdCalendarView;
    EXPECT_EQ(grid.currentMonthDate().year, 2021);
    EXPECT_EQ(grid.currentMonthDate().month, 2);
    // An index of -1 means no selection. Both segments open a list when chosen, so neither may
    // look chosen after the load.
    EXPECT_EQ(stage.root().segedSelectedCtrl->selectedSegmentIndex(), -1);
    EXPECT_EQ(stage.root().segedSelectedCtrl->titleForSegmentAtIndex(0), "宜忌");
    EXPECT_EQ(stage.root().segedSelectedCtrl->titleForSegmentAtIndex(1), "记事");
    EXPECT_EQ(stage.root().itemToday->title(), "今天");
    EXPECT_EQ(stage.root().labruredur->text(), "提醒");
    // The caption does not follow the view's name: labhuangli reads 天气 and labtianqi reads 资讯. Go
    // by the captions when changing what stands in the bar.
    EXPECT_EQ(stage.root().labhuangli->text(), "天气");
    EXPECT_EQ(stage.root().labtianqi->text(), "资讯");
    EXPECT_EQ(stage.root().labshezhi->text(), "设置");
    EXPECT_TRUE(stage.root().btnJR->image(qk::Normal));
    EXPECT_FALSE(stage.root().xiala->isHidden());
    // This view stays hidden on the plain main screen; among the openers tested below, the one for
    // QKToolsViewController is the one that shows it.
    EXPECT_TRUE(stage.root().imagebeijing->isHidden());
    EXPECT_EQ(stage.root().preferredStatusBarStyle(), qk::StatusBarStyle::LightContent);
}

TEST(MainScreen, ShowsTheThemeBackground)
{
    // Without a settings file the launch picks its default picture; with one it takes the picture
    // named in the file. The flag says which of the two runs this is.
    struct Case {
        const char* picture;
        bool writesSettings;
    };
    for (const auto& c : { Case { "梦幻绿.jpg", false }, Case { "优雅兰花.jpg", true } }) {
        MainScreenStage stage({ .before = [&] {
            if (c.writesSettings)
                writeSettings();
        } });
        ASSERT_TRUE(stage.launch());
        qk::Image shown = stage.root().imageView->image();
        qk::Image expected = qk::Image::named(c.picture);
        // An empty picture is ruled out first, because two pictures that both failed to load could
        // otherwise compare as equal.
        ASSERT_TRUE(shown) << c.picture;
        // Comparing the encoded bytes compares the content, so it does not matter that the screen
        // and the test each hold a picture object of their own.
        EXPECT_EQ(shown.encodePNG(), expected.encodePNG()) << c.picture;
    }
}

// Pane transparency.

TEST(MainScreenPane, LevelsGiveTheirAlphaOnLoadAndOnRefresh)
{
    // `appearing` is the alpha after the launch and `refreshed` the alpha after
    // RefreshTdCalendarView, since the two go through different paths.
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> levels;
        double appearing, refreshed;
    };
    // A marked level gives the same alpha on both paths. With nothing marked the paths fall back
    // to different values, 0.88 on appearing and 0.7 on refresh. Each case lists 不透, even as "0",
    // because a file without that level would be replaced by the application's copy at launch.
    const std::vector<Case> cases {
        { "none marked", { { "不透", "0" }, { "微透", "0" }, { "半透", "0" }, { "高透", "0" }, { "全透", "0" } }, 0.88,
            0.7 },
        { "不透", { { "不透", "1" }, { "微透", "0" } }, 1.0, 1.0 },
        { "微透", { { "不透", "0" }, { "微透", "1" } }, 0.92, 0.92 },
        { "半透", { { "不透", "0" }, { "半透", "1" } }, 0.85, 0.85 },
        { "高透", { { "不透", "0" }, { "高透", "1" } }, 0.5, 0.5 },
        { "全透", { { "不透", "0" }, { "全透", "1" } }, 0.0, 0.0 },
    };
    for (const auto& c : cases) {
        MainScreenStage stage({ .before = [&] {
            // The settings are written along with the levels so that the level, and not the reset
            // that comes with the default background, decides the alpha.
            writeSettings();
            writePaneLevels(c.levels);
        } });
        ASSERT_TRUE(stage.launch());
        EXPECT_DOUBLE_EQ(paneAlpha(stage), c.appearing) << c.name;
        auto colour = stage.named("viewMiddle")->backgroundColor();
        // A level changes the alpha and nothing else; the pane stays white, at full value in each
        // channel, even when it is entirely clear.
        EXPECT_EQ(std::make_tuple(colour.r, colour.g, colour.b), std::make_tuple(1.0, 1.0, 1.0)) << c.name;
        stage.root().RefreshTdCalendarView();
        EXPECT_DOUBLE_EQ(paneAlpha(stage), c.refreshed) << c.name;
    }
}

TEST(MainScreenRefresh, ReappliesCaptionsAndPicturesInTheChosenScript)
{
    MainScreenStage stage;
    ASSERT_TRUE(stage.launch());
    auto& root = stage.root();
    // The picture is kept before the script changes, since the button holds a different one after
    // the refresh.
    const qk::Image simplified = root.btnJR->image(qk::Normal);
    // The settings page switches the script and drops the loaded captions.
    QKGlobal::SetQKSettingsValue("QKSettings_ZT", qk::Plist(1));
    // The captions are dropped after the new script has been stored, so the next lookup loads them
    // in that script. Kept captions would leave the refresh with the old texts.
    QKGlobal::ClearCaption();
    // The title is blanked so that 記事 below can have come from the refresh alone.
    root.segedSelectedCtrl->setTitle("", 1);
    root.RefreshTdCalendarView();
    EXPECT_EQ(root.segedSelectedCtrl->titleForSegmentAtIndex(1), "記事");
    // 今天 is written the same in both scripts, so these two lines show that the refresh keeps the
    // caption in place, while the segment title above shows the change of script.
    EXPECT_EQ(root.itemToday->title(), "今天");
    EXPECT_EQ(root.btnToday->title(), "今天");
    ASSERT_TRUE(root.btnJR->image(qk::Normal));
    EXPECT_TRUE(root.btnJR->image(qk::Normal).encodePNG() != simplified.encodePNG());
    // The clock has not moved since the refresh, so the redraw it asked for is still pending and
    // can be seen here.
    EXPECT_TRUE(root.tdCalendarView->needsDisplay());
}

TEST(MainScreenPane, AMissingOrIncompleteFileIsReplacedByTheApplicationsCopy)
{
    {
        MainScreenStage stage({ .before = [] { writeSettings(); } });
        const qk::Plist shipped = qk::Plist::readFile(qk::Sandbox::pathForResource("jmyy", "plist"));
        // Confirms the premise of the test: the application's copy has the level whose absence
        // causes the replacement.
        ASSERT_TRUE(shipped.contains("不透"));
        ASSERT_TRUE(stage.launch());
        EXPECT_EQ(PaneLevels::readPaneLevels(), shipped);
        // The expected alpha is computed from the shipped file itself, with the 0.88 that applies
        // on appearing when no level is marked, so changing the shipped levels does not break the
        // test.
        EXPECT_DOUBLE_EQ(paneAlpha(stage), PaneLevels::paneAlpha(shipped, 0.88));
    }
    {
        // Written by an old version without the level "不透": the load replaces it.
        MainScreenStage stage({ .before = [] {
            writeSettings();
            // The file is valid and marks a level, but lacks 不透. Taken as it is, it would give the
            // pane the 0.85 of the level 半透.
            writePaneLevels({ { "半透", "1" } });
        } });
        ASSERT_TRUE(stage.launch());
        const qk::Plist shipped = qk::Plist::readFile(qk::Sandbox::pathForResource("jmyy", "plist"));
        // The file on disk has to be the shipped one in full; the user's old mark is not merged
        // into it.
        EXPECT_EQ(PaneLevels::readPaneLevels(), shipped);
        // Read before the replacement, the old file's level colours the pane until it appears.
        EXPECT_DOUBLE_EQ(paneAlpha(stage), PaneLevels::paneAlpha(shipped, 0.88));
    }
}

// Segments, today and the openers.

TEST(MainScreenSegments, ATapOpensItsListAndLeavesNoSegmentSelected)
{
    MainScreenStage stage;
    ASSERT_TRUE(stage.launch());
    auto& control = *stage.root().segedSelectedCtrl;
    // The frame is copied once, before the taps, and both tap points are computed from it.
    const Rect frame = control.frame();
    struct Tap {
        double x;
        const char* page;
        bool pushed;
    };
    // A quarter and three quarters of the width are the middles of the two segments. The flag
    // tells whether the page goes on the navigation stack or is laid over the main screen as a
    // view.
    const std::array<Tap, 2> taps {
        { { frame.x() + frame.width() * 0.25, "QKVaRirViewController", false },
            { frame.x() + frame.width() * 0.75, "QKDiaryListViewController", true } },
    };
    for (auto [x, page, pushed] : taps) {
        // Pages made by the launch or by the previous tap are dropped, so the count below belongs
        // to this tap.
        stage.opened.clear();
        stage.harness->tap({ x, frame.midY() });
        ASSERT_EQ(stage.opened.size(), 1u);
        EXPECT_EQ(stage.opened[0].page, page);
        EXPECT_EQ(control.selectedSegmentIndex(), -1);
        if (pushed) {
            // The memo list is pushed by every opener.
            EXPECT_EQ(stage.app->navigation->topViewController(), stage.opened[0].controller.get());
            // The pushed list is taken off the stack again, without animation, so that the main
            // screen is back in front for what follows.
            stage.app->navigation->popViewController(qk::Animated::No);
            stage.harness->advance(1);
            continue;
        }
        // A page that is not pushed is a child of the root view, so it has to be removed by hand
        // below; popping the navigation stack would not touch it.
        auto& pageView = stage.opened[0].controller->view();
        EXPECT_EQ(pageView->superview(), &stage.rootView());
        // Slides in from as far right as the screen is tall.
        EXPECT_NEAR(pageView->presentationValues().transform.tx, 568, 60);
        stage.harness->advance(1);
        EXPECT_TRUE(pageView->presentationValues().transform.isIdentity());
        // The page would otherwise stay on top of the segmented control and catch the next tap.
        pageView->removeFromSuperview();
    }

    // A selection that is neither list only clears the control.
    stage.opened.clear();
    // The screen's own control has no third segment, so a separate control passed as the sender is
    // the way to hand segmentAction an index that belongs to neither list.
    qk::SegmentedControl other(Rect { 0, 0, 90, 28 }, { "a", "b", "c" });
    other.setSelectedSegmentIndex(2);
    stage.root().segmentAction(other);
    EXPECT_TRUE(stage.opened.empty());
    EXPECT_EQ(control.selectedSegmentIndex(), -1);
}

TEST(MainScreenSegments, PagesNotBuiltYetLeaveTheScreenAsItIs)
{
    // With `pages` off no page can be made, so each opener has to end without a new view, without
    // a push and without leaving a segment chosen.
    MainScreenStage stage({ .pages = false });
    ASSERT_TRUE(stage.launch());
    // The number of subviews is taken before the taps; an overlay left behind by an opener that
    // got halfway would raise it.
    std::size_t before = stage.rootView().subviews().size();
    stage.harness->tap(stage.root().segedSelectedCtrl->frame().center());
    // 设置 opens the tools page; the settings list is opened from there.
    stage.harness->tap("btnshezhi");
    stage.root().buttonPressedSZ();
    EXPECT_EQ(stage.rootView().subviews().size(), before);
    // One controller on the stack is the main screen itself.
    EXPECT_EQ(stage.app->navigation->viewControllers().size(), 1u);
    EXPECT_EQ(stage.root().segedSelectedCtrl->selectedSegmentIndex(), -1);
    // The log is the only trace an opener leaves here, so it is searched for one message for each
    // of the two pages asked for.
    auto log = stage.m_sandbox.logLines();
    for (const char* page : { "QKToolsViewController", "QKSettingsViewController" }) {
        EXPECT_TRUE(std::any_of(log.begin(), log.end(), [page](const std::string& line) {
            return line.find(std::string(page) + " is not built yet") != std::string::npos;
        })) << page;
    }
}

TEST(MainScreenToday, TheTodayButtonAndBecomingActiveReturnToTheCurrentMonth)
{
    MainScreenStage stage;
    ASSERT_TRUE(stage.launch());
    auto& grid = *stage.root().tdCalendarView;
    // Both ways back are run through the same steps: a tap on the button, and UpdateToToday called
    // directly.
    for (auto back : { std::function<void()>([&] { stage.harness->tap("btnToday"); }),
             std::function<void()>([&] { stage.root().UpdateToToday(); }) }) {
        // The grid is moved to January 2019 and given a search result anew in each round, so the
        // second way has to undo both by itself and cannot profit from the first.
        grid.setCurrentMonthDate({ 2019, 1, 1 });
        stage.root().SetZrResult({ "20190105" }, "8");
        back();
        stage.harness->advance(1);
        EXPECT_EQ(grid.currentMonthDate().year, 2020);
        EXPECT_EQ(grid.currentMonthDate().month, 5);
        // Going back to today drops the search result as well as the month; otherwise the result
        // of a search in January 2019 would still mark the grid.
        EXPECT_FALSE(grid.zrText().has_value());
    }
}

TEST(MainScreenGrid, AMemoWrittenThroughTheStoreAloneMarksItsDay)
{
    MainScreenStage stage;
    ASSERT_TRUE(stage.launch());
    auto& grid = *stage.root().tdCalendarView;
    ASSERT_EQ(grid.currentMonthDate().month, 5);
    // Day 27 must start without a memo, or the mark found after the insertion would prove nothing.
    EXPECT_EQ(grid.monthData().memoDays.count(27), 0u);
    // No editor and no opener: only the store's change reaches the grid.
    MemoInput input;
    input.createSecond = 1590000000;
    // The memo has to fall in May 2020, the month shown, because the grid holds the memo days of
    // that month. Start, end and saving time are the same moment, which keeps the memo on a single
    // day.
    input.start = QKGlobal::localDate(2020, 5, 27, 9, 0);
    input.end = input.start;
    input.title = "store";
    input.savedAt = input.start;
    auto saved = BmemoStore::insert(BmemoRow::derive(input));
    ASSERT_TRUE(saved.saved());
    // There is no clock advance between the insertion and this line, so the grid's data must
    // already be up to date when the store returns.
    EXPECT_EQ(grid.monthData().memoDays.count(27), 1u);
    // The row is removed by the key the store reported back for it, not by the one put in.
    ASSERT_TRUE(BmemoStore::remove(saved.createSecond).saved());
    EXPECT_EQ(grid.monthData().memoDays.count(27), 0u);
}

// A main screen left open over midnight marks the new day without being reloaded; at the end of a
// month the grid follows today into the next one.
TEST(MainScreenToday, TheTodayMarkFollowsTheClockPastMidnight)
{
    // `start` lies 30 seconds before midnight; the date fields are what the grid must show after
    // it.
    struct Case {
        qk::DeviceClass device;
        const char* start;
        int year, month, day;
        const char* picture;
    } cases[] = {
        { qk::DeviceClass::Phone4, "2026-03-10 23:59:30", 2026, 3, 11, "main-screen-midnight-320x568" },
        { qk::DeviceClass::Phone55, "2026-03-31 23:59:30", 2026, 4, 1, "main-screen-midnight-414x736" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        MainScreenStage stage({ .device = c.device, .dateTime = c.start });
        ASSERT_TRUE(stage.launch());
        auto& grid = *stage.root().tdCalendarView;
        // Returns the number of the first cell marked as today, or 0 when there is none. No day
        // has that number, so a missing mark fails the comparison.
        auto todayCell = [&]() -> int {
            for (const auto& cell : grid.model().cells()) {
                if (cell.kind == MonthGrid::CellKind::Today)
                    return cell.day;
            }
            return 0;
        };
        // Before midnight the mark is on the day before the expected one. For the first of April
        // that is 31, the last day of March; for 11 March it is simply 10.
        EXPECT_EQ(todayCell(), c.day == 1 ? 31 : c.day - 1);
        // Sixty seconds take the clock from 23:59:30 to 00:00:30, past midnight with half a minute
        // to spare for whatever updates the mark.
        stage.harness->advance(60);
        EXPECT_EQ(grid.currentMonthDate().year, c.year);
        EXPECT_EQ(grid.currentMonthDate().month, c.month);
        EXPECT_EQ(todayCell(), c.day);
        stage.harness->saveScreenshot(c.picture);
    }
}

TEST(MainScreenOpeners, EachActionMakesItsPageAndPresentsItItsWay)
{
    // Push and Reveal put the page on the navigation stack; the two slides and the flip lay its
    // view over the main screen.
    enum class Way { Push, SlideRight, SlideUp, Flip, Reveal };
    // `hidesSnapshot` tells whether the opener has to hide the picture the grid leaves on screen
    // after a month turn. It differs between openers of the same kind: of the two pages that slide
    // in from the right, one hides it and the other leaves it.
    struct Case {
        const char* name;
        std::function<void(QKRootViewController&)> action;
        std::string page;
        Way way;
        bool hidesSnapshot;
    };
    const std::vector<Case> cases {
        { "OpenTixing", [](auto& root) { root.OpenTixing(); }, "QKVaRirViewController", Way::Push, true },
        { "OpenRuredur", [](auto& root) { root.OpenRuredur(); }, "QKDiaryListViewController", Way::Push, true },
        { "OpenSheZhi", [](auto& root) { root.OpenSheZhi(); }, "QKToolsViewController", Way::Push, true },
        { "OpenJRDESC", [](auto& root) { root.OpenJRDESC(); }, "QKFestivalSearchViewController", Way::SlideRight,
            true },
        { "ShowYJView", [](auto& root) { root.ShowYJView("YJX_8"); }, "QKShowYJViewController", Way::Push, true },
        { "OpenRicheng", [](auto& root) { root.OpenRicheng(); }, "QKShowYJViewController", Way::Push, true },
        { "presshuangli", [](auto& root) { root.presshuangli(); }, "YJAlgorithmViewController", Way::Push, true },
        { "presslishi", [](auto& root) { root.presslishi(); }, "QKHistoryViewController", Way::Reveal, false },
        { "pressweather", [](auto& root) { root.pressweather(); }, "QKWeatherViewController", Way::SlideRight, false },
        { "buttonPressedADD", [](auto& root) { root.buttonPressedADD(); }, "QKDiaryEditViewRurEdur", Way::SlideRight,
            true },
        { "buttonPressedJR", [](auto& root) { root.buttonPressedJR(); }, "QKFestivalViewController", Way::SlideUp,
            false },
        { "buttonPressedBW", [](auto& root) { root.buttonPressedBW(); }, "QKHolidayViewController", Way::SlideUp,
            false },
        { "buttonPressedSZ", [](auto& root) { root.buttonPressedSZ(); }, "QKSettingsViewController", Way::Flip, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each opener gets a screen of its own, so that no page opened by the one before lies over
        // it or sits on the stack.
        MainScreenStage stage;
        ASSERT_TRUE(stage.launch());
        auto& root = stage.root();
        // A month turn leaves the grid's snapshot on screen.
        root.tdCalendarView->moveNextMonth();
        stage.harness->advance(1);
        // The snapshot must be there and visible before the action; otherwise a hidden one
        // afterwards would not be the opener's doing.
        ASSERT_TRUE(root.tdCalendarView->viewImageView());
        ASSERT_FALSE(root.tdCalendarView->viewImageView()->isHidden());
        stage.opened.clear();

        c.action(root);
        ASSERT_EQ(stage.opened.size(), 1u);
        EXPECT_EQ(stage.opened[0].page, c.page);
        // Checked before the clock moves, so the snapshot has to be hidden at the start of the
        // transition and not at its end.
        EXPECT_EQ(root.tdCalendarView->viewImageView()->isHidden(), c.hidesSnapshot);
        auto page = stage.opened[0].controller;
        auto& navigation = *stage.app->navigation;
        switch (c.way) {
        case Way::Push:
        case Way::Reveal:
            // Both ways leave the page on top of the stack at once, while its transition is still
            // running, so the same checks serve for the two.
            EXPECT_EQ(navigation.topViewController(), page.get());
            EXPECT_EQ(qk::animationsRunning(), true);
            break;
        case Way::SlideRight:
        case Way::SlideUp: {
            EXPECT_EQ(page->view()->superview(), &stage.rootView());
            // The page must be the last child of the root view, because later children are drawn
            // over earlier ones and it would otherwise come in behind the bars.
            EXPECT_EQ(stage.rootView().subviews().back(), page->view());
            // A twentieth of a second into the slide the page is still more than 200 points out
            // along its own axis and not displaced at all along the other. This is what tells a
            // slide from the right from one from below.
            stage.harness->advance(0.05);
            auto moved = page->view()->presentationValues().transform;
            EXPECT_GT(c.way == Way::SlideRight ? moved.tx : moved.ty, 200);
            EXPECT_EQ(c.way == Way::SlideRight ? moved.ty : moved.tx, 0);
            break;
        }
        case Way::Flip:
            EXPECT_EQ(page->view()->superview(), &stage.rootView());
            // A flip has no offset to measure, so a running animation is the sign that the page
            // did not simply appear.
            EXPECT_TRUE(qk::animationsRunning());
            break;
        }
        // One second is enough for each of these transitions, after which the page has to stand
        // exactly in place.
        stage.harness->advance(1);
        EXPECT_TRUE(page->view()->presentationValues().transform.isIdentity());
        EXPECT_EQ(root.imagebeijing->isHidden(), c.page != "QKToolsViewController");
    }
}

TEST(MainScreenOpeners, PagesGetTheDatesKeysAndIndexesTheyAreMadeWith)
{
    MainScreenStage stage({ .dateTime = "2020-05-23 22:15:00" });
    ASSERT_TRUE(stage.launch());
    stage.opened.clear();
    auto& root = stage.root();
    // The selected day is set before ShowYJView, which hands it to the page. It differs from the
    // clock's 23 May, so the source of the page's date can be told from the value.
    root.tdCalendarView->setCurrentSelectDate({ 2020, 5, 9, 0, 0, 1.0 });
    root.ShowYJView("YJX_12");
    // The shown month moves to February for the second page, which takes its date from the month
    // and not from the day selected above.
    root.tdCalendarView->setCurrentMonthDate({ 2020, 2, 1 });
    root.OpenRicheng();
    root.presshuangli();
    root.setJieriIndex(4);
    root.buttonPressedJR();
    root.buttonPressedADD();
    // The entries are read by index below in the order of the calls above, so the count is
    // asserted first. Adding a call in between shifts the indexes after it.
    ASSERT_EQ(stage.opened.size(), 5u);

    // Reduces a date to year, month and day as plain integers, so that the time of day and the
    // field types play no part in the comparison.
    auto day = [](const qk::CFGregorianDate& d) { return std::make_tuple(int(d.year), int(d.month), int(d.day)); };
    EXPECT_EQ(day(stage.opened[0].as<QKShowYJViewControllerArguments>().currentDate), std::make_tuple(2020, 5, 9));
    EXPECT_EQ(stage.opened[0].as<QKShowYJViewControllerArguments>().zrKey, "YJX_12");
    EXPECT_EQ(day(stage.opened[1].as<QKShowYJViewControllerArguments>().currentDate),
        day(root.tdCalendarView->GetFirstShowDate()));
    EXPECT_EQ(stage.opened[1].as<QKShowYJViewControllerArguments>().currentDate.month, 2);
    EXPECT_EQ(
        day(stage.opened[2].as<YJAlgorithmViewControllerArguments>().myCurrentDate), std::make_tuple(2020, 5, 23));
    // This page gets the clock's present moment with its hour, although the grid shows February
    // and has 9 May selected.
    EXPECT_EQ(stage.opened[2].as<YJAlgorithmViewControllerArguments>().myCurrentDate.hour, 22);
    EXPECT_EQ(stage.opened[3].as<QKFestivalViewControllerArguments>().selectIndex, 4u);
    EXPECT_TRUE(stage.opened[4].as<QKDiaryEditViewRurEdurArguments>().bRootOpen);
    EXPECT_EQ(stage.opened[4].as<QKDiaryEditViewRurEdurArguments>().arrayDataKey, 0);
}

TEST(MainScreenOpeners, TheGridOpensTheDayPageOfATappedDay)
{
    MainScreenStage stage;
    ASSERT_TRUE(stage.launch());
    stage.opened.clear();
    // A tap in the middle of the grid's rows, as drawn, lands on a day of May 2020.
    stage.app->window->paint();
    auto& grid = *stage.root().tdCalendarView;
    // The point is given in the grid's coordinates, at half its width and 195 points down, and
    // converted to window coordinates, which the harness taps in.
    stage.harness->tap(grid.convertPointTo({ grid.frame().width() / 2, 105 + 90 }, nullptr));
    ASSERT_EQ(stage.opened.size(), 1u);
    EXPECT_EQ(stage.opened[0].page, "QKShowYJViewController");
    // A tapped day passes the bare prefix; compare "YJX_12" above, where a number follows.
    EXPECT_EQ(stage.opened[0].as<QKShowYJViewControllerArguments>().zrKey, "YJX_");
    EXPECT_EQ(stage.opened[0].as<QKShowYJViewControllerArguments>().currentDate.month, 5);
}

// The grid's year/month picker covers the lower part of the grid: nothing of the main screen may
// lie over it while it is open (the pull-down hint, the festival and holiday buttons, the
// bottom-bar groups), the whole picker is on the screen, and its bar leaves its first row whole.
TEST(MainScreenGrid, ThePickerOpensClearOfTheScreensControlsOnEveryDevice)
{
    for (auto device : { DeviceClass::Phone35, DeviceClass::Phone4, DeviceClass::Phone47, DeviceClass::Phone55 }) {
        MainScreenStage stage({ .device = device });
        ASSERT_TRUE(stage.launch());
        qk::View& root = stage.rootView();
        auto& grid = *stage.root().tdCalendarView;
        // The width is the trace label; 320 stands for both narrow devices, whose heights differ.
        SCOPED_TRACE(root.frame().width());
        // The hint must be visible beforehand, or finding it hidden under the open picker would
        // prove nothing.
        ASSERT_FALSE(stage.root().xiala->isHidden());
        // A tap 30 points below the grid's top, in the middle of its header, opens the picker.
        stage.harness->tap(grid.convertPointTo({ grid.frame().width() / 2, 30 }, nullptr));
        ASSERT_TRUE(grid.selectdatePickerview());
        ASSERT_FALSE(grid.selectdatePickerview()->isHidden());

        // Picker and bar are children of the grid. Their frames are converted to the root view,
        // where the hint, the buttons and the bottom bar have theirs.
        Rect picker = grid.convertRectTo(grid.selectdatePickerview()->frame(), &root);
        Rect bar = grid.convertRectTo(grid.selectdateToolbar()->frame(), &root);
        // The bar ends exactly where the picker begins; any overlap would cover part of the first
        // row.
        EXPECT_EQ(bar.maxY(), picker.y());
        EXPECT_LE(picker.maxY(), root.bounds().height());
        EXPECT_LE(picker.maxY(), grid.frame().maxY()); // inside the grid, so every row takes taps
        // The area to keep free runs across the whole screen from the top of the bar to the bottom
        // of the picker.
        Rect covered { 0, bar.y(), root.bounds().width(), picker.maxY() - bar.y() };
        // Children of a view are drawn in order, so only those after the grid can lie over its
        // picker. The search finds the grid's place in that order.
        auto gridAt = std::find_if(
            root.subviews().begin(), root.subviews().end(), [&](const auto& view) { return view.get() == &grid; });
        for (auto it = std::next(gridAt); it != root.subviews().end(); ++it) {
            const qk::View& above = **it;
            // A view that is hidden or all but clear covers nothing, so it may keep its frame
            // inside the area.
            if (!above.isHidden() && above.alpha() > 0.01) {
                EXPECT_FALSE(above.frame().intersects(covered)) << above.name() << " lies over the open picker";
            }
        }
        for (const char* name : { "xiala", "btnJR", "btnJiaR", "btnshezhi", "labruredur" })
            EXPECT_TRUE(stage.named(name)->isHidden()) << name;
        stage.harness->saveScreenshot("main-screen-picker-" + std::to_string(int(root.bounds().width())) + "x"
            + std::to_string(int(root.bounds().height())));

        // Closing by the cancel button must bring back each control that opening the picker hid.
        stage.harness->tap("selectdateCancel");
        stage.harness->advance(1);
        for (const char* name : { "xiala", "btnJR", "btnJiaR", "btnshezhi", "labruredur" })
            EXPECT_FALSE(stage.named(name)->isHidden()) << name;
    }
}

// On the narrow screens the header is tight: the year line starts clear of the 宜忌/记事 control,
// and a two-digit month keeps the title's triangle off its "月"; on every screen the triangle
// sits inside the title's plate.
TEST(MainScreenGrid, HeaderTextsKeepClearOfTheControls)
{
    for (auto device : { DeviceClass::Phone35, DeviceClass::Phone4, DeviceClass::Phone47, DeviceClass::Phone55 }) {
        MainScreenStage stage({ .device = device, .dateTime = "2020-12-13 10:00:00" });
        ASSERT_TRUE(stage.launch());
        auto& grid = *stage.root().tdCalendarView;
        SCOPED_TRACE(grid.frame().width());
        // The header is computed by the grid's own model for its present width, so the test
        // follows the same decision as the drawing and holds no positions of its own.
        MonthGrid::HeaderDecision header = grid.model().header(grid.frame().width());
        Rect control = stage.root().segedSelectedCtrl->frame();
        qk::Point yearLine = grid.convertPointTo(header.yearLineOrigin, &stage.rootView());
        // The year line is converted to the root view, where the control has its frame. It must
        // start at least four points right of the control.
        EXPECT_GE(yearLine.x, control.maxX() + 4);
        // The right end of the title is its origin plus its width measured in bold at size 21. The
        // title must be drawn in that font for this edge to be the visible one.
        double titleRight
            = header.titleOrigin.x + qk::TextLayout::measure(header.title, qk::Font::boldSystemFont(21)).width;
        EXPECT_GT(header.triangle[0].x, titleRight);
        // The triangle lies on the title's plate, clear of its rounded ends and its rim.
        Rect plate = stage.root().imageTaiTou->frame();
        // Every corner is tested, since one alone could be inside the plate while another sticks
        // out.
        for (qk::Point corner : header.triangle) {
            qk::Point at = grid.convertPointTo(corner, &stage.rootView());
            // A quarter of the plate's height is kept free above and below: for a plate 28 high,
            // the corners have to stay at least 7 points from either edge.
            EXPECT_GE(at.y, plate.minY() + plate.height() / 4);
            EXPECT_LE(at.y, plate.maxY() - plate.height() / 4);
            EXPECT_LE(at.x, plate.maxX() - 5);
        }
        if (device == DeviceClass::Phone4)
            stage.harness->saveScreenshot("main-screen-2020-12-320x568");
    }
}

// A hint the user pulled away stays away when the picker closes.
TEST(MainScreenGrid, ThePickerBringsBackOnlyWhatItHid)
{
    MainScreenStage stage;
    ASSERT_TRUE(stage.launch());
    auto& grid = *stage.root().tdCalendarView;
    // A downward swipe of 100 points over the days pulls the hint away. The points are converted
    // to window coordinates like those of a tap.
    stage.harness->swipe(grid.convertPointTo({ 160, 200 }, nullptr), grid.convertPointTo({ 160, 300 }, nullptr));
    stage.harness->advance(1);
    ASSERT_TRUE(stage.root().xiala->isHidden());
    stage.harness->tap(grid.convertPointTo({ 160, 30 }, nullptr));
    // The picker is closed here by its done button; the test above closes it by cancel.
    stage.harness->tap("selectdateDone");
    stage.harness->advance(1);
    EXPECT_TRUE(stage.root().xiala->isHidden());
    // This button was visible before the picker opened, so it has to come back. Together with the
    // line above it shows that the hiding is undone for each view separately.
    EXPECT_FALSE(stage.root().btnJR->isHidden());
}

// Actions a layout may bind on the grid: the day page of the shown month slides in from the right
// over the main screen and the memo list is pushed, made by their registered pages.
TEST(MainScreenGrid, TheGridsActionsOpenTheirPages)
{
    MainScreenStage stage({ .dateTime = "2015-03-31 14:25:00" });
    ASSERT_TRUE(stage.launch());
    auto& grid = *stage.root().tdCalendarView;
    // February is shown while the clock stands on 31 March, a day that February does not have.
    grid.setCurrentMonthDate({ 2015, 2, 1 });
    stage.opened.clear();
    grid.buttonPressedYJ();
    grid.buttonPressedBW();
    // Both actions were started one right after the other; this second lets the slide and the push
    // finish together.
    stage.harness->advance(1);
    ASSERT_EQ(stage.opened.size(), 2u);
    auto day = [](const qk::CFGregorianDate& d) { return std::make_tuple(int(d.year), int(d.month), int(d.day)); };
    EXPECT_EQ(stage.opened[0].page, "QKShowYJViewController");
    // Day 31 is cut down to the last day of the shown month, 28 in February 2015, instead of
    // running over into March.
    EXPECT_EQ(day(stage.opened[0].as<QKShowYJViewControllerArguments>().currentDate), std::make_tuple(2015, 2, 28));
    EXPECT_EQ(stage.opened[1].page, "QKDiaryListViewController");
    // The day page stays a child of the main screen although the memo list now covers it on the
    // navigation stack.
    EXPECT_EQ(stage.opened[0].controller->view()->superview(), &stage.rootView());
    EXPECT_EQ(stage.opened[0].controller->view()->frame().x(), 0); // slid all the way in
    EXPECT_EQ(stage.app->navigation->topViewController(), stage.opened[1].controller.get());
}

// The in-app alarm.

TEST(MainScreenAlarm, TheDetailButtonOpensTheEditorOfTheRowsKind)
{
    struct Case {
        const char* name;
        int memoType;
        std::optional<std::string> page; // none: the row is gone before the tap
    };
    // Types 0 and 1 share one editor and types 2 to 4 the other. The last case has a valid type,
    // but its row is removed while the alert is up.
    const std::vector<Case> cases {
        { "memo", 0, "QKDiaryEditViewRurEdur" },
        { "important memo", 1, "QKDiaryEditViewRurEdur" },
        { "birthday", 2, "QKDiaryEditViewController" },
        { "anniversary", 3, "QKDiaryEditViewController" },
        { "own festival", 4, "QKDiaryEditViewController" },
        { "deleted", 0, std::nullopt },
    };
    constexpr std::int64_t kCreatetime = 1590200000123;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MainScreenStage stage;
        // The row is put straight into the database before the launch, with creation and due time
        // in milliseconds.
        ASSERT_TRUE(
            QKGlobal::SaveTovazodezadDataBase("insert into bmemo(createtime,time,memo_type,title) values(?,?,?,'x')",
                { QKGlobal::SqlValue(kCreatetime), QKGlobal::SqlValue(std::int64_t(1590233400456)),
                    QKGlobal::SqlValue(std::int64_t(c.memoType)) }));
        // What the memo book's tick does for a due row.
        int ticks = 0;
        // The callback is registered for the class, not for one controller, so it can be set
        // before the launch creates the screen.
        QKRootViewController::setOnTimer([&](QKRootViewController& root) {
            // Later ticks return at once, so a single alert is raised however far the clock runs.
            if (++ticks > 1)
                return;
            // The key of the due row is left with the controller, whose delegate needs it to find
            // the row when the alert's button is tapped.
            root.setNRemainderIndex(kCreatetime);
            auto alert = std::make_shared<qk::AlertView>(
                "万年历", "x", root.alarmAlertDelegate(), "关闭", std::vector<qk::Text> { "查看详情" });
            alert->show();
        });
        ASSERT_TRUE(stage.launch());
        // At 19 seconds no tick has come, and at 20.5 the first one has: the period is 20 seconds.
        stage.harness->advance(19);
        EXPECT_EQ(topAlert(), nullptr);
        stage.harness->advance(1.5);
        ASSERT_NE(topAlert(), nullptr);
        if (!c.page) {
            // The row is deleted between the alert and the tap, so the delegate looks up a key
            // that no longer exists. It must then open nothing.
            ASSERT_TRUE(QKGlobal::SaveTovazodezadDataBase(
                "delete from bmemo where createtime=?", { QKGlobal::SqlValue(kCreatetime) }));
        }
        stage.opened.clear();
        ASSERT_TRUE(stage.harness->tap("查看详情"));
        if (!c.page) {
            EXPECT_TRUE(stage.opened.empty());
            continue;
        }
        ASSERT_EQ(stage.opened.size(), 1u);
        EXPECT_EQ(stage.opened[0].page, *c.page);
        // The editor gets its keys in whole seconds, the stored milliseconds divided by 1000 with
        // the remainder dropped: 1590200000123 becomes 1590200000 and 1590233400456 becomes
        // 1590233400.
        EXPECT_EQ(stage.opened[0].editorKeys(), (std::pair<std::int64_t, std::int64_t> { 1590200000, 1590233400 }));
        EXPECT_EQ(stage.opened[0].controller->view()->superview(), &stage.rootView());
    }
}

TEST(MainScreenAlarm, TheTickRunsWhenRegisteredAfterTheViewLoaded)
{
    MainScreenStage stage;
    ASSERT_TRUE(stage.launch());
    int ticks = 0;
    // The timer is already running when the callback arrives, so the screen has to look it up at
    // each tick and not just once at load time.
    QKRootViewController::setOnTimer([&](QKRootViewController&) { ++ticks; });
    stage.harness->advance(20.5);
    EXPECT_EQ(ticks, 1);
    // The clock now stands at 60.5 seconds, past the ticks at 20, 40 and 60.
    stage.harness->advance(40);
    EXPECT_EQ(ticks, 3);
}

TEST(MainScreenAlarm, TheCloseButtonDoesNothing)
{
    MainScreenStage stage;
    ASSERT_TRUE(stage.launch());
    stage.opened.clear();
    auto alert = std::make_shared<qk::AlertView>(
        "万年历", "x", stage.root().alarmAlertDelegate(), "关闭", std::vector<qk::Text> { "查看详情" });
    alert->show();
    // The controller points at an existing row, so an unopened page is due to the button chosen
    // and not to a failed lookup.
    stage.root().setNRemainderIndex(2); // a festival row of the seed database
    ASSERT_TRUE(stage.harness->tap("关闭"));
    EXPECT_TRUE(stage.opened.empty());
    EXPECT_EQ(topAlert(), nullptr);
}

// One-time upgrades.

TEST(MainScreenUpgrades, FirstLaunchRunsThemOnceAndMarksTheDefaultsWhenTheirRowsLanded)
{
    // Tells whether the row the second upgrade adds is in the database. The row is deleted before
    // each launch here, so finding it means the upgrade put it there.
    auto hasRow770 = [] {
        return !QKGlobal::SelectVireCalendarBySql("select createtime from bmemo where createtime=770", 1).empty();
    };
    auto& defaults = qk::UserDefaults::standard();
    {
        // Quit one second after the launch: nothing ran, so nothing is recorded as done.
        MainScreenStage stage(
            { .before = [] { QKGlobal::SaveTovazodezadDataBase("delete from bmemo where createtime=770"); } });
        ASSERT_TRUE(stage.launch());
        // The steps run one after the other: nothing at 1 second, the first key by 3 seconds, the
        // second key and its row by 4.
        stage.harness->advance(1.0);
        EXPECT_EQ(defaults.stringForKey("updateBaseFlag"), "");
        EXPECT_EQ(defaults.stringForKey("addDataAndColumn"), "");
        stage.harness->advance(2.0);
        EXPECT_EQ(defaults.stringForKey("updateBaseFlag"), "更新完成");
        EXPECT_EQ(defaults.stringForKey("addDataAndColumn"), "");
        EXPECT_FALSE(hasRow770());
        stage.harness->advance(1.0);
        // The row is checked together with the key, since the key may stand only once the data it
        // vouches for is in place.
        EXPECT_TRUE(hasRow770());
        EXPECT_EQ(defaults.stringForKey("addDataAndColumn"), "添加数据和栏目");
    }
    {
        // A later launch: the keys are there, so the row removed meanwhile stays away.
        MainScreenStage stage({ .before = [] {
            // The two keys are set to the very texts that the first launch stored, so this launch
            // finds both upgrades recorded as done.
            auto& kept = qk::UserDefaults::standard();
            kept.setObject("updateBaseFlag", qk::Plist("更新完成"));
            kept.setObject("addDataAndColumn", qk::Plist("添加数据和栏目"));
            QKGlobal::SaveTovazodezadDataBase("delete from bmemo where createtime=770");
        } });
        ASSERT_TRUE(stage.launch());
        // Ten seconds go well beyond the times at which both upgrades ran on the first launch, so
        // the row's absence is not a matter of waiting too briefly.
        stage.harness->advance(10);
        EXPECT_FALSE(hasRow770());
        // The column repair runs on every launch.
        EXPECT_FALSE(qk::UserDefaults::standard().stringForKey("BackUpRestore").empty());
    }
}

// Rating prompt.

TEST(MainScreenRating, PromptsOnTheListedLaunchesAndStopsAfterRatingNow)
{
    // Launches with a stored launch counter, checks that nothing is asked within the first 7
    // seconds, then hands the stage to the caller at 8.5 seconds, just after the rating step. The
    // stage ends with the call, so anything needed later must be copied out.
    auto launchWithCounter = [](const char* counter, std::function<void(MainScreenStage&)> then) {
        MainScreenStage stage({ .before = [&] { writeSettings({ { "QKSETTINGS_FLAG", qk::Plist(counter) } }); } });
        ASSERT_TRUE(stage.launch());
        stage.harness->advance(7);
        EXPECT_EQ(topAlert(), nullptr);
        stage.harness->advance(1.5);
        then(stage);
    };
    // These counters bring no prompt, while 5 and 9 below do. 33 lies just above the 32 that is
    // stored after rating, so counting on from there does not start the prompts again.
    for (const char* counter : { "1", "4", "6", "33" })
        launchWithCounter(counter, [&](MainScreenStage&) { EXPECT_EQ(topAlert(), nullptr) << counter; });
    std::string stored;
    launchWithCounter("5", [&](MainScreenStage& stage) {
        ASSERT_NE(topAlert(), nullptr);
        EXPECT_EQ(topAlert()->title(), "请给予评价，您的认可是我们前进的动力！");
        EXPECT_EQ(topAlert()->tag(), 21);
        stage.harness->saveScreenshot("rating-prompt-320x568");
        EXPECT_EQ(topAlert()->buttonTitleAtIndex(1), "下次再说");
        // The counter has already gone from 5 to 6 when the prompt appears, before any button is
        // tapped, so quitting with the prompt open still counts as a launch.
        EXPECT_EQ(qk::Plist::readFile(QKGlobal::filePath("QKSettings.plist")).get("QKSETTINGS_FLAG").string(), "6");
        ASSERT_TRUE(stage.harness->tap("现在评价"));
        // The file is read while the stage is still alive and kept in a variable outside, since
        // the check on it comes after the stage is gone.
        stored = qk::Plist::readFile(QKGlobal::filePath("QKSettings.plist")).get("QKSETTINGS_FLAG").string();
        EXPECT_EQ(qk::Outbox::openedURLs(), std::vector { QKGlobal::StoreReviewURL(QKGlobal::kStoreIdThisApp) });
    });
    EXPECT_EQ(stored, "32");
    launchWithCounter("9", [&](MainScreenStage& stage) {
        ASSERT_TRUE(stage.harness->tap("下次再说"));
        // Putting it off leaves the ordinary count, 9 + 1 = 10, and not the 32 of a rating, so
        // later listed launches can ask again.
        EXPECT_EQ(qk::Plist::readFile(QKGlobal::filePath("QKSettings.plist")).get("QKSETTINGS_FLAG").string(), "10");
        EXPECT_TRUE(qk::Outbox::openedURLs().empty());
    });
}

// Server parameters.

TEST(MainScreenParameters, TheFetchStoresWhatEachVariantCarries)
{
    // `slot22` and `shouXiala` are the two stored values after the fetch, and `written` tells
    // whether the settings file was written again, even with both values unchanged.
    struct Case {
        const char* name;
        std::optional<qk::ContentServer::Fixture> fixture; // none: no file on the server (404)
        std::string slot22;
        int shouXiala;
        bool written;
    };
    // Wraps a body in a successful answer, for the cases that differ in content alone.
    auto ok = [](std::string body) { return qk::ContentServer::Fixture { 200, std::move(body) }; };
    // The two values are independent: `canshu` goes to slot 22 and `bannercanshu` to ShouXiala,
    // and one missing leaves the other in effect. A number may come as text or as a number, "3"
    // and 3 both giving 3. A successful answer that cannot be read keeps both old values but still
    // writes the file; an error status leaves the file untouched.
    const std::vector<Case> cases {
        { "full", ok(R"({"kaiping":{"canshu":"abc","bannercanshu":"3"}})"), "abc", 3, true },
        { "only canshu", ok(R"({"kaiping":{"canshu":"abc"}})"), "abc", 1, true },
        { "only bannercanshu", ok(R"({"kaiping":{"bannercanshu":3}})"), "old", 3, true },
        { "not JSON", ok("<html>502 Bad Gateway</html>"), "old", 1, true },
        { "1.2 MB of nested arrays", ok(qk::HostileFiles::nestedJson(600000)), "old", 1, true },
        { "404", std::nullopt, "old", 1, false },
        { "server error", qk::ContentServer::Fixture { 500, "{}" }, "old", 1, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cache has 46 entries with "old" at index 22 and empty texts elsewhere, so a kept
        // value can be told from a replaced one.
        qk::Plist cache = qk::Plist::array();
        for (int i = 0; i < 46; ++i)
            cache.append(qk::Plist(i == 22 ? "old" : ""));
        MainScreenStage stage({ .before = [&] {
            writeSettings({ { "QKSettings_Huancun", cache }, { "ShouXiala", qk::Plist(1) } });
        } });
        if (c.fixture)
            stage.server.setFixture("/apk/canshu.txt", *c.fixture);
        std::string file = QKGlobal::filePath("QKSettings.plist");
        // The file's raw bytes are kept from before the launch, so that a rewrite shows even when
        // the two values read back the same.
        auto before = qk::files::read(file);
        ASSERT_TRUE(stage.launch());
        // An empty queue means the answer has been dealt with; reading the file earlier could
        // catch it before the write.
        ASSERT_TRUE(stage.waitFor([&] { return stage.root().netWorkQueue()->requestsCount() == 0; }));
        auto asked = stage.server.server().requests();
        // Exactly one request goes out for each launch, so a failed answer is not asked for again.
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].path, "/apk/canshu.txt");
        qk::Plist stored = qk::Plist::readFile(file);
        EXPECT_EQ(stored.get("QKSettings_Huancun").at(22).string(), c.slot22);
        EXPECT_EQ(stored.get("ShouXiala").integer(), c.shouXiala);
        EXPECT_EQ(qk::files::read(file) != before, c.written);
        // The parsed answer is kept by the controller just when it carried something usable, which
        // the case shows by a value that moved away from its starting "old" or 1.
        EXPECT_EQ(stage.root().weatherInfoDic().has_value(), c.slot22 != "old" || c.shouXiala != 1);
    }
}

TEST(MainScreenParameters, ALateAnswerKeepsThatLaunchsRatingStep)
{
    // Held back until the clock has passed the rating step: the test lets the answer go; the clock
    // runs on without waiting for it.
    auto counterTwo = [] { writeSettings({ { "QKSETTINGS_FLAG", qk::Plist("2") } }); };
    MainScreenStage stage({ .before = counterTwo, .awaitNetwork = false });
    stage.server.setFixture(
        "/apk/canshu.txt", { 200, R"({"kaiping":{"canshu":"late"}})", "text/plain", std::chrono::minutes(5) });
    ASSERT_TRUE(stage.launch());
    stage.harness->advance(9);
    // The answer is let go only now, at 9 seconds, so that it arrives after the counter has been
    // raised. Released earlier, it would not put the two writes in the order this test is about.
    stage.server.server().releaseHeld();
    ASSERT_TRUE(stage.waitFor([&] { return stage.root().netWorkQueue()->requestsCount() == 0; }));
    qk::Plist stored = qk::Plist::readFile(QKGlobal::filePath("QKSettings.plist"));
    EXPECT_EQ(stored.get("QKSettings_Huancun").at(22).string(), "late");
    // The settings written with the answer keep the launch's step, counted 8 s in: they used to be
    // written with the counter read at launch, and the rating prompt came again the next launch.
    EXPECT_EQ(stored.get("QKSETTINGS_FLAG").string(), "3");
}

// The recommended-apps entry and the native-ad strip.

TEST(MainScreenEntry, TheSwitchChoosesBetweenTheEntryAndTheStrip)
{
    // The entry and the strip exclude each other: 1 shows the entry, 2 shows the strip and
    // requests an ad, and the other values tried show neither and request nothing.
    struct Case {
        int wall;
        bool entryShown, stripShown, adRequested;
    };
    for (auto c : { Case { 1, true, false, false }, Case { 2, false, true, true }, Case { 0, false, false, false },
             Case { 5, false, false, false } }) {
        SCOPED_TRACE(c.wall);
        MainScreenStage stage;
        ASSERT_TRUE(stage.launch());
        // The switch is set after the launch and applied by calling showJingPingWall directly, so
        // each case starts from the same freshly launched screen.
        stage.app->wall = c.wall;
        stage.root().showJingPingWall();
        stage.harness->advance(0.5);
        EXPECT_EQ(!stage.root().douMengListView->isHidden(), c.entryShown);
        EXPECT_EQ(!stage.root().nativeView->isHidden(), c.stripShown);
        auto requests = qk::AdNetwork::requests();
        // Kind, placement and publisher must all match in a single request; a request for some
        // other placement does not count as one for the home screen.
        bool requested = std::any_of(requests.begin(), requests.end(), [](const qk::AdNetwork::Request& r) {
            return r.kind == qk::AdNetwork::Request::Kind::Load
                && r.placementId == QKRootViewController::kHomePlacementId
                && r.publisherId == QKRootViewController::kPublisherId;
        });
        EXPECT_EQ(requested, c.adRequested);
        // The picture is found by its tag inside the entry. It must be loaded even in the cases
        // where the entry itself stays hidden.
        auto* entryPicture = dynamic_cast<qk::ImageView*>(stage.root().douMengListView->viewWithTag(2001));
        ASSERT_NE(entryPicture, nullptr);
        EXPECT_TRUE(entryPicture->image());
    }
}

TEST(MainScreenEntry, ALoadedAdShowsItsPictureAndATapRecordsTheVisit)
{
    for (auto device : { DeviceClass::Phone4, DeviceClass::Phone55 }) {
        MainScreenStage stage({ .device = device });
        // A picture from the application's own resources serves as the ad's picture, delivered by
        // the test server, so the download path is really used.
        std::string png = *qk::files::read(qk::Sandbox::pathForResource("hongsedian@2x", "png"));
        stage.server.addFile("/ads/strip.png", png);
        qk::AdNetwork::setAnswer(
            qk::NativeAd { .mediaURL = stage.server.url("/ads/strip.png"), .clickURL = "http://127.0.0.1:9/ad" });
        ASSERT_TRUE(stage.launch());
        stage.app->wall = 2;
        // The strip's frame is taken before it is shown, because on the wide phone showing it
        // moves and resizes it.
        const Rect before = stage.root().nativeView->frame();
        stage.root().showJingPingWall();
        // The picture arrives over the network, so the test waits for it instead of advancing by a
        // fixed time.
        ASSERT_TRUE(stage.waitFor([&] { return static_cast<bool>(stage.root().nativeImageView->image()); }));
        auto& strip = *stage.root().nativeView;
        if (device == DeviceClass::Phone55) {
            // On the wide phone the strip moves 10 points left and 5 up and becomes 130 x 44 with
            // a corner radius of 20. On the narrow one the frame stays as it was and the radius is
            // 19.
            EXPECT_EQ(strip.frame(), (Rect { before.x() - 10, before.y() - 5, 130, 44 }));
            EXPECT_EQ(strip.cornerRadius(), 20);
        } else {
            EXPECT_EQ(strip.frame(), before);
            EXPECT_EQ(strip.cornerRadius(), 19);
        }
        // Without clipping, the square corners of the ad's picture would stick out beyond the
        // strip's rounded ones.
        EXPECT_TRUE(strip.clipsToBounds());

        ASSERT_TRUE(stage.harness->tap("nativeButton"));
        auto& defaults = qk::UserDefaults::standard();
        // The visit is stored as the clock's date, with the flag next to it; the daily rule
        // compares that date when the screen appears again.
        EXPECT_EQ(defaults.stringForKey("jinPin"), "2020-05-23");
        EXPECT_EQ(defaults.stringForKey("flag"), "1");
        using Kind = qk::AdNetwork::Request::Kind;
        std::vector<Kind> kinds;
        for (auto& request : qk::AdNetwork::requests())
            kinds.push_back(request.kind);
        // The whole list is compared, so the order counts and so does the number: one load, one
        // impression once the picture is shown, and one click for the tap.
        EXPECT_EQ(kinds, (std::vector<Kind> { Kind::Load, Kind::Impression, Kind::Click }));
    }
}

TEST(MainScreenEntry, AFailedAdOnlyLogs)
{
    MainScreenStage stage;
    ASSERT_TRUE(stage.launch());
    stage.app->wall = 2;
    // No answer has been set for the ad network in this test, so the request fails.
    stage.root().showJingPingWall();
    stage.harness->advance(0.5);
    // The failure does not take the strip away again; it stays visible without a picture.
    EXPECT_FALSE(stage.root().nativeView->isHidden());
    EXPECT_FALSE(stage.root().nativeImageView->image());
    auto log = stage.m_sandbox.logLines();
    EXPECT_TRUE(std::any_of(log.begin(), log.end(),
        [](const std::string& line) { return line.find("<Native Ad error = no ad available>") != std::string::npos; }));
}

// The switch at 1 shows the entry and offers the list: a tap there opens it (it used to only note
// the visit). Values that show no entry open nothing.
TEST(MainScreenEntry, TheEntryRecordsTheVisitAndOpensTheWallWhereTheSwitchOffersIt)
{
    struct Case {
        int wall;
        bool opens;
    };
    for (auto c : { Case { 1, true }, Case { 2, true }, Case { 0, false }, Case { 5, false } }) {
        SCOPED_TRACE(c.wall);
        MainScreenStage stage;
        ASSERT_TRUE(stage.launch());
        // The never-shown wall page is not built by the launch, only once something asks for it.
        EXPECT_TRUE(std::none_of(stage.opened.begin(), stage.opened.end(),
            [](const auto& opened) { return opened.page == "AWTableViewController"; }));
        // The first call builds the wall page and the second one below returns the same object, so
        // the page is made once and then kept.
        auto wallPage = stage.root().portraitAdWallController();
        ASSERT_FALSE(stage.opened.empty());
        const auto& made = stage.opened.back();
        EXPECT_EQ(made.page, "AWTableViewController");
        EXPECT_EQ(made.as<AWTableViewControllerArguments>().publisherId, QKRootViewController::kPublisherId);
        EXPECT_EQ(made.as<AWTableViewControllerArguments>().placementId, QKRootViewController::kWallPlacementId);
        EXPECT_EQ(wallPage, made.controller);
        EXPECT_EQ(stage.root().portraitAdWallController(), wallPage);
        // `made` refers to an element of this list and must not be used after the clear.
        stage.opened.clear();

        stage.app->wall = c.wall;
        stage.app->apple = 1;
        // The stored date is three days old, so today's date below can only come from pressing the
        // entry.
        qk::UserDefaults::standard().setObject("jinPin", qk::Plist("2020-05-20"));
        stage.root().showJingPingWall();
        // The red dot is made visible by hand, so that a hidden dot at the end is the work of the
        // press.
        stage.root().hongsePointImageView->setHidden(false);
        stage.root().pressjingpin();
        // The visit is recorded for every value of the switch, including those that open nothing.
        EXPECT_EQ(qk::UserDefaults::standard().stringForKey("jinPin"), "2020-05-23");
        EXPECT_EQ(qk::UserDefaults::standard().stringForKey("flag"), "1");
        if (!c.opens) {
            EXPECT_TRUE(stage.opened.empty());
            // Where no list opens, the dot stays, although the visit has been noted.
            EXPECT_FALSE(stage.root().hongsePointImageView->isHidden());
        } else {
            // The list that opens is a page made by the press itself, distinct from the wall page
            // built above, and it is pushed on the navigation stack.
            ASSERT_EQ(stage.opened.size(), 1u);
            EXPECT_EQ(stage.opened[0].as<AWTableViewControllerArguments>().ruKouFlag, "2");
            EXPECT_EQ(stage.app->navigation->topViewController(), stage.opened[0].controller.get());
            EXPECT_TRUE(stage.root().hongsePointImageView->isHidden());
        }
    }
}

TEST(MainScreenEntry, AppearingAppliesTheDailyRule)
{
    MainScreenStage stage;
    ASSERT_TRUE(stage.launch());
    auto& defaults = qk::UserDefaults::standard();
    // The first appearance only notes the date.
    EXPECT_EQ(defaults.stringForKey("jinPin"), "2020-05-23");
    stage.app->wall = 1;
    stage.app->apple = 1;
    // Yesterday's date with the flag set describes a visit on an earlier day, which is what lets
    // the strip and the dot appear again today.
    defaults.setObject("jinPin", qk::Plist("2020-05-22"));
    defaults.setObject("flag", qk::Plist("1"));
    // Back from a pushed page, the screen appears again.
    auto appearAgain = [&] {
        // Any pushed page would do here; covering the main screen and coming back is what makes it
        // appear again.
        stage.root().OpenTixing();
        stage.harness->advance(1);
        stage.app->navigation->popViewController(qk::Animated::No);
        stage.harness->advance(1);
    };
    appearAgain();
    EXPECT_FALSE(stage.root().nativeView->isHidden());
    EXPECT_FALSE(stage.root().hongsePointImageView->isHidden());

    // Back from the auspicious-day search: both entries go.
    stage.root().douMengListView->setHidden(false);
    // The flag marks a return from the search. It holds for one appearance: `zheji` is false again
    // once that appearance has been handled.
    stage.root().setDescInfo(true);
    // Strip and entry are both made visible first, so that finding them hidden afterwards shows
    // the rule at work.
    stage.root().nativeView->setHidden(false);
    appearAgain();
    EXPECT_TRUE(stage.root().nativeView->isHidden());
    EXPECT_TRUE(stage.root().douMengListView->isHidden());
    EXPECT_TRUE(stage.root().hongsePointImageView->isHidden()) << "the red dot goes with its entry";
    EXPECT_FALSE(stage.root().zheji());

    // The today button runs the rule again while a switch is on.
    defaults.setObject("jinPin", qk::Plist("2020-05-23"));
    stage.harness->tap("btnToday");
    EXPECT_TRUE(stage.root().hongsePointImageView->isHidden());
}
