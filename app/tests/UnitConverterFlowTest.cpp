// The unit converters reached from the main screen: 设置, the tools page, entry 110, the hub and
// each converter: a value typed, Done, the other fields filled, back.
#include "MainScreenStage.h"
#include "pages/MyAlertView.h"
#include "pages/Subsystems.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "tools/QKUnitChangeViewController.h"
#include "tools/QKUnitConversionViewController.h"

#include <gtest/gtest.h>

using namespace mainscreen;

namespace {

std::string sizeName()
{
    auto bounds = qk::Screen::main().bounds();
    return std::to_string(int(bounds.width())) + "x" + std::to_string(int(bounds.height()));
}

TEST(UnitConverterFlow, EachConverterFromTheHubConvertsATypedValueAndGoesBack)
{
    struct Case {
        int tag;
        const char* typedInto;
        const char* text;
        const char* checked;
        const char* expected;
    } cases[] = {
        { 11, "textfieldMa", "1", "textfieldNiMi", "91.44" },
        { 12, "textfieldBang", "1", "textfieldAngSi", "16" },
        { 13, "textfieldMeiJiaLun", "1", "textfieldKuaTuo", "4" },
        { 14, "textfieldYingMu", "1", "textfieldPingFangYingChi", "43560" },
        { 15, "textfieldM", "1", "textfieldK", "1024" },
        { 16, "textFieldSheShi", "37", "textFieldHuaShi", "98.6" },
    };
    for (auto device : { qk::DeviceClass::Phone35, qk::DeviceClass::Phone4, qk::DeviceClass::Phone55 }) {
        MainScreenStage stage({ .device = device });
        registerToolsPages();
        ASSERT_TRUE(stage.launch());
        std::string size = sizeName();
        auto tap = [&](const std::string& name) {
            bool tapped = stage.harness->tap(name);
            stage.harness->advance(1);
            return tapped;
        };
        ASSERT_TRUE(tap("btnshezhi"));
        ASSERT_TRUE(tap("entry110"));
        auto* hub = dynamic_cast<QKUnitConversionViewController*>(stage.app->navigation->topViewController());
        ASSERT_TRUE(hub);
        stage.harness->saveScreenshot("converters-" + size + "-hub");
        for (const auto& c : cases) {
            SCOPED_TRACE(size + " " + std::to_string(c.tag));
            ASSERT_TRUE(tap("selectPress" + std::to_string(c.tag)));
            auto* page = dynamic_cast<QKUnitChangeViewController*>(stage.app->navigation->topViewController());
            ASSERT_TRUE(page);
            EXPECT_EQ(page->unitTable().title, hub->entries[std::size_t(c.tag - 11)]->currentTitle());
            EXPECT_TRUE(page->view()->transform().isIdentity());
            auto* field = stage.harness->find(c.typedInto);
            ASSERT_TRUE(field);
            // A field low on a scroll page is scrolled into reach first.
            if (page->scrollview) {
                auto* text = dynamic_cast<qk::TextField*>(field);
                page->scrollview->setContentOffset({ 0, std::max(0.0, text->frame().y() - 100) });
                stage.harness->advance(0.2);
            }
            ASSERT_TRUE(tap(c.typedInto));
            stage.harness->type(c.text);
            qk::Keyboard::shared().pressDone();
            stage.harness->advance(1);
            auto* checked = dynamic_cast<qk::TextField*>(stage.harness->find(c.checked));
            if (!checked) { // scrolled away: read it from the page
                for (const auto& unit : page->unitTable().units) {
                    if (std::string(unit.field) == c.checked)
                        checked = page->field(unit.tag);
                }
            }
            ASSERT_TRUE(checked);
            EXPECT_EQ(checked->text(), c.expected);
            EXPECT_EQ(dynamic_cast<qk::TextField*>(field)->text(), c.text);
            if (page->scrollview)
                page->scrollview->setContentOffset({ 0, 0 });
            stage.harness->advance(0.2);
            stage.harness->saveScreenshot("converters-" + size + "-" + page->unitTable().pageClass);
            ASSERT_TRUE(tap("backPress"));
            EXPECT_EQ(stage.app->navigation->topViewController(), hub);
        }
        EXPECT_TRUE(tap("back"));
        EXPECT_TRUE(stage.harness->find("QKToolsView"));
    }
}

TEST(UnitConverterFlow, TheLengthPageTakesSignedDecimalsFromTheKeysAndTheHostKeyboard)
{
    MainScreenStage stage;
    registerToolsPages();
    ASSERT_TRUE(stage.launch());
    auto tap = [&](const std::string& name) {
        bool tapped = stage.harness->tap(name);
        stage.harness->advance(0.5);
        return tapped;
    };
    ASSERT_TRUE(tap("btnshezhi"));
    ASSERT_TRUE(tap("entry110"));
    ASSERT_TRUE(tap("selectPress11"));
    auto* page = dynamic_cast<QKUnitChangeViewController*>(stage.app->navigation->topViewController());
    ASSERT_TRUE(page);
    auto text = [&](int tag) { return page->field(tag)->text(); };
    auto clear = [&] {
        stage.harness->press(qk::Key::End);
        for (int i = 0; i < 12; ++i)
            stage.harness->press(qk::Key::Backspace);
    };

    // −5 m from the pad's own keys.
    ASSERT_TRUE(tap("textfieldMi"));
    for (const char* key : { "key--", "key-5" })
        ASSERT_TRUE(tap(key)) << key;
    stage.harness->saveScreenshot("converters-length-decimal-pad");
    ASSERT_TRUE(tap("key-done"));
    EXPECT_EQ(text(11), "-5");
    EXPECT_EQ(text(12), "-0.005");
    EXPECT_EQ(text(17), "-5.4681");
    EXPECT_EQ(text(20), "-196.8504");

    // 0.0001 mm from the host's keyboard: too small to show anywhere else.
    ASSERT_TRUE(tap("textfieldHaoMi"));
    clear();
    stage.harness->type("0.0001\n");
    stage.harness->advance(0.5);
    EXPECT_EQ(text(15), "0.0001");
    for (int tag : { 11, 12, 13, 20 })
        EXPECT_EQ(text(tag), "0") << tag;

    // 1.50 cm ends as 1.5.
    ASSERT_TRUE(tap("textfieldNiMi"));
    clear();
    for (const char* key : { "key-1", "key-.", "key-5", "key-0", "key-done" })
        ASSERT_TRUE(tap(key)) << key;
    EXPECT_EQ(text(13), "1.5");
    EXPECT_EQ(text(11), "0.015");

    // Two points, or a lone sign, are no number: the page says so and converts nothing; the
    // field keeps what was typed for the user to mend, and no other field shows the results of
    // the 1.5 cm it no longer holds.
    for (std::vector<const char*> keys : { std::vector { "key-1", "key-.", "key-2", "key-.", "key-3" },
             std::vector { "key--" }, std::vector { "key-." } }) {
        ASSERT_TRUE(tap("textfieldNiMi"));
        clear();
        std::string typed;
        for (const char* key : keys) {
            ASSERT_TRUE(tap(key)) << key;
            typed += std::string(key).substr(4);
        }
        ASSERT_TRUE(tap("key-done"));
        SCOPED_TRACE(typed);
        EXPECT_EQ(text(13), typed);
        for (int tag : { 11, 12, 15, 17, 20 })
            EXPECT_EQ(text(tag), "") << tag;
        auto* notice = dynamic_cast<MyAlertView*>(stage.harness->find("refusalNotice"));
        ASSERT_TRUE(notice);
        EXPECT_EQ(notice->messageLabel()->text(), "请输入一个数");
        stage.harness->saveScreenshot("converters-length-not-a-number");
        stage.harness->advance(2); // the notice fades
        EXPECT_FALSE(stage.harness->find("refusalNotice"));
        EXPECT_EQ(text(11), "");
    }
    // The mended text converts again.
    ASSERT_TRUE(tap("textfieldNiMi"));
    clear();
    for (const char* key : { "key-2", "key-done" })
        ASSERT_TRUE(tap(key)) << key;
    EXPECT_EQ(text(11), "0.02");
    EXPECT_EQ(text(13), "2");
}

TEST(UnitConverterFlow, TheHubMarksTheChosenEntryAndEachTapMakesAFreshPage)
{
    MainScreenStage stage;
    registerToolsPages();
    ASSERT_TRUE(stage.launch());
    ASSERT_TRUE(stage.harness->tap("btnshezhi"));
    stage.harness->advance(1);
    ASSERT_TRUE(stage.harness->tap("entry110"));
    stage.harness->advance(1);
    auto* hub = dynamic_cast<QKUnitConversionViewController*>(stage.app->navigation->topViewController());
    ASSERT_TRUE(hub);
    hub->selectPress(11);
    stage.harness->advance(0.05);
    auto first = std::dynamic_pointer_cast<QKUnitChangeViewController>(
        stage.app->navigation->topViewController()->shared_from_this());
    ASSERT_TRUE(first);
    // Sliding in from just right of the screen.
    EXPECT_GT(first->view()->presentationValues().transform.tx, 0);
    stage.harness->advance(1);
    first->field(11)->setText("5");
    first->backPress();
    stage.harness->advance(1);
    hub->selectPress(11);
    stage.harness->advance(1);
    auto* second = dynamic_cast<QKUnitChangeViewController*>(stage.app->navigation->topViewController());
    ASSERT_TRUE(second);
    EXPECT_NE(second, first.get());
    EXPECT_EQ(second->field(11)->text(), "");
    // A swipe to the right goes back to the hub, then to the tools page.
    stage.harness->swipe({ 40, 300 }, { 260, 300 });
    stage.harness->advance(1);
    EXPECT_EQ(stage.app->navigation->topViewController(), hub);
    hub->selectPress(99);
    stage.harness->advance(1);
    EXPECT_EQ(stage.app->navigation->topViewController(), hub);
    stage.harness->swipe({ 40, 300 }, { 260, 300 });
    stage.harness->advance(1);
    EXPECT_TRUE(stage.harness->find("QKToolsView"));
}

} // namespace
