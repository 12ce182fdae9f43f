#include "userdata/BmemoRow.h"
#include "userdata/QKDiaryData.h"

#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalFiles.h"
#include "engine/QKGlobalScript.h"
#include "engine/QKGlobalSettings.h"
#include "platform/foundation/Sandbox.h"
#include "platform/graphics/ShownText.h"
#include "platform/graphics/UsersText.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "testing/SandboxTest.h"
#include "testing/VirtualClock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <type_traits>
#include <variant>

namespace {

namespace C = BmemoColumn;

class BmemoRowTest : public qk::SandboxTest { };

MemoInput memoAt(qk::Date start, ReminderOffset reminder, MemoCycle cycle = MemoCycle::Once)
{
    MemoInput input;
    input.createSecond = 1420070400;
    input.start = start;
    input.end = start;
    input.reminder = reminder;
    input.cycle = cycle;
    input.title = "开会";
    input.savedAt = qk::Date(1420070460);
    return input;
}

TEST_F(BmemoRowTest, ColumnsFollowFromStartLeadAndRule)
{
    struct Case {
        const char* name;
        MemoInput input;
        std::vector<std::pair<int, std::string>> expected;
    } cases[] = {
        { "creation and start in milliseconds, seconds of the start dropped",
            memoAt(qk::dateFrom(2026, 5, 23, 10, 30, 42), ReminderOffset::AtStart),
            { { C::createtime, "1420070400000" },
                { C::time,
                    std::to_string(std::int64_t(qk::dateFrom(2026, 5, 23, 10, 30).timeIntervalSince1970())) + "000" },
                { C::hour, "10" }, { C::minute, "30" }, { C::rhour, "10" }, { C::rminute, "30" },
                { C::remind_type, "1" }, { C::modifytime, "1420070460" }, { C::lastTimeSet, "0" },
                { C::interval, "0" } } },
        { "a day's lead before 1 March lands on the last of February",
            memoAt(qk::dateFrom(2026, 3, 1, 9, 0), ReminderOffset::Day1),
            { { C::smonth, "2" }, { C::sdate, "1" }, { C::rsyear, "2026" }, { C::rsmonth, "1" }, { C::rsdate, "28" },
                { C::rhour, "9" }, { C::rminute, "0" }, { C::day_of_week, "1" }, { C::rday_of_week, "7" } } },
        { "no reminder: the four markers -1 and remind_type 0",
            memoAt(qk::dateFrom(2026, 3, 1, 9, 0), ReminderOffset::None),
            { { C::hour, "-1" }, { C::minute, "-1" }, { C::rhour, "-1" }, { C::rminute, "-1" }, { C::remind_type, "0" },
                { C::rsmonth, "2" }, { C::rsdate, "1" } } },
        { "1 January: month 0 and the lunar month of the winter",
            memoAt(qk::dateFrom(2026, 1, 1, 8, 0), ReminderOffset::Minutes10),
            { { C::smonth, "0" }, { C::nyear, "2025" }, { C::nmonth, "11" }, { C::ndate, "13" }, { C::rhour, "7" },
                { C::rminute, "50" } } },
        { "a leap month keeps its number", memoAt(qk::dateFrom(2025, 8, 1, 8, 0), ReminderOffset::None),
            { { C::nmonth, "6" }, { C::ndate, "8" } } },
        { "fifth Sunday of its month", memoAt(qk::dateFrom(2026, 5, 31, 8, 0), ReminderOffset::None),
            { { C::week_of_month, "5" }, { C::day_of_week, "1" } } },
    };
    for (const auto& c : cases) {
        auto columns = BmemoRow::derive(c.input).columns();
        ASSERT_EQ(columns.size(), std::size_t(C::Count)) << c.name;
        for (const auto& [column, text] : c.expected)
            EXPECT_EQ(columns[column], text) << c.name << ": " << C::names[column];
    }
}

TEST_F(BmemoRowTest, RuleAndEndColumns)
{
    auto start = qk::dateFrom(2026, 4, 1, 9, 0);
    struct Case {
        MemoCycle cycle;
        int interval;
        qk::Date end;
        MemoCycle storedCycle;
        int storedInterval;
        std::int64_t lastTimeSet;
    } cases[] = {
        { MemoCycle::Once, 0, start, MemoCycle::Once, 0, 0 },
        { MemoCycle::Once, 0, qk::dateFrom(2026, 4, 1, 18, 0), MemoCycle::Once, 0,
            std::int64_t(qk::dateFrom(2026, 4, 1, 18, 0).timeIntervalSince1970()) },
        // Ending on another day makes a once memo run daily to its end, also a whole month on.
        { MemoCycle::Once, 0, qk::dateFrom(2026, 4, 3, 18, 0), MemoCycle::Daily, 0,
            std::int64_t(qk::dateFrom(2026, 4, 3, 18, 0).timeIntervalSince1970()) },
        { MemoCycle::Once, 0, qk::dateFrom(2026, 5, 1, 9, 0), MemoCycle::Daily, 0,
            std::int64_t(qk::dateFrom(2026, 5, 1, 9, 0).timeIntervalSince1970()) },
        { MemoCycle::EveryNDays, 3, start, MemoCycle::EveryNDays, 3, 0 },
        { MemoCycle::EveryNWeeks, 0, start, MemoCycle::EveryNWeeks, 1, 0 },
        { MemoCycle::Weekly, 5, start, MemoCycle::Weekly, 0, 0 },
    };
    for (const auto& c : cases) {
        auto input = memoAt(start, ReminderOffset::AtStart, c.cycle);
        input.interval = c.interval;
        input.end = c.end;
        auto row = BmemoRow::derive(input);
        EXPECT_EQ(row.cycle, c.storedCycle) << int(c.cycle);
        EXPECT_EQ(row.interval, c.storedInterval) << int(c.cycle);
        EXPECT_EQ(row.lastTimeSet, c.lastTimeSet) << int(c.cycle);
    }
}

TEST_F(BmemoRowTest, ReadsBackWhatItWrites)
{
    auto input = memoAt(qk::dateFrom(2040, 2, 29, 23, 59), ReminderOffset::Days3, MemoCycle::Yearly);
    input.createSecond = qk::dateFrom(2040, 1, 1).timeIntervalSince1970();
    input.title = "it's \"quoted\"; 标题";
    input.pictures = { "a.jpg", "", "b.jpg" };
    input.records = { "r.caf" };
    auto row = BmemoRow::derive(input);
    EXPECT_EQ(row.columns()[C::pictures], "a.jpg;b.jpg");
    EXPECT_GT(row.columns()[C::createtime].size(), 12u); // past 2038: more than 32 bits
    EXPECT_EQ(BmemoRow::fromColumns(row.columns()), row);
    EXPECT_EQ(BmemoRow::fromColumns(row.columns(BmemoRow::Table::SystemBmemo), BmemoRow::Table::SystemBmemo), row);
    EXPECT_EQ(row.columns(BmemoRow::Table::SystemBmemo)[C::smonth], "2");
    EXPECT_EQ(row.columns(BmemoRow::Table::SystemBmemo)[C::time], std::to_string(row.startSecond));

    QKGlobal::Row shortRow(36);
    EXPECT_FALSE(BmemoRow::fromColumns(shortRow));
}

// A stored memo's words set on a label stay as written in the traditional script, alone or inside
// the program's words, while the program's words on the same label follow the script.
TEST_F(BmemoRowTest, StoredWordsOnALabelStayAsWrittenInTheTraditionalScript)
{
    auto input = memoAt(qk::dateFrom(2015, 3, 1, 9, 0), ReminderOffset::None);
    input.title = "开会记录";
    input.content = "带上会议纪要";
    const auto row = BmemoRow::fromColumns(BmemoRow::derive(input).columns());
    ASSERT_TRUE(row);

    QKGlobal::ResetGlobalDictionaries();
    QKGlobal::ShowTextsInScript();
    QKGlobal::SetQKSettingsValue("QKSettings_ZT", qk::Plist(1));
    QKGlobal::ClearCaption();
    struct Case {
        qk::Text set;
        const char* shown;
    };
    const Case cases[] = {
        { row->title, "开会记录" },
        { row->content, "带上会议纪要" },
        { row->title + "  23岁生日", "开会记录  23歲生日" },
        { "开会记录", "開會記錄" },
    };
    auto label = std::make_shared<qk::Label>(qk::Rect { 0, 0, 300, 20 });
    for (const auto& c : cases) {
        label->setText(c.set);
        EXPECT_NE(label->dump().find(std::string("text=\"") + c.shown + "\""), std::string::npos) << label->dump();
    }
    qk::setShownTextFilter({});
    QKGlobal::ResetGlobalDictionaries();
}

// The controls that show words take a Text, never a plain string: a string parameter would take a
// stored UsersText through its string conversion and show it as the program's words, a Text
// parameter takes it as the user's run (see Text.AUsersStoredTextIsHisRunHoweverItBecomesText).
// A string parameter would not take a Text, so taking one proves the parameter is a Text.
static_assert(
    std::is_constructible_v<qk::AlertView, qk::Text, qk::Text, std::nullptr_t, qk::Text, std::vector<qk::Text>>);
static_assert(std::is_constructible_v<qk::ActionSheet, qk::Text, std::weak_ptr<qk::ActionSheetDelegate>, qk::Text,
    qk::Text, std::vector<qk::Text>>);
static_assert(std::is_constructible_v<qk::SegmentedControl, std::vector<qk::Text>>);
static_assert(std::is_same_v<decltype(&qk::SegmentedControl::setTitle), void (qk::SegmentedControl::*)(qk::Text, int)>);
static_assert(std::is_same_v<decltype(&qk::TableViewDataSource::titleForHeaderInSection),
    qk::Text (qk::TableViewDataSource::*)(qk::TableView&, int)>);
static_assert(std::is_same_v<decltype(&qk::TableViewDataSource::titleForFooterInSection),
    qk::Text (qk::TableViewDataSource::*)(qk::TableView&, int)>);
static_assert(std::is_same_v<decltype(&qk::TableViewDataSource::sectionIndexTitlesForTableView),
    std::vector<qk::Text> (qk::TableViewDataSource::*)(qk::TableView&)>);
static_assert(std::is_same_v<decltype(&qk::PickerViewDelegate::titleForRow),
    qk::Text (qk::PickerViewDelegate::*)(qk::PickerView&, int, int)>);

// A title as a page has it: a stored one of its user's, or words of the program's.
using GivenTitle = std::variant<qk::UsersText, const char*>;

// A table section and a picker wheel of one row that show the title they are given.
struct OneTitle : qk::TableViewDataSource, qk::PickerViewDataSource, qk::PickerViewDelegate {
    GivenTitle title;

    qk::Text answer() const
    {
        return std::visit([](const auto& given) -> qk::Text { return given; }, title);
    }
    int numberOfRowsInSection(qk::TableView&, int) override { return 0; }
    std::shared_ptr<qk::TableViewCell> cellForRowAtIndexPath(qk::TableView&, qk::IndexPath) override { return nullptr; }
    qk::Text titleForHeaderInSection(qk::TableView&, int) override { return answer(); }
    int numberOfComponentsInPickerView(qk::PickerView&) override { return 1; }
    int numberOfRowsInComponent(qk::PickerView&, int) override { return 1; }
    qk::Text titleForRow(qk::PickerView&, int, int) override { return answer(); }
};

// A stored memo's title given to an alert button, a segment, a section header or a picker row
// stays as written in the traditional script, while the program's words there follow the script,
// and follow it back when the user switches again.
TEST_F(BmemoRowTest, StoredWordsOnControlsStayAsWrittenInTheTraditionalScript)
{
    auto input = memoAt(qk::dateFrom(2015, 3, 1, 9, 0), ReminderOffset::None);
    input.title = "开会记录";
    const auto row = BmemoRow::fromColumns(BmemoRow::derive(input).columns());
    ASSERT_TRUE(row);

    qk::testing::VirtualClockGuard clock;
    auto window = std::make_shared<qk::Window>(qk::Rect { 0, 0, 320, 568 });
    window->makeKeyAndVisible();
    QKGlobal::ResetGlobalDictionaries();
    QKGlobal::ShowTextsInScript();
    QKGlobal::SetQKSettingsValue("QKSettings_ZT", qk::Plist(1));
    QKGlobal::ClearCaption();

    // Each control is handed the title as its page has it and answers a reader of what it shows:
    // a label's or a button's text as drawn, or the segments' line of the view tree.
    using Reader = std::function<std::string()>;
    using Control = std::function<Reader(const GivenTitle&, const std::string& written)>;
    auto shownBy = [](qk::View* view) -> Reader {
        if (auto* label = dynamic_cast<qk::Label*>(view))
            return [label] { return label->shownRuns().shown(); };
        if (auto* button = dynamic_cast<qk::Button*>(view))
            return [button] { return button->titleRuns().shown(); };
        return [] { return std::string("nothing shown"); };
    };
    std::vector<std::shared_ptr<qk::View>> kept;
    OneTitle source;
    const std::pair<const char*, Control> controls[] = {
        { "alert button",
            [&](const GivenTitle& given, const std::string& written) {
                auto alert = std::visit(
                    [](const auto& title) { return std::make_shared<qk::AlertView>("", "提醒", nullptr, title); },
                    given);
                alert->show();
                kept.push_back(alert);
                return shownBy(alert->viewNamed(written));
            } },
        { "segment",
            [&](const GivenTitle& given, const std::string&) -> Reader {
                auto segments = std::make_shared<qk::SegmentedControl>(std::vector<qk::Text> { "宜忌", "备忘" });
                std::visit([&](const auto& title) { segments->setTitle(title, 0); }, given);
                kept.push_back(segments);
                return [segments] { return segments->dump(); };
            } },
        { "section header",
            [&](const GivenTitle& given, const std::string&) {
                source.title = given;
                auto table = std::make_shared<qk::TableView>(qk::Rect { 0, 0, 320, 200 });
                table->setDataSource(&source);
                window->addSubview(table);
                table->reloadData();
                kept.push_back(table);
                qk::View* header = table->headerViewForSection(0);
                return shownBy(header && !header->subviews().empty() ? header->subviews().front().get() : nullptr);
            } },
        { "picker row",
            [&](const GivenTitle& given, const std::string&) {
                source.title = given;
                auto picker = std::make_shared<qk::PickerView>(qk::Rect { 0, 300, 320, 216 });
                picker->setDataSource(&source);
                picker->setDelegate(&source);
                window->addSubview(picker);
                picker->reloadAllComponents();
                kept.push_back(picker);
                return shownBy(picker->viewForRow(0, 0));
            } },
    };
    struct Case {
        GivenTitle given;
        std::string written;
        const char* traditional;
        const char* simplified; // once the user has switched back
    };
    const Case cases[] = {
        { row->title, "开会记录", "开会记录", "开会记录" },
        { "删除", "删除", "刪除", "删除" },
    };
    auto useScript = [](int script) {
        QKGlobal::SetQKSettingsValue("QKSettings_ZT", qk::Plist(script));
        qk::shownTextChanged();
    };
    for (const auto& [control, make] : controls)
        for (const auto& c : cases) {
            Reader shown = make(c.given, c.written);
            EXPECT_NE(shown().find(c.traditional), std::string::npos) << control << ": " << shown();
            useScript(0);
            EXPECT_NE(shown().find(c.simplified), std::string::npos) << control << ": " << shown();
            useScript(1);
        }
    for (auto& view : kept)
        view->removeFromSuperview();
    kept.clear();
    clock.advance(1);
    qk::setShownTextFilter({});
    QKGlobal::ResetGlobalDictionaries();
}

TEST_F(BmemoRowTest, OddStoredValuesRead)
{
    QKGlobal::Row festival(C::Count);
    festival[C::createtime] = "686";
    festival[C::time] = "510508800000l"; // a festival row with a letter after its digits
    festival[C::interval] = "";
    festival[C::pictures] = "a.jpg;;b.jpg;";
    auto row = BmemoRow::fromColumns(festival);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->startSecond, 510508800);
    EXPECT_EQ(row->createSecond, 0);
    EXPECT_FALSE(row->interval);
    EXPECT_EQ(row->pictures, (std::vector<std::string> { "a.jpg", "b.jpg" }));

    // "(null)" alone stands for no text; a text that merely holds it is the user's as it is.
    const std::pair<const char*, const char*> nulls[]
        = { { "(null)", "" }, { "", "" }, { "(null) 爱吃鱼", "(null) 爱吃鱼" }, { "(NULL)", "(NULL)" } };
    for (auto [stored, shown] : nulls)
        EXPECT_EQ(withoutNullMark(stored), shown) << stored;
}

TEST_F(BmemoRowTest, DueAndAdvanceReminders)
{
    struct Case {
        ReminderOffset offset;
        bool due;
        bool ahead;
    } cases[] = {
        { ReminderOffset::AtStart, true, false },
        { ReminderOffset::Minutes10, false, true },
        { ReminderOffset::Day1, false, true },
        { ReminderOffset::Days3, false, true },
    };
    for (const auto& c : cases) {
        auto row = BmemoRow::derive(memoAt(qk::dateFrom(2026, 3, 1, 9, 0), c.offset));
        EXPECT_EQ(row.remindsAtStart(), c.due) << int(c.offset);
        EXPECT_EQ(row.remindsAhead(), c.ahead) << int(c.offset);
    }
    auto silent = BmemoRow::derive(memoAt(qk::dateFrom(2026, 3, 1, 9, 5), ReminderOffset::None));
    EXPECT_FALSE(silent.hasReminder());
    EXPECT_EQ(silent.startHour(), 9);
    EXPECT_EQ(silent.startMinute(), 5);
}

TEST_F(BmemoRowTest, DiaryDataKeepsOnePictureOfEachNameAndDeletesTheirFiles)
{
    QKDiaryData fresh;
    EXPECT_EQ(fresh.nongli(), 1);
    EXPECT_EQ(fresh.reminderIndex() + fresh.categoryIndex() + fresh.shengri() + fresh.nImportant(), 0);
    EXPECT_EQ(fresh.strshoujit(), "");
    fresh.deleteImages(); // nothing listed, nothing deleted

    std::filesystem::create_directories(qk::Sandbox::documents());
    auto keep = qk::files::join(qk::Sandbox::documents(), "keep.jpg");
    std::ofstream(keep) << "x";
    QKDiaryData data;
    for (const char* name : { "1.jpg", "2.jpg", "1.jpg" }) {
        data.AddImage(name);
        std::ofstream(qk::files::join(qk::Sandbox::documents(), name)) << "x";
    }
    EXPECT_EQ(data.imgPaths(), (std::vector<std::string> { "1.jpg", "2.jpg" }));
    data.deleteImages();
    EXPECT_FALSE(std::filesystem::exists(qk::files::join(qk::Sandbox::documents(), "1.jpg")));
    EXPECT_FALSE(std::filesystem::exists(qk::files::join(qk::Sandbox::documents(), "2.jpg")));
    EXPECT_TRUE(std::filesystem::exists(keep));
    EXPECT_EQ(data.imgPaths().size(), 2u);
}

} // namespace
