#include "notes/RecordCardViewController.h"
#include "notes/ShowBirthdaysListViewController.h"
#include "notes/tests/RecordStage.h"

#include "engine/QKGlobalGanZhi.h"
#include "platform/device/Outbox.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "testing/HeldBook.h"
#include "userdata/QKGlobalDatabase.h"
#include "userdata/YearlyRecord.h"

#include <gtest/gtest.h>

namespace {

namespace C = BmemoColumn;

// Stores a record as the editor would and returns its key.
long store(MemoType kind, qk::Date start, const std::string& title, MemoCycle cycle = MemoCycle::Yearly,
    const std::string& phone = "110", std::int64_t key = 1700000000)
{
    YearlyRecord::Input input;
    input.createSecond = key;
    input.kind = kind;
    input.cycle = cycle;
    input.start = start;
    input.reminderText = "提前一天";
    input.title = title;
    input.content = "记得买蛋糕";
    input.phone = phone;
    input.savedAt = start;
    auto result = YearlyRecord::save(input, YearlyRecord::Save::New);
    EXPECT_TRUE(result.saved());
    return long(result.createSecond);
}

std::shared_ptr<QKDiaryEditViewController> openCard(RecordStage& stage, long key)
{
    auto row = YearlyRecord::find(key);
    EXPECT_TRUE(row);
    return stage.open({ .arrayDataKey = key, .lDisItemKey = long(std::stoll((*row)[C::time]) / 1000) });
}

TEST(RecordCards, BirthdayCardAgesSignsAndCall)
{
    struct Case {
        std::string today;
        std::string age;
        std::string nominal;
        qk::CivilDate birth;
        std::string days;
    } cases[] = {
        { "2026-05-09 10:00:00", "35 岁", "36 岁", { 1990, 5, 10 }, "13148 天" },
        { "2026-05-10 10:00:00", "36 岁", "37 岁", { 1990, 5, 10 }, "13149 天" },
        // A birth still ahead: no age yet, the days until it, never a negative count.
        { "2026-05-09 10:00:00", "", "", { 2027, 5, 10 }, "还有 366 天" },
    };
    for (const auto& c : cases) {
        RecordStage stage({ .dateTime = c.today });
        long key = store(MemoType::Birthday, qk::dateFrom(c.birth.year, 5, 10, 9, 0), "李四");
        auto editor = openCard(stage, key);
        ASSERT_TRUE(editor);
        auto* card = dynamic_cast<BirthdayViewController*>(editor->card());
        ASSERT_TRUE(card);
        EXPECT_EQ(card->nianLingLabel->text(), c.age);
        EXPECT_EQ(card->xuSuiLabel->text(), c.nominal);
        EXPECT_EQ(card->juJinLabel->text(), c.days);
        EXPECT_EQ(card->xingZuoLable->text(), "金牛座");
        EXPECT_EQ(card->gongLiLabel->text(), "公历  " + std::to_string(c.birth.year) + "年5月10日");
        EXPECT_EQ(card->tiXingLabel->text(), "提前一天 " + QKGlobal::GetCaptionByKey("QKDIARY_AM") + "9:00");
    }

    RecordStage stage({ .dateTime = "2026-05-10 10:00:00" });
    // Born before the lunar new year: the animal of the lunar year 1989.
    long key = store(MemoType::Birthday, qk::dateFrom(1990, 1, 20, 9, 0), "王五", MemoCycle::LunarYearly);
    auto editor = openCard(stage, key);
    auto* card = dynamic_cast<BirthdayViewController*>(editor->card());
    ASSERT_TRUE(card);
    EXPECT_EQ(card->shengXiaoLabel->text(), QKGlobal::GetFormatShu(1989));
    // A lunar birthday's marker sits beside the lunar line.
    EXPECT_EQ(card->pointImageView->frame().y(), card->nongLiLabel->frame().y() + 8);
    ASSERT_TRUE(stage.harness->tap("openPhone"));
    stage.harness->advance(1);
    EXPECT_EQ(qk::Outbox::openedURLs(), (std::vector<std::string> { "tel://110" }));
}

TEST(RecordCards, ShortPhoneNumbersAreNotCalled)
{
    RecordStage stage;
    long key = store(MemoType::Anniversary, qk::dateFrom(2016, 10, 1, 9, 0), "结婚", MemoCycle::Yearly, "10");
    auto editor = openCard(stage, key);
    ASSERT_TRUE(editor);
    ASSERT_TRUE(stage.harness->tap("openPhone"));
    stage.harness->advance(1);
    auto alerts = qk::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->buttonTitleAtIndex(0), "未添加号码");
    EXPECT_TRUE(qk::Outbox::openedURLs().empty());
}

TEST(RecordCards, AnniversaryAndOwnFestivalYears)
{
    struct Case {
        std::string today;
        MemoType kind;
        qk::CivilDate start;
        MemoCycle cycle;
        std::string years;
        std::string days;
    } cases[] = {
        { "2026-09-30 10:00:00", MemoType::Anniversary, { 2016, 10, 1 }, MemoCycle::Yearly, "9 周年", "3651 天" },
        { "2026-10-01 10:00:00", MemoType::Anniversary, { 2016, 10, 1 }, MemoCycle::LunarYearly, "10 周年", "3652 天" },
        { "2026-05-10 10:00:00", MemoType::OwnFestival, { 2026, 5, 10 }, MemoCycle::LunarYearly, "0 年", "0 天" },
        { "2026-05-10 10:00:00", MemoType::Anniversary, { 2027, 5, 10 }, MemoCycle::Yearly, "", "还有 365 天" },
    };
    for (const auto& c : cases) {
        RecordStage stage({ .dateTime = c.today });
        long key = store(c.kind, qk::dateFrom(c.start.year, c.start.month, c.start.day, 9, 0), "日子", c.cycle);
        auto editor = openCard(stage, key);
        ASSERT_TRUE(editor && editor->card());
        auto* card = editor->card();
        EXPECT_EQ(card->nianLingLabel->text(), c.years) << c.today;
        EXPECT_EQ(card->juJinLabel->text(), c.days) << c.today;
        // The marker sits beside the line of the calendar the record repeats by.
        auto* line = c.cycle == MemoCycle::LunarYearly ? card->nongLiLabel.get() : card->gongLiLabel.get();
        EXPECT_EQ(card->pointImageView->frame().y(), line->frame().y() + 8) << c.today;
        // The own festival offers no call or greeting.
        EXPECT_EQ(card->mailButton != nullptr, c.kind == MemoType::Anniversary);
    }
}

TEST(RecordCards, ContactBirthdayWithoutAYear)
{
    RecordStage stage;
    QKGlobal::SaveTovazodezadDataBase("create table if not exists systemBmemo as select * from bmemo where 0");
    ASSERT_TRUE(QKGlobal::SaveTovazodezadDataBase(
        "insert into systemBmemo(createtime, time, memo_type, title, content, phone_num, icon, syear, smonth, sdate, "
        "cycle, lastTimeSet) values (1700000000000, 0, 7, '赵六', '(null)', '(null)', '', 2026, 10, 5, 4, 0)"));
    auto editor
        = stage.open({ .lDisItemKey = 1700000000, .arraySystemDataKey = 1700000000, .arraySystemDataTitle = "赵六" });
    ASSERT_TRUE(editor);
    auto* card = dynamic_cast<BirthdayViewController*>(editor->card());
    ASSERT_TRUE(card);
    EXPECT_EQ(card->gongLiLabel->text(), "10月05日");
    EXPECT_EQ(card->tiXingLabel->text(), "全天");
    EXPECT_TRUE(card->nongLiLabel->isHidden());
    EXPECT_EQ(card->xingZuoLable->text(), "天秤座");
    EXPECT_EQ(card->phoneLabel->text(), "");
    EXPECT_EQ(card->remarkTextView->text(), "");
    EXPECT_TRUE(editor->bianJiButton->isHidden());
    EXPECT_TRUE(editor->shanChuButton->isHidden());
}

TEST(RecordCards, PicturesOfTheCardsAndTheList)
{
    struct Screen {
        qk::DeviceClass device;
        int script;
        std::string name;
    } screens[] = {
        { qk::DeviceClass::Phone35, 0, "320x480" },
        { qk::DeviceClass::Phone4, 0, "320x568" },
        { qk::DeviceClass::Phone55, 0, "414x736" },
        { qk::DeviceClass::Phone4, 1, "320x568-ft" },
        { qk::DeviceClass::Phone55, 1, "414x736-ft" },
    };
    for (const auto& screen : screens) {
        RecordStage stage({ .dateTime = "2026-05-10 10:00:00", .device = screen.device, .script = screen.script });
        long birthday
            = store(MemoType::Birthday, qk::dateFrom(1990, 5, 10, 9, 0), "李四", MemoCycle::Yearly, "110", 1700000000);
        store(MemoType::Birthday, qk::dateFrom(1988, 2, 29, 8, 0), "张三", MemoCycle::LunarYearly, "120", 1700000100);
        long anniversary = store(
            MemoType::Anniversary, qk::dateFrom(2016, 10, 1, 9, 0), "结婚纪念日", MemoCycle::Yearly, "119", 1700000200);
        long festival = store(
            MemoType::OwnFestival, qk::dateFrom(2020, 6, 1, 8, 0), "家庭日", MemoCycle::LunarYearly, "", 1700000300);
        for (auto [key, kind] :
            { std::pair { birthday, "birthday" }, { anniversary, "anniversary" }, { festival, "festival" } }) {
            auto editor = openCard(stage, key);
            ASSERT_TRUE(editor && editor->card());
            stage.harness->saveScreenshot(std::string("card-") + kind + "-" + screen.name);
            // Every caption and date line is whole, and the rows follow one another without a gap.
            auto* card = editor->card();
            double previous = -1;
            for (int tag = 1001; tag <= 1010; ++tag) {
                auto* caption = dynamic_cast<qk::Label*>(card->view()->viewWithTag(tag));
                if (!caption)
                    continue;
                EXPECT_TRUE(qk::testing::AppHarness::showsWholeText(*caption))
                    << kind << " " << caption->text() << " " << screen.name;
                if (std::string(kind) != "birthday" && previous >= 0) {
                    EXPECT_LE(caption->frame().y() - previous, 90) << kind << " " << caption->text();
                }
                previous = std::max(previous, caption->frame().y());
            }
            for (auto* line : { card->gongLiLabel.get(), card->nongLiLabel.get(), card->tiXingLabel.get() })
                EXPECT_TRUE(qk::testing::AppHarness::showsWholeText(*line)) << kind << " " << line->text();
            stage.editor->pressBack();
            stage.harness->advance(1);
        }
        auto editor = stage.open({ .shengri = 1 });
        ASSERT_TRUE(stage.harness->tap("showBirthDayList"));
        stage.harness->advance(1);
        stage.harness->saveScreenshot("birthday-list-" + screen.name);
        // A wider screen keeps the age and the rule's end at its right edge, as on 320 points.
        auto* table = stage.harness->find<qk::TableView>("BirthdayTableView");
        ASSERT_TRUE(table);
        auto* cell = dynamic_cast<BirthdaysTableViewCell*>(table->cellForRowAtIndexPath({ 0, 0 }));
        ASSERT_TRUE(cell);
        double width = table->frame().width();
        EXPECT_EQ(cell->yearsLabel->frame().maxX(), width - 10) << screen.name;
        EXPECT_EQ(cell->lineLabel->frame().maxX(), width) << screen.name;
        EXPECT_LE(cell->titleLabel->frame().maxX(), cell->yearsLabel->frame().x()) << screen.name;
    }
}

TEST(RecordCards, AListRowLoadsThatBirthdayAndSavingUpdatesIt)
{
    RecordStage stage({ .dateTime = "2026-05-10 10:00:00" });
    store(MemoType::Birthday, qk::dateFrom(1990, 5, 10, 9, 0), "李四", MemoCycle::Yearly, "110", 1700000000);
    long second
        = store(MemoType::Birthday, qk::dateFrom(1988, 3, 1, 8, 0), "张三", MemoCycle::Yearly, "120", 1600000000);
    auto editor = stage.open({ .shengri = 1 });
    ASSERT_TRUE(stage.harness->tap("showBirthDayList"));
    stage.harness->advance(1);
    auto* table = stage.harness->find<qk::TableView>("BirthdayTableView");
    ASSERT_TRUE(table);
    // The stored order, not by date or name.
    ASSERT_EQ(table->numberOfRowsInSection(0), 2);
    auto rect = table->rectForRowAtIndexPath({ 0, 1 });
    stage.harness->tap(table->convertPointTo({ rect.midX(), rect.midY() }, nullptr));
    stage.harness->advance(1);
    EXPECT_EQ(stage.harness->find<qk::TableView>("BirthdayTableView"), nullptr);
    EXPECT_EQ(editor->textFieldTitle->text(), "张三");
    EXPECT_EQ(editor->labelGLDate->text(), "公历  1988年3月1日");
    EXPECT_EQ(editor->shengRiJiNianRiFlag(), 1);

    editor->textFieldTitle->setText("张三丰");
    ASSERT_TRUE(stage.harness->tap("pressButtonDone"));
    stage.harness->advance(1);
    auto row = YearlyRecord::find(second);
    ASSERT_TRUE(row);
    EXPECT_EQ((*row)[C::title], "张三丰");
    EXPECT_EQ(QKGlobal::SelectVireCalendarBySql("select * from bmemo where memo_type=2", C::Count).size(), 2u);
    stage.harness->advance(2);
}

// Another program holds the book when the list of birthdays opens: the list says it cannot read
// them now rather than that there are none, and reads them once the user tries again after it let go.
TEST(RecordCards, TheBirthdayListSaysWhenTheBookIsHeldAndReadsItAgainOnRetry)
{
    BusyWaitOnTheVirtualClock busyWait;
    RecordStage stage({ .dateTime = "2026-05-10 10:00:00" });
    store(MemoType::Birthday, qk::dateFrom(1990, 5, 10, 9, 0), "李四", MemoCycle::Yearly, "110", 1700000000);
    stage.open({ .shengri = 1 });
    ExclusiveLock lock(QKGlobal::UserDatabasePath());
    ASSERT_TRUE(lock.held());
    ASSERT_TRUE(stage.harness->tap("showBirthDayList"));
    stage.harness->advance(1);
    auto* table = stage.harness->find<qk::TableView>("BirthdayTableView");
    ASSERT_TRUE(table);
    EXPECT_EQ(table->numberOfRowsInSection(0), 0);
    ASSERT_TRUE(stage.harness->find("unreadableBookNote"));

    lock.release();
    ASSERT_TRUE(stage.harness->tap("retryBookRead"));
    stage.harness->advance(1);
    EXPECT_FALSE(stage.harness->find("unreadableBookNote"));
    EXPECT_EQ(table->numberOfRowsInSection(0), 1);
}

} // namespace
