// What the almanac page paints, pixel by pixel: on every phone and in both scripts no text runs
// into another text or across a rule of the frame, and no single-line label cuts its text.
#include "AlmanacPageStage.h"
#include "AlmanacTestSupport.h"

#include "almanac/AlmanacActivities.h"
#include "almanac/Sexagenary.h"
#include "platform/foundation/Strings.h"
#include "platform/graphics/TextLayout.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TextView.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace {

using Pixels = std::set<std::pair<int, int>>;

bool isText(const qk::View& view)
{
    return dynamic_cast<const qk::Label*>(&view) || dynamic_cast<const qk::TextView*>(&view);
}

// The pixels (at one pixel a point, in the content view's coordinates) that `only` paints when
// every other view of the content view is hidden, within its frame widened by `margin`.
Pixels inkOf(qk::View& content, qk::View& only, double margin)
{
    std::vector<std::pair<qk::View*, bool>> saved;
    for (const auto& child : content.subviews()) {
        saved.emplace_back(child.get(), child->isHidden());
        child->setHidden(child.get() != &only);
    }
    auto background = content.backgroundColor();
    content.setBackgroundColor(qk::Color::clear());
    qk::Image picture = content.snapshot(1);
    content.setBackgroundColor(background);
    for (auto [view, hidden] : saved)
        view->setHidden(hidden);

    Pixels ink;
    qk::Rect area = only.frame().insetBy(-margin, -margin);
    int x0 = std::max(0, int(area.x())), y0 = std::max(0, int(area.y()));
    int x1 = std::min(picture.pixelWidth(), int(area.maxX()) + 1);
    int y1 = std::min(picture.pixelHeight(), int(area.maxY()) + 1);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (picture.pixel(x, y).a > 0.35)
                ink.emplace(x, y);
    return ink;
}

struct Case {
    qk::DeviceClass device;
    const char* name;
};
constexpr Case kDevices[] { { qk::DeviceClass::Phone35, "320x480" }, { qk::DeviceClass::Phone4, "320x568" },
    { qk::DeviceClass::Phone47, "375x667" }, { qk::DeviceClass::Phone55, "414x736" } };

// Of 2025, the day whose suitable and avoided lists are longest together.
qk::CivilDate longestActivitiesDay()
{
    qk::CivilDate best { 2025, 1, 1 };
    std::size_t longest = 0;
    for (qk::CivilDate day { 2025, 1, 1 }; day <= qk::CivilDate { 2025, 12, 31 }; day = qk::addDays(day, 1)) {
        DayAlmanac almanac = almanacOf(day);
        auto activities = AlmanacActivities::select(almanac.officerIndex, almanac.dayIndex, AlmanacScript::Simplified);
        if (!activities)
            continue;
        std::size_t length = qk::utf8::length(activities->YiString) + qk::utf8::length(activities->JiString);
        if (length > longest) {
            longest = length;
            best = day;
        }
    }
    return best;
}

void checkPage(AlmanacPage& stage, const std::string& trace)
{
    SCOPED_TRACE(trace);
    auto& page = *stage.page;
    qk::View& content = *page.writeView;
    stage.host->window->paint();

    std::vector<qk::View*> texts;
    for (const auto& child : content.subviews())
        if (!child->isHidden() && isText(*child))
            texts.push_back(child.get());
    std::vector<Pixels> inks;
    for (auto* text : texts)
        inks.push_back(inkOf(content, *text, 30));

    // Text against text.
    for (std::size_t a = 0; a < texts.size(); ++a) {
        for (std::size_t b = a + 1; b < texts.size(); ++b) {
            const Pixels& small = inks[a].size() < inks[b].size() ? inks[a] : inks[b];
            const Pixels& large = inks[a].size() < inks[b].size() ? inks[b] : inks[a];
            // Glyphs closer than a point count as touching, even where their strokes interleave.
            int shared = 0;
            for (const auto& [x, y] : small)
                for (int dx = -1; dx <= 1; ++dx)
                    for (int dy = -1; dy <= 1; ++dy)
                        shared += large.contains({ x + dx, y + dy }) ? 1 : 0;
            EXPECT_EQ(shared, 0) << texts[a]->name() << " runs into " << texts[b]->name();
        }
    }
    // Text against the rules of the frame (views of the page, outside the content view).
    for (const auto& rule : { page.oneLine, page.twoLine, page.threeLine, page.fourLine, page.fiveLine, page.sevenLine,
             page.topLine, page.dowmLine }) {
        qk::Rect line = rule->convertRectTo(rule->bounds(), &content);
        for (std::size_t i = 0; i < texts.size(); ++i) {
            int crossing = 0;
            for (const auto& [x, y] : inks[i])
                crossing += line.insetBy(-0.5, -0.5).contains({ x + 0.5, y + 0.5 }) ? 1 : 0;
            EXPECT_EQ(crossing, 0) << texts[i]->name() << " crosses " << rule->name();
        }
    }
    // Text against the corner ornaments.
    for (const auto& corner : { page.leftTopImage, page.rightTopImage, page.leftDownImage, page.rightDownImage }) {
        qk::Rect box = corner->convertRectTo(corner->bounds(), &content);
        for (std::size_t i = 0; i < texts.size(); ++i) {
            int covered = 0;
            for (const auto& [x, y] : inks[i])
                covered += box.contains({ x + 0.5, y + 0.5 }) ? 1 : 0;
            EXPECT_EQ(covered, 0) << texts[i]->name() << " runs into " << corner->name();
        }
    }
    // The activity lists break only between words: each of their lines fits the text view's
    // text box, so the view does not break it again.
    for (auto* text : texts) {
        auto* view = dynamic_cast<qk::TextView*>(text);
        if (!view)
            continue;
        for (const auto& line : qk::split(view->text(), "\n"))
            EXPECT_LE(
                qk::TextLayout::measure(line, view->font()).width, view->frame().width() - 2 * qk::TextView::textInset)
                << view->name() << " breaks \"" << line << "\"";
    }
    // A label of one line shows its whole text.
    for (auto* text : texts) {
        auto* label = dynamic_cast<qk::Label*>(text);
        if (!label || label->numberOfLines() != 1 || label->text().empty())
            continue;
        double width = qk::TextLayout::measure(label->text(), label->font()).width;
        EXPECT_LE(width, label->frame().width()) << label->name() << " cuts \"" << label->text() << "\"";
    }
}

} // namespace

TEST(AlmanacInk, NoTextRunsIntoAnotherOrIsCutOnAnyPhone)
{
    qk::CivilDate longest;
    {
        qk::SandboxGuard sandbox { { .bundle = qk::builtBundle() } };
        longest = longestActivitiesDay();
    }
    const qk::CivilDate days[] { { 2025, 7, 25 }, longest };
    for (const auto& device : kDevices) {
        for (Script script : { Script::Simplified, Script::Traditional }) {
            for (const auto& day : days) {
                AlmanacPage stage(device.device, script, { day.year, std::int8_t(day.month), std::int8_t(day.day) },
                    "2025-07-25 10:00:00");
                checkPage(stage,
                    std::string(device.name) + (script == Script::Traditional ? " traditional " : " simplified ")
                        + dateText(day));
            }
        }
    }
}
