// The whole program in the traditional script, walked the way a user walks it: every page below
// must show its texts, fixed captions and downloaded content alike, as the traditional script
// writes them. A page passes when OpenCC's own conversion would change none of its visible texts
// (the few words the calendar keeps in both scripts aside).
#include "WholeProgramRun.h"
#include "app/QKCalendarAppDelegate.h"
#include "app/QKRootViewController.h"
#include "calendar/TdCalendarView.h"
#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalFiles.h"
#include "engine/QKGlobalScript.h"
#include "engine/QKGlobalSettings.h"
#include "memo/QKGlobalReminders.h"
#include "pages/PageRegistry.h"
#include "pages/SubsystemCalls.h"
#include "pages/Subsystems.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/ScriptConverter.h"
#include "platform/graphics/Image.h"
#include "platform/net/ServiceURLs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "testing/AppHarness.h"
#include "testing/LocalContentServer.h"
#include "testing/SandboxGuard.h"
#include "userdata/BmemoStore.h"
#include "userdata/MemoCategories.h"
#include "userdata/QKGlobalDatabase.h"
#include "userdata/UserFestivalIndex.h"
#include "userdata/YearlyRecord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <tuple>
#include <utility>

namespace {

// The program in the script given (1 traditional).
struct TraditionalRun : WholeProgramRun {
    explicit TraditionalRun(int script = 1, std::string dateTime = "2026-05-20 10:00:00")
        : WholeProgramRun({ .script = script, .dateTime = std::move(dateTime) })
    {
    }
};

// The texts of a view-tree dump that a user sees: the quoted ones after each view's frame,
// outside hidden views, each whole with its line breaks (the dump writes them \n).
std::vector<std::string> visibleTexts(const std::string& dump)
{
    std::vector<std::string> texts;
    std::istringstream lines(dump);
    constexpr std::size_t kNone = std::string::npos;
    std::size_t hiddenBelow = kNone; // the depth of the hidden view being skipped
    for (std::string line; std::getline(lines, line);) {
        std::size_t depth = line.find_first_not_of(' ');
        if (hiddenBelow != kNone && depth > hiddenBelow)
            continue;
        hiddenBelow = kNone;
        std::size_t frameEnd = line.find(')');
        if (frameEnd == std::string::npos)
            continue;
        std::string details = line.substr(frameEnd + 1);
        if (details.starts_with(" hidden")) {
            hiddenBelow = depth;
            continue;
        }
        // Every quoted text of the details, a backslash escaping the character after it.
        std::optional<std::string> open;
        for (std::size_t i = 0; i < details.size(); ++i) {
            char c = details[i];
            if (open && c == '\\' && i + 1 < details.size()) {
                char escaped = details[++i];
                *open += escaped == 'n' ? '\n' : escaped == 'r' ? '\r' : escaped;
            } else if (c == '"' && open)
                texts.push_back(*std::exchange(open, std::nullopt));
            else if (c == '"')
                open.emplace();
            else if (open)
                *open += c;
        }
    }
    return texts;
}

// The visible texts that OpenCC's simplified-to-traditional conversion would still change.
std::vector<std::string> simplifiedTexts(const std::string& dump)
{
    std::vector<std::string> simplified;
    for (const auto& text : visibleTexts(dump)) {
        if (std::ranges::find(QKGlobal::kKeptWholeInTraditional, text) != QKGlobal::kKeptWholeInTraditional.end())
            continue;
        std::string checked = text;
        for (std::string_view kept : QKGlobal::kKeptInTraditional)
            for (std::size_t at; (at = checked.find(kept)) != std::string::npos;)
                checked.erase(at, kept.size());
        if (qk::ScriptConverter::shared().toTraditional(checked).value() != checked)
            simplified.push_back(text);
    }
    return simplified;
}

struct Visit {
    const char* page;
    const char* steps; // script lines from the main screen to the page
    const char* shows = nullptr; // a word the calendar writes alike in both scripts, shown as written
};

// From the main screen to each page.
const Visit kVisits[] = {
    { "weather", "tap btnhuangli\nadvance 3" },
    { "information", "tap btntianqi\nadvance 3" },
    { "information cards", "tap btntianqi\nadvance 3\ntap openTabViewController\nadvance 2" },
    { "memo list", "tap btnruredur\nadvance 2" },
    { "notes", "tap btnruredur\nadvance 2\ntap OpenTixing\nadvance 2" },
    { "memo editor", "tap AddActrionButton\nadvance 1\ntap btnMore\nadvance 1" },
    { "date wheel", "tap AddActrionButton\nadvance 1\ntap btnSelectDate\nadvance 1" },
    { "tools", "tap btnshezhi\nadvance 2" },
    { "almanac dates", "tap btnshezhi\nadvance 2\ntap entry102\nadvance 3" },
    { "dream book", "tap btnshezhi\nadvance 2\ntap entry104\nadvance 2" },
    { "dream category", "tap btnshezhi\nadvance 2\ntap entry104\nadvance 2\ntap btn1\nadvance 2" },
    { "zodiac", "tap btnshezhi\nadvance 2\ntap entry106\nadvance 2" },
    { "car limit", "tap btnshezhi\nadvance 2\ntap entry109\nadvance 3" },
    { "unit conversion", "tap btnshezhi\nadvance 2\ntap entry110\nadvance 2" },
    { "length conversion", "tap btnshezhi\nadvance 2\ntap entry110\nadvance 2\ntap selectPress11\nadvance 2",
        "里" }, // not 裏
    { "date calculation", "tap btnshezhi\nadvance 2\ntap entry111\nadvance 2\ntap getDateCount\nadvance 1" },
    { "boy or girl", "tap btnshezhi\nadvance 2\ntap entry112\nadvance 2" },
    { "star sign", "tap btnshezhi\nadvance 2\ntap entry113\nadvance 3" },
    { "browser", "tap btnshezhi\nadvance 2\ntap entry115\nadvance 3" },
    { "settings", "tap btnshezhi\nadvance 2\ntap settingBtn\nadvance 1" },
};

TEST(TraditionalScript, EveryPageShowsItsTextsInTheTraditionalScript)
{
    for (const auto& visit : kVisits) {
        SCOPED_TRACE(visit.page);
        // Each page from a launch of its own, as the way back differs from page to page.
        TraditionalRun run;
        ASSERT_TRUE(run.harness->launch());
        run.harness->advance(3);
        std::istringstream steps(visit.steps);
        std::ostringstream out;
        ASSERT_TRUE(run.harness->runScript(steps, out)) << out.str();
        std::string dump = run.harness->dump();
        std::string named;
        for (const auto& text : simplifiedTexts(dump))
            named += " \"" + text + "\"";
        EXPECT_TRUE(named.empty()) << "still simplified:" << named;
        if (visit.shows) {
            EXPECT_TRUE(std::ranges::count(visibleTexts(dump), std::string(visit.shows)) > 0) << visit.shows << " in\n"
                                                                                              << dump;
        }
    }
}

// The jokes are classical Chinese, where 云 is "said" and 不准 "not allowed": in the traditional
// script they keep both, and a cloud is 雲, on the information page's joke card and on the joke
// page it opens. A joke from the content server is converted as the built-in ones are; a built-in
// one, already in the traditional script, is not spoilt by a second conversion.
TEST(TraditionalScript, TheJokesKeepTheirClassicalWords)
{
    struct Case {
        const char* name;
        const char* dateTime;
        const char* served; // the content server's joke of the day; none: the server is down
        std::vector<std::string> shown, notShown;
    };
    const Case cases[] = {
        { "from the content server", "2026-05-20 10:00:00", "答云不准|||客问何往，答云：“不准去。”仰见白云飞。",
            { "答云不准", "客問何往，答云：“不准去。”仰見白雲飛。" }, { "答雲", "不準" } },
        { "built in", "2026-02-17 10:00:00", nullptr, { "答云：" }, { "答雲" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TraditionalRun run(1, c.dateTime);
        if (c.served)
            run.server.addFile(std::string("humorous/") + std::string(c.dateTime).substr(0, 4)
                    + std::string(c.dateTime).substr(5, 2) + std::string(c.dateTime).substr(8, 2) + ".txt",
                c.served);
        else
            run.server.server().stop();
        auto steps = [&](const char* script) {
            std::istringstream lines(script);
            std::ostringstream out;
            return run.harness->runScript(lines, out);
        };
        ASSERT_TRUE(run.harness->launch());
        run.harness->advance(3);
        ASSERT_TRUE(steps("tap btntianqi\nadvance 3"));
        auto* card = run.harness->find<qk::Label>("text2");
        ASSERT_NE(card, nullptr) << run.harness->dump();
        if (c.served) {
            EXPECT_EQ(card->shownRuns().shown(), " 答云不准");
        }
        for (const auto& word : c.notShown)
            EXPECT_EQ(card->shownRuns().shown().find(word), std::string::npos) << card->shownRuns().shown();
        ASSERT_TRUE(steps("tap PressButtonXiaohua\nadvance 2"));
        ASSERT_NE(run.harness->find<qk::View>("contestTextView"), nullptr) << run.harness->dump();
        std::string page;
        for (const auto& text : visibleTexts(run.harness->dump()))
            page += text + "\n";
        for (const auto& text : c.shown)
            EXPECT_NE(page.find(text), std::string::npos) << text << " not in\n" << page;
        for (const auto& word : c.notShown)
            EXPECT_EQ(page.find(word), std::string::npos) << word << " in\n" << page;
    }
}

// The script chosen in the settings holds at once: the settings list under the detail page, the
// notice time's value and the tools page below it, without leaving and reopening them.
TEST(TraditionalScript, ChoosingTheTraditionalScriptTurnsTheOpenPagesAtOnce)
{
    TraditionalRun run(0);
    ASSERT_TRUE(run.harness->launch());
    run.harness->advance(3);
    std::istringstream steps(
        "tap btnshezhi\nadvance 2\ntap settingBtn\nadvance 1\nwheel 160 400 20\nadvance 1\n"
        "tap row.QKSettings_ZT\nadvance 1\ntap option.1\nadvance 1\ntap barButtonItemOK\nadvance 1");
    std::ostringstream out;
    ASSERT_TRUE(run.harness->runScript(steps, out)) << out.str();
    ASSERT_EQ(QKGlobal::GetJTType(), 1);
    std::string dump = run.harness->dump();
    EXPECT_NE(dump.find("row.QKSETTINGS_JRTXTIME"), std::string::npos) << dump;
    std::string named;
    for (const auto& text : simplifiedTexts(dump))
        named += " \"" + text + "\"";
    EXPECT_TRUE(named.empty()) << "still simplified:" << named;
}

// What the user wrote in simplified characters, each of which the traditional script writes
// otherwise: a memo, a category, a recording, a birthday and its remark.
constexpr const char* kMemoTitle = "后天见面";
constexpr const char* kPastTitle = "开会记录"; // a memo of this morning, gone from the coming ones
constexpr const char* kMemoContent = "记得带伞";
constexpr const char* kCategory = "旅游笔记";
constexpr const char* kRecording = "会议录音.caf";
constexpr const char* kBirthdayName = "张丽华";
constexpr const char* kBirthdayRemark = "爱吃鱼";

void writeUsersBook()
{
    ASSERT_EQ(MemoCategories::create(kCategory), MemoCategories::Outcome::Done);
    // An important memo of this morning, and one reminded at eleven.
    for (auto [created, hour, type, title] : { std::tuple { 1779200001, 9, MemoType::ImportantMemo, kPastTitle },
             std::tuple { 1779200002, 11, MemoType::Memo, kMemoTitle } }) {
        MemoInput memo;
        memo.createSecond = created;
        memo.start = memo.end = qk::dateFrom(2026, 5, 20, hour, 0);
        memo.reminder = type == MemoType::Memo ? ReminderOffset::AtStart : ReminderOffset::None;
        memo.memoType = type;
        memo.title = title;
        memo.content = kMemoContent;
        memo.file = kCategory;
        memo.records = { kRecording };
        memo.savedAt = qk::dateFrom(2026, 5, 19, 8, 0);
        ASSERT_TRUE(BmemoStore::insert(BmemoRow::derive(memo)).saved());
    }
    YearlyRecord::Input birthday;
    birthday.createSecond = 1779200003;
    birthday.start = qk::dateFrom(1990, 5, 20, 0, 0);
    birthday.reminderText = "当天";
    birthday.title = kBirthdayName;
    birthday.content = kBirthdayRemark;
    birthday.savedAt = qk::dateFrom(2026, 5, 19, 8, 0);
    ASSERT_TRUE(YearlyRecord::save(birthday, YearlyRecord::Save::New).saved());
}

// The first visible label of the window showing `text` in its whole: a row to tap.
qk::View* labelShowing(qk::View& view, const std::string& text)
{
    if (view.isHidden())
        return nullptr;
    if (auto* label = dynamic_cast<qk::Label*>(&view); label && label->text() == text)
        return label;
    for (const auto& child : view.subviews())
        if (auto* found = labelShowing(*child, text))
            return found;
    return nullptr;
}

void tapLabel(qk::testing::AppHarness& harness, const std::string& text)
{
    auto* label = labelShowing(*harness.window(), text);
    ASSERT_NE(label, nullptr) << text;
    harness.tap(label->convertPointTo(label->bounds().center(), nullptr));
    harness.advance(2);
}

void run(qk::testing::AppHarness& harness, const char* steps)
{
    std::istringstream lines(steps);
    std::ostringstream out;
    ASSERT_TRUE(harness.runScript(lines, out)) << out.str();
}

void openToday(qk::testing::AppHarness& harness)
{
    auto* grid = harness.find<TdCalendarView>("tdCalendarView");
    ASSERT_NE(grid, nullptr);
    harness.tap(grid->convertPointTo(grid->model().cell(20)->rect.center(), nullptr));
    harness.advance(2);
}

// In the traditional script the user's own words show as he wrote them on every page that shows
// them, alone or inside the program's words ("张丽华  36岁生日"), while the program's words around
// them turn.
TEST(TraditionalScript, TheUsersOwnTextsStayAsWrittenOnEveryPage)
{
    struct Page {
        const char* name;
        std::function<void(qk::testing::AppHarness&)> open;
        std::vector<std::string> written;
    };
    const std::vector<Page> pages = {
        { "memo list", [](auto& h) { run(h, "tap btnruredur\nadvance 2"); },
            { kMemoTitle, kMemoContent, kBirthdayName } },
        { "notes", [](auto& h) { run(h, "tap btnruredur\nadvance 2\ntap OpenTixing\nadvance 2"); }, { kPastTitle } },
        { "important memos",
            [](auto& h) {
                run(h, "tap btnruredur\nadvance 2\ntap OpenTixing\nadvance 2\ntap importAction\nadvance 2");
            },
            { kPastTitle } },
        { "search results",
            [](auto& h) {
                run(h,
                    "tap btnruredur\nadvance 2\ntap OpenTixing\nadvance 2\ntap searchAction\nadvance 2\n"
                    "tap txtFieldView\ntype 开会\nkey return\nadvance 2");
            },
            { kPastTitle } },
        { "search without results",
            [](auto& h) {
                run(h,
                    "tap btnruredur\nadvance 2\ntap OpenTixing\nadvance 2\ntap searchAction\nadvance 2\n"
                    "tap txtFieldView\ntype 东风\nkey return\nadvance 2");
            },
            { "东风" } },
        { "categories",
            [](auto& h) {
                run(h, "tap btnruredur\nadvance 2\ntap OpenTixing\nadvance 2\ntap allTypeAction\nadvance 2");
            },
            { kCategory } },
        { "day page", [](auto& h) { openToday(h); }, { kMemoTitle, kPastTitle, kBirthdayName } },
        { "memo editor",
            [](auto& h) {
                openToday(h);
                tapLabel(h, kMemoTitle);
            },
            { kMemoTitle, kMemoContent, kCategory, kRecording } },
        { "birthday card",
            [](auto& h) {
                openToday(h);
                tapLabel(h, std::string(kBirthdayName) + "生日");
            },
            { kBirthdayName, kBirthdayRemark } },
        { "reminder alert",
            [](auto& h) {
                // The main screen's minute tick, as the program sets it.
                QKRootViewController::setOnTimer([](QKRootViewController& root) { QKGlobal::onTimer(root); });
                QKGlobal::SetAppActive(true);
                h.advance(3600);
                QKGlobal::SetAppActive(false);
                QKRootViewController::setOnTimer({});
            },
            { kMemoTitle } },
    };
    for (const auto& page : pages) {
        SCOPED_TRACE(page.name);
        TraditionalRun run;
        writeUsersBook();
        ASSERT_TRUE(run.harness->launch());
        run.harness->advance(3);
        page.open(*run.harness);
        std::string dump = run.harness->dump();
        for (const auto& text : page.written)
            EXPECT_NE(dump.find(text), std::string::npos) << "not as written: " << text << "\n" << dump;
        // The pages below may show other words of the user's, typed or stored.
        std::string named;
        for (const auto& text : simplifiedTexts(dump)) {
            bool users = false;
            for (std::string_view written : { kMemoTitle, kPastTitle, kMemoContent, kCategory, kRecording,
                     kBirthdayName, kBirthdayRemark, "开会", "东风" })
                users = users || text.find(written) != std::string::npos;
            if (!users)
                named += " \"" + text + "\"";
        }
        EXPECT_TRUE(named.empty()) << "the program's words still simplified:" << named;
    }
}

// The category grid's name labels that show `name` as written.
std::vector<const qk::Label*> categoryNames(qk::testing::AppHarness& harness, const std::string& name)
{
    std::vector<const qk::Label*> found;
    std::function<void(const qk::View&)> walk = [&](const qk::View& view) {
        if (auto* label = dynamic_cast<const qk::Label*>(&view); label && label->text() == name)
            found.push_back(label);
        for (const auto& child : view.subviews())
            walk(*child);
    };
    if (auto* grid = harness.find("filesTableView"))
        walk(*grid);
    return found;
}

// A category the user makes under a name the book starts with (购物, after deleting the shipped
// one) is his: chosen the traditional script, the grid and its manager show it as he wrote it,
// while the shipped categories turn. Walked from launch with the content server down.
TEST(TraditionalScript, ACategoryTheUserNamesLikeAShippedOneStaysAsHeWroteIt)
{
    TraditionalRun program(0);
    program.server.server().stop();
    auto& harness = *program.harness;
    ASSERT_TRUE(harness.launch());
    harness.advance(3);
    const std::string toCategories = "tap btnruredur\nadvance 2\ntap OpenTixing\nadvance 2\ntap allTypeAction\n"
                                     "advance 2\n";
    // 全部, 随记, 重要, 购物, 学习, 灵感: the shipped 购物 goes, and the user makes his own.
    run(harness,
        (toCategories
            + "tap operationAction.3\nadvance 2\ntap clickAction.402\nadvance 1\ntap 确定\nadvance 2\n"
              "tap fileRenameView\nadvance 1\ntype 购物\ntap sureAction\nadvance 2")
            .c_str());
    ASSERT_EQ(categoryNames(harness, "购物").size(), 1u) << harness.dump();
    harness.saveScreenshot("categories-own-shopping-simplified");

    // Back to the main screen, and the traditional script chosen in the settings.
    run(harness, "key escape\nadvance 2\nkey escape\nadvance 2\nkey escape\nadvance 2");
    run(harness,
        "tap btnshezhi\nadvance 2\ntap settingBtn\nadvance 1\nwheel 160 400 20\nadvance 1\n"
        "tap row.QKSettings_ZT\nadvance 1\ntap option.1\nadvance 1\ntap barButtonItemOK\nadvance 1");
    ASSERT_EQ(QKGlobal::GetJTType(), 1);
    run(harness, "key escape\nadvance 2\nkey escape\nadvance 2");

    run(harness, toCategories.c_str());
    harness.saveScreenshot("categories-own-shopping-traditional");
    auto own = categoryNames(harness, "购物");
    ASSERT_EQ(own.size(), 1u) << harness.dump();
    EXPECT_EQ(own.front()->shownRuns().shown(), "购物");
    for (const char* shipped : { "随记", "学习", "灵感" }) {
        auto names = categoryNames(harness, shipped);
        ASSERT_EQ(names.size(), 1u) << shipped;
        EXPECT_EQ(names.front()->shownRuns().shown(), qk::ScriptConverter::shared().toTraditional(shipped).value());
    }
    std::string dump = harness.dump();
    for (const auto& text : simplifiedTexts(dump))
        EXPECT_EQ(text, "购物") << "the program's words still simplified";

    // Its manager names it as he wrote it too.
    run(harness, "tap operationAction.5\nadvance 2");
    harness.saveScreenshot("category-manager-own-shopping-traditional");
    dump = harness.dump();
    EXPECT_NE(dump.find("\"购物\""), std::string::npos) << dump;
    for (const auto& text : simplifiedTexts(dump))
        EXPECT_EQ(text, "购物") << "the program's words still simplified";
}

} // namespace

// Memos titled with words the program itself shows: in the traditional script its words turn and
// the titles stay as written, side by side on one screen, and still after the user's texts shown
// in a session number in the thousands.
TEST(TraditionalScript, TheProgramsWordsTurnWhereverTheUsersSameWordsShow)
{
    const std::vector<std::string> titles { "记事", "备忘", "天气", "设置" };
    auto writeMemos = [&] {
        std::int64_t created = 1779200101;
        for (const auto& title : titles) {
            MemoInput memo;
            memo.createSecond = created++;
            memo.start = memo.end = qk::dateFrom(2026, 5, 21, 9, 0);
            memo.title = title;
            memo.savedAt = qk::dateFrom(2026, 5, 19, 8, 0);
            ASSERT_TRUE(BmemoStore::insert(BmemoRow::derive(memo)).saved());
        }
    };
    // Texts a user wrote, shown on a label, as a long session shows them.
    auto showManyUsersTexts = [](qk::testing::AppHarness& harness) {
        auto label = std::make_shared<qk::Label>(qk::Rect { 0, 0, 200, 20 });
        harness.window()->addSubview(label);
        for (int i = 0; i < 2100; ++i) {
            label->setText(qk::userText("开会记录" + std::to_string(i)));
            label->sizeThatFits({ 200, 20 });
        }
        label->removeFromSuperview();
    };
    // Opening the memo list shows every title first; back on the main screen, the page is opened.
    struct Page {
        const char* name;
        const char* steps;
        bool deleteAll = false; // then choose to delete every memo, to the question asked
    };
    const Page pages[] = {
        { "memo list and its delete sheet", "tap btnruredur\nadvance 2\ntap buttonPressedTrash\nadvance 1" },
        { "delete question", "tap btnruredur\nadvance 2\ntap buttonPressedTrash\nadvance 1", true },
        { "weather", "tap btnhuangli\nadvance 3" },
        { "tools", "tap btnshezhi\nadvance 2" },
    };
    for (bool longSession : { false, true }) {
        for (const auto& page : pages) {
            SCOPED_TRACE(std::string(page.name) + (longSession ? ", after 2,100 texts of the user's" : ""));
            TraditionalRun run;
            writeMemos();
            ASSERT_TRUE(run.harness->launch());
            run.harness->advance(3);
            ::run(*run.harness, "tap btnruredur\nadvance 2");
            std::string list = run.harness->dump();
            std::vector<std::string> shown = visibleTexts(list);
            for (const auto& title : titles)
                EXPECT_NE(std::find(shown.begin(), shown.end(), title), shown.end()) << "not as written: " << title;
            ::run(*run.harness, "key escape\nadvance 2");
            if (longSession)
                showManyUsersTexts(*run.harness);
            ::run(*run.harness, page.steps);
            if (page.deleteAll) {
                ASSERT_TRUE(run.harness->tap(QKGlobal::GetCaptionByKey("QKDIARY_DELETE_ALLBW")));
                run.harness->advance(1);
            }
            std::string dump = run.harness->dump();
            // A text still simplified may only be a title, whole: never the program's words
            // around or beside one.
            std::string named;
            for (const auto& text : simplifiedTexts(dump))
                if (std::find(titles.begin(), titles.end(), text) == titles.end())
                    named += " \"" + text + "\"";
            EXPECT_TRUE(named.empty()) << "the program's words still simplified:" << named << "\n" << dump;
        }
    }
}

// The picture the tools page's entry of `tag` shows in the script given (1 traditional): its
// lettered twin where it has one.
qk::Image toolPicture(int tag, int script)
{
    std::string base = qk::builtBundle() + "/tools_" + std::to_string(tag);
    if (script == 1 && std::filesystem::exists(base + "_ft@2x.png"))
        return qk::Image::fromFile(base + "_ft@2x.png");
    return qk::Image::fromFile(base + "@2x.png");
}

// The script chosen holds at once in both directions, simplified, traditional and simplified
// again as at first: with the settings list still open, both its texts and those of the tools
// page left open below it (the page's own view tree), the tools' tile pictures included, are in
// the script chosen, without going back to the tools page.
TEST(TraditionalScript, SwitchingTheScriptBothWaysTurnsTheOpenPages)
{
    TraditionalRun run(0);
    ASSERT_TRUE(run.harness->launch());
    run.harness->advance(3);
    ::run(*run.harness, "tap btnshezhi\nadvance 2");
    const auto& navigation = run.app->navigationController();
    ASSERT_TRUE(navigation);
    std::shared_ptr<qk::ViewController> tools = navigation->viewControllers().back();
    ASSERT_NE(tools->view()->viewNamed("entry101"), nullptr) << run.harness->dump();
    const std::vector<std::string> toolsSimplified = visibleTexts(tools->view()->dump());
    ::run(*run.harness, "tap settingBtn\nadvance 1\nwheel 160 400 20\nadvance 1");
    ASSERT_NE(navigation->viewControllers().back(), tools);
    const std::vector<std::string> settingsSimplified = visibleTexts(run.harness->dump());
    for (int script : { 1, 0 }) {
        SCOPED_TRACE(script == 1 ? "to the traditional script" : "back to the simplified script");
        ::run(*run.harness,
            ("tap row.QKSettings_ZT\nadvance 1\ntap option." + std::to_string(script)
                + "\nadvance 1\ntap barButtonItemOK\nadvance 1")
                .c_str());
        ASSERT_EQ(QKGlobal::GetJTType(), script);
        std::string settings = run.harness->dump();
        ASSERT_NE(settings.find("row.QKSETTINGS_JRTXTIME"), std::string::npos) << settings;
        std::string below = tools->view()->dump();
        for (const auto& [page, dump, simplified] : { std::tuple { "settings", settings, settingsSimplified },
                 std::tuple { "tools", below, toolsSimplified } }) {
            if (script == 1) {
                std::string named;
                for (const auto& text : simplifiedTexts(dump))
                    named += " \"" + text + "\"";
                EXPECT_TRUE(named.empty()) << page << " still simplified:" << named;
            } else {
                EXPECT_EQ(visibleTexts(dump), simplified) << page << "\n" << dump;
            }
        }
        int tiles = 0;
        for (int tag = 101; tag <= 118; ++tag) {
            auto* entry = dynamic_cast<qk::Button*>(tools->view()->viewNamed("entry" + std::to_string(tag)));
            if (!entry || !entry->image(qk::Normal))
                continue;
            ++tiles;
            EXPECT_EQ(entry->image(qk::Normal).encodePNG(), toolPicture(tag, script).encodePNG()) << "entry" << tag;
        }
        EXPECT_GT(tiles, 10);
    }
}
