/*
 * Builds and tears down, for one test, the process-wide state the memo pages run on: sandbox, user
 * database, page registry, screen and clock. The constructor sets these up in order and launches
 * the harness; a test then stores memos with addMemo and opens a page with push. When a page asks
 * the registry for a page of another subsystem, it gets a StandIn that keeps the arguments passed,
 * and opened lists these in the order they were asked for. The destructor lets go of the pages
 * before the harness and clears the shared registries, so two stages must not overlap.
 */
#pragma once

// A headless application with the memo book's pages registered over a fresh copy of the seed
// user database, stand-ins for the pages they open, and a host screen to push them from.
#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalSettings.h"
#include "memo/tests/ReminderFixture.h"
#include "pages/PageRegistry.h"
#include "pages/SubsystemCalls.h"
#include "pages/Subsystems.h"
#include "pages/arguments/QKDiaryEditViewControllerArguments.h"
#include "pages/arguments/QKDiaryEditViewRurEdurArguments.h"
#include "pages/arguments/QKFestivalDescViewControllerArguments.h"
#include "pages/arguments/QKNewsFromHtmlViewControllerArguments.h"
#include "platform/foundation/Sandbox.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "testing/AppHarness.h"
#include "testing/PageHost.h"
#include "testing/SandboxGuard.h"
#include "userdata/BmemoStore.h"
#include "userdata/DatabaseUpgrades.h"
#include "userdata/QKGlobalDatabase.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

namespace memopages {

// A page of another subsystem as the memo pages see it: a named view, and the page that made it.
class StandIn : public qk::ViewController {
public:
    StandIn(std::string className, std::any given, std::weak_ptr<qk::ViewController> openedBy)
        : name(std::move(className))
        , arguments(std::move(given))
        , opener(std::move(openedBy))
    {
    }
    // T has to be the very argument type the page was registered with; for another type
    // std::any_cast throws std::bad_any_cast.
    template <typename T> const T& as() const { return std::any_cast<const T&>(arguments); }

    std::string name;
    std::any arguments;
    // Weak, so that an entry in opened does not keep the page that asked for it alive.
    std::weak_ptr<qk::ViewController> opener;

protected:
    void loadView() override
    {
        auto view = std::make_shared<qk::View>(qk::Rect { 0, 0, 320, 480 });
        view->setName(name);
        setView(view);
    }
};

struct Memo {
    std::string title;
    qk::Date start;
    MemoCycle cycle = MemoCycle::Once;
    // Also the key a stored memo is found, updated and removed by, so a test with several memos
    // gives each its own.
    std::int64_t createSecond = 1779000000;
    MemoType type = MemoType::Memo;
    std::string content = {};
    ReminderOffset reminder = ReminderOffset::AtStart;
};

class MemoPageStage {
public:
    struct Options {
        qk::DeviceClass device = qk::DeviceClass::Phone4;
        std::string dateTime = "2026-05-23 10:00:00";
    };

    MemoPageStage()
        : MemoPageStage(Options {})
    {
    }
    explicit MemoPageStage(Options options)
        : m_sandbox(qk::SandboxGuard::Options { qk::builtBundle() })
    {
        QKGlobal::ResetGlobalDictionaries();
        // The file has to be in place before repairColumns works on it and before the launch.
        qk::files::copy(qk::builtBundle() + "/vazodezad.db", QKGlobal::UserDatabasePath());
        EXPECT_NE(DatabaseUpgrades::repairColumns(), DatabaseUpgrades::ColumnRepair::Failed);
        PageRegistry::forgetAll();
        registerMemoBook();
        standIn<QKDiaryEditViewRurEdurArguments>("QKDiaryEditViewRurEdur");
        standIn<QKDiaryEditViewControllerArguments>("QKDiaryEditViewController");
        standIn<QKFestivalDescViewControllerArguments>("QKFestivalDescViewController");
        standIn<QKNewsFromHtmlViewControllerArguments>("QKNewsFromHtmlViewController");
        standIn<PageRegistry::NoArguments>("QKVaRirViewController");
        qk::testing::AppHarness::Options hostOptions;
        hostOptions.device = options.device;
        hostOptions.dateTime = options.dateTime;
        // host is empty until the harness runs this factory, so push works only after it has.
        harness = std::make_unique<qk::testing::AppHarness>(
            [this] { return host = std::make_shared<qk::testing::PageHost>(); }, hostOptions);
        EXPECT_TRUE(harness->launch());
    }
    ~MemoPageStage()
    {
        harness->advance(1);
        opened.clear();
        shown.reset();
        harness.reset();
        PageRegistry::forgetAll();
        SubsystemCalls::forgetAll();
        QKGlobal::ResetGlobalDictionaries();
        // The screen is shared by the whole process, so a stage for another device would leave its
        // size behind.
        qk::Screen::main().setDeviceClass(qk::DeviceClass::Phone4);
    }

    // Pushes the page from the host screen and lets its first load settle.
    template <typename Page, typename Arguments = PageRegistry::NoArguments>
    std::shared_ptr<Page> push(const std::string& name, const Arguments& arguments = {})
    {
        shown = PageRegistry::make(name, *host->opener, arguments);
        EXPECT_TRUE(shown);
        if (shown)
            host->navigation->pushViewController(shown, qk::Animated::No);
        harness->advance(1);
        // Empty when no page was made or when the page made is not a Page, so callers assert on
        // the result.
        return std::dynamic_pointer_cast<Page>(shown);
    }

    // Saved as the editor saves it; returns its creation second.
    static std::int64_t addMemo(const Memo& memo)
    {
        MemoInput input;
        input.createSecond = memo.createSecond;
        input.start = memo.start;
        // The memo has no length, and its saving time is its own start, whatever the stage's clock
        // says.
        input.end = memo.start;
        input.content = memo.content;
        input.reminder = memo.reminder;
        input.cycle = memo.cycle;
        input.memoType = memo.type;
        input.title = memo.title;
        input.savedAt = memo.start;
        auto saved = BmemoStore::insert(BmemoRow::derive(input));
        EXPECT_TRUE(saved.saved());
        return saved.createSecond;
    }

    // Declared first and so destroyed last, after the pages, harness and host below.
    qk::SandboxGuard m_sandbox;
    std::shared_ptr<qk::testing::PageHost> host;
    std::unique_ptr<qk::testing::AppHarness> harness;
    std::shared_ptr<qk::ViewController> shown;
    std::vector<std::shared_ptr<StandIn>> opened;

private:
    template <typename Arguments> void standIn(const std::string& name)
    {
        PageRegistry::registerPage<Arguments>(
            name, [this, name](qk::ViewController& opener, const Arguments& arguments) {
                auto page = std::make_shared<StandIn>(name, arguments, opener.weak_from_this());
                opened.push_back(page);
                return page;
            });
    }
};

} // namespace memopages
