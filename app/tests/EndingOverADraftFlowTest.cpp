// The window's close, Ctrl+Q and Ctrl+W over each page where the user types something to keep:
// the whole program from its launch, the page reached by the taps a user makes from the main
// screen, the end asked for as the desktop window asks for it.
#include "WholeProgramRun.h"
#include "app/QKCalendarAppDelegate.h"
#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalSettings.h"
#include "pages/PageRegistry.h"
#include "pages/SubsystemCalls.h"
#include "pages/Subsystems.h"
#include "platform/foundation/Sandbox.h"
#include "platform/host/DesktopInput.h"
#include "platform/net/ServiceURLs.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "testing/AppHarness.h"
#include "testing/LocalContentServer.h"
#include "testing/SandboxGuard.h"
#include "userdata/QKGlobalDatabase.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <sstream>
#include <string>

namespace {

// The program in the script given (1 traditional), on the device given.
struct ProgramRun : WholeProgramRun {
    ProgramRun(qk::DeviceClass device, int script)
        : WholeProgramRun({ .script = script, .device = device })
    {
    }
};

SDL_Event event(Uint32 type)
{
    SDL_Event blank;
    std::memset(&blank, 0, sizeof blank);
    blank.type = type;
    return blank;
}

SDL_Event windowClosed()
{
    SDL_Event close = event(SDL_WINDOWEVENT);
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    return close;
}

SDL_Event control(SDL_Keycode key)
{
    SDL_Event down = event(SDL_KEYDOWN);
    down.key.keysym = { .sym = key, .mod = KMOD_LCTRL };
    return down;
}

std::string textOf(const qk::View* view)
{
    if (auto* field = dynamic_cast<const qk::TextField*>(view))
        return field->text();
    if (auto* text = dynamic_cast<const qk::TextView*>(view))
        return text->text();
    return "<no input>";
}

std::size_t caretOf(const qk::View* view)
{
    if (auto* field = dynamic_cast<const qk::TextField*>(view))
        return field->caretPosition();
    if (auto* text = dynamic_cast<const qk::TextView*>(view))
        return text->caretPosition();
    return std::string::npos;
}

std::string sizeName()
{
    auto bounds = qk::Screen::main().bounds();
    return std::to_string(int(bounds.width())) + "x" + std::to_string(int(bounds.height()));
}

constexpr const char* kTools = "tap btnshezhi\nadvance 2\n";
constexpr const char* kBirthdays = "tap btnshezhi\nadvance 2\ntap entry103\nadvance 2\n";

struct Page {
    const char* name;
    const char* steps; // from the main screen to the page of the input
    const char* input; // the input's view name
    const char* typed;
    const char* question; // as written
    qk::DeviceClass device;
    int script;
    const char* then = ""; // after typing: a page presented over it, which stays after 取消
    const char* back = nullptr; // the page's own way back, where it has one that would drop the text
};

const Page kPages[] = {
    { "birthday name", kBirthdays, "textFieldTitle", "王小明", "生日尚未保存，放弃输入的内容？",
        qk::DeviceClass::Phone35, 0, "", "pressBack" },
    { "anniversary phone", "tap changeClass.1002\nadvance 1\n", "textFieldshouji", "13800138000",
        "纪念日尚未保存，放弃输入的内容？", qk::DeviceClass::Phone47, 1, "", "pressBack" },
    { "own festival remark", "tap changeClass.1003\nadvance 1\n", "textViewContent", "全家聚餐",
        "节日尚未保存，放弃输入的内容？", qk::DeviceClass::Phone55, 0, "", "pressBack" },
    { "new category",
        "tap btnruredur\nadvance 2\ntap OpenTixing\nadvance 2\ntap allTypeAction\nadvance 2\n"
        "tap fileRenameView\nadvance 1\n",
        "nameTextField", "旅行", "分类尚未创建，放弃输入的名称？", qk::DeviceClass::Phone35, 1 },
    { "category's new name",
        "tap btnruredur\nadvance 2\ntap OpenTixing\nadvance 2\ntap allTypeAction\nadvance 2\n"
        "tap operationAction.3\nadvance 2\n",
        "nameField", "年货", "分类的修改尚未保存，放弃？", qk::DeviceClass::Phone4, 0 },
    { "birth chart name", "tap entry101\nadvance 2\ntap nextSCBZv\nadvance 2\ntap AddNameAction\nadvance 1\n",
        "nameTextField", "张三", "生辰尚未保存，放弃输入的姓名？", qk::DeviceClass::Phone47, 0 },
    { "own greeting", "tap entry107\nadvance 2\ntap category:生日\nadvance 2\ntap NextAddSMSView\nadvance 2\n",
        "smsTextView", "生日快乐", "祝福尚未保存，放弃输入的内容？", qk::DeviceClass::Phone55, 1, "",
        "BackSMSBlessingView" },
    { "birthday name under the address book", kBirthdays, "textFieldTitle", "李雷", "生日尚未保存，放弃输入的内容？",
        qk::DeviceClass::Phone4, 0, "tap selectFromAddressBook\nadvance 1\n" },
};

// The steps of a page, from the main screen.
std::string stepsTo(const Page& page)
{
    std::string steps = page.steps;
    if (steps.starts_with("tap changeClass"))
        return kBirthdays + steps;
    if (steps.starts_with("tap entry"))
        return kTools + steps;
    return steps;
}

// Launches, takes the steps to the page and gives the keyboard to its input; null when a step
// or the input failed.
qk::View* editOnPage(ProgramRun& run, const Page& page)
{
    auto& harness = *run.harness;
    if (!harness.launch()) {
        ADD_FAILURE() << "the program did not launch";
        return nullptr;
    }
    harness.advance(3);
    if (!run.steps(stepsTo(page)))
        return nullptr;
    auto* input = harness.find(page.input);
    if (!input) {
        ADD_FAILURE() << harness.dump();
        return nullptr;
    }
    if (qk::Responder::firstResponder() != input) {
        EXPECT_TRUE(harness.tap(page.input));
        harness.advance(0.5);
    }
    return qk::Responder::firstResponder() == input ? input : nullptr;
}

} // namespace

// What the user typed and has not saved asks before the close, Ctrl+Q or Ctrl+W ends the program,
// as the memo editor does: 取消 keeps the window, the page, the text and the caret (the user types
// on where they stopped), and the next request asks again; 放弃 ends the program. The question
// comes from the page holding the text, a pop-up's or a page presented over another.
TEST(EndingOverADraft, EachPageHoldingTypedTextAsksBeforeTheProgramEnds)
{
    for (const auto& page : kPages) {
        SCOPED_TRACE(page.name);
        ProgramRun run(page.device, page.script);
        auto& harness = *run.harness;
        qk::Size screen = qk::Screen::main().bounds().size;
        qk::Viewport viewport = qk::Viewport::fit(screen, screen.width, screen.height);
        auto* input = editOnPage(run, page);
        ASSERT_TRUE(input);
        harness.type(page.typed);
        EXPECT_TRUE(harness.press(qk::Key::Left));
        const std::string typed = textOf(input);
        const std::size_t caret = caretOf(input);
        ASSERT_NE(typed.find(page.typed), std::string::npos) << typed;
        const bool covered = *page.then;
        qk::View* front = nullptr;
        if (covered) {
            ASSERT_TRUE(run.steps(page.then));
            front = harness.find("peoplePicker.cancel");
            ASSERT_TRUE(front) << harness.dump();
            ASSERT_FALSE(input->window()) << "the page went out of the window under the picker";
        }

        qk::DesktopInput desktop(qk::Clipboard {});
        const std::pair<const char*, SDL_Event> kept[] { { "close", windowClosed() }, { "Ctrl+Q", control(SDLK_q) } };
        for (const auto& [way, request] : kept) {
            SCOPED_TRACE(way);
            EXPECT_EQ(desktop.handle(request, viewport), qk::DesktopInput::Outcome::None);
            harness.advance(0.5);
            auto* sheet = harness.find<qk::ActionSheet>("leaveSheet");
            ASSERT_TRUE(sheet) << harness.dump();
            EXPECT_EQ(sheet->title(), page.question);
            EXPECT_NE(qk::Responder::firstResponder(), input) << "the question takes the keys";
            if (std::string(way) == "close")
                harness.saveScreenshot(std::string("draft-question-") + page.name + "-" + sizeName()
                    + (page.script == 1 ? "-traditional" : ""));
            ASSERT_TRUE(harness.tap(sheet->buttonTitleAtIndex(sheet->cancelButtonIndex())));
            harness.advance(0.5);
            EXPECT_FALSE(harness.find("leaveSheet"));
            EXPECT_FALSE(desktop.ended());
            EXPECT_EQ(qk::Application::shared().state(), qk::Application::State::Active);
            EXPECT_EQ(textOf(input), typed);
            if (covered) {
                EXPECT_EQ(harness.find("peoplePicker.cancel"), front) << "the picker stays in front";
                continue;
            }
            EXPECT_EQ(harness.find(page.input), input) << "the page is still there";
            EXPECT_EQ(qk::Responder::firstResponder(), input);
            EXPECT_EQ(caretOf(input), caret);
        }
        if (!covered) {
            harness.type("9");
            // The caret stood before the last character.
            std::size_t last = typed.size() - 1;
            while (last > 0 && (static_cast<unsigned char>(typed[last]) & 0xC0) == 0x80)
                --last;
            EXPECT_EQ(textOf(input), typed.substr(0, last) + "9" + typed.substr(last));
        }

        // 放弃 lets the text go, and the program ends.
        EXPECT_EQ(desktop.handle(control(SDLK_w), viewport), qk::DesktopInput::Outcome::None);
        harness.advance(0.5);
        ASSERT_TRUE(harness.find("leaveSheet"));
        EXPECT_FALSE(desktop.ended());
        auto* sheet = harness.find<qk::ActionSheet>("leaveSheet");
        ASSERT_TRUE(harness.tap(sheet->buttonTitleAtIndex(sheet->destructiveButtonIndex())));
        harness.advance(1);
        EXPECT_TRUE(desktop.ended());
        EXPECT_EQ(qk::Application::shared().state(), qk::Application::State::Background);
    }
}

// The same pages open with nothing typed, or with what was typed taken back: the close ends the
// program at once.
TEST(EndingOverADraft, APageWithNothingNewEndsAtOnce)
{
    for (const auto& page : kPages) {
        SCOPED_TRACE(page.name);
        ProgramRun run(qk::DeviceClass::Phone4, 0);
        auto& harness = *run.harness;
        qk::Size screen = qk::Screen::main().bounds().size;
        qk::Viewport viewport = qk::Viewport::fit(screen, screen.width, screen.height);
        auto* input = editOnPage(run, page);
        ASSERT_TRUE(input);
        const std::string opened = textOf(input);
        harness.type("9");
        EXPECT_TRUE(harness.press(qk::Key::Backspace));
        EXPECT_EQ(textOf(input), opened);
        ASSERT_TRUE(run.steps(page.then));

        qk::DesktopInput desktop(qk::Clipboard {});
        EXPECT_EQ(desktop.handle(windowClosed(), viewport), qk::DesktopInput::Outcome::Quit);
        EXPECT_FALSE(harness.find("leaveSheet"));
        EXPECT_TRUE(desktop.ended());
        EXPECT_EQ(qk::Application::shared().state(), qk::Application::State::Background);
    }
}

// A page's own way back over typed text (its 返回, and Escape, which presses it) asks as the end
// does: 取消 keeps the page, the text and the caret; 放弃 closes the page. Both dropped the text at
// once.
TEST(EndingOverADraft, APagesOwnWayBackAsksBeforeTheTypedTextGoes)
{
    for (const auto& page : kPages) {
        if (!page.back)
            continue;
        SCOPED_TRACE(page.name);
        ProgramRun run(page.device, page.script);
        auto& harness = *run.harness;
        auto* input = editOnPage(run, page);
        ASSERT_TRUE(input);
        harness.type(page.typed);
        const std::string typed = textOf(input);
        for (const char* way : { "返回", "Escape" }) {
            SCOPED_TRACE(way);
            if (std::string(way) == "Escape")
                EXPECT_TRUE(harness.press(qk::Key::Escape));
            else
                ASSERT_TRUE(harness.tap(page.back));
            harness.advance(0.5);
            auto* sheet = harness.find<qk::ActionSheet>("leaveSheet");
            ASSERT_TRUE(sheet) << harness.dump();
            EXPECT_EQ(sheet->title(), page.question);
            ASSERT_TRUE(harness.tap(sheet->buttonTitleAtIndex(sheet->cancelButtonIndex())));
            harness.advance(1);
            EXPECT_EQ(harness.find(page.input), input) << "the page is still there";
            EXPECT_EQ(textOf(input), typed);
            EXPECT_EQ(qk::Responder::firstResponder(), input);
        }
        ASSERT_TRUE(harness.tap(page.back));
        harness.advance(0.5);
        auto* sheet = harness.find<qk::ActionSheet>("leaveSheet");
        ASSERT_TRUE(sheet);
        ASSERT_TRUE(harness.tap(sheet->buttonTitleAtIndex(sheet->destructiveButtonIndex())));
        harness.advance(2);
        EXPECT_FALSE(harness.find(page.input)) << "放弃 closes the page";
    }
}
