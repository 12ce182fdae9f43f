#pragma once

// The main screen launched headless with the memo book registered (the editor is the real one,
// every other page a stand-in), over a fresh copy of the seed user database with the columns a
// first launch adds.
#include "app/tests/MainScreenStage.h"
#include "engine/QKGlobalDateHelpers.h"
#include "engine/QKGlobalFiles.h"
#include "memo/QKDiaryEditViewRurEdur.h"
#include "memo/QKGlobalReminders.h"
#include "pages/SubsystemCalls.h"
#include "pages/Subsystems.h"
#include "pages/arguments/QKDiaryEditViewRurEdurArguments.h"
#include "platform/foundation/DeviceInfo.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/TextField.h"
#include "userdata/BmemoStore.h"
#include "userdata/DatabaseUpgrades.h"
#include "userdata/QKGlobalDatabase.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace memotest {

class EditorStage {
public:
    struct Options {
        qk::DeviceClass device = qk::DeviceClass::Phone4;
        std::string dateTime = "2026-05-20 10:00:00";
        std::function<void()> before = {};
    };

    EditorStage()
        : EditorStage(Options {})
    {
    }
    explicit EditorStage(Options options)
        : stage(mainscreen::MainScreenStage::Options {
            .device = options.device, .dateTime = options.dateTime, .before = [this, before = options.before] {
                EXPECT_NE(DatabaseUpgrades::repairColumns(), DatabaseUpgrades::ColumnRepair::Failed);
                registerMemoBook();
                // The editors made through the registry, kept for the test to look at.
                PageRegistry::registerPage<QKDiaryEditViewRurEdurArguments>("QKDiaryEditViewRurEdur",
                    [this](qk::ViewController& opener, const QKDiaryEditViewRurEdurArguments& arguments) {
                        auto made = QKDiaryEditViewRurEdur::make(opener, arguments);
                        editors.push_back(made);
                        return made;
                    });
                if (before)
                    before();
            } })
    {
        qk::Keyboard::shared().reset();
        EXPECT_TRUE(stage.launch());
        QKGlobal::SetAppActive(true);
        QKRootViewController::setOnTimer([](QKRootViewController& root) { QKGlobal::onTimer(root); });
    }
    ~EditorStage()
    {
        for (auto* alert : qk::AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndex(0, qk::Animated::No);
        stage.harness->advance(1);
        QKGlobal::SetAppActive(false);
        SubsystemCalls::forgetAll();
        qk::Keyboard::shared().reset();
        auto info = qk::deviceInfo();
        info.systemVersion = "8.0";
        qk::setDeviceInfo(info);
    }

    qk::testing::AppHarness& harness() { return *stage.harness; }
    std::shared_ptr<QKDiaryEditViewRurEdur> editor() const { return editors.empty() ? nullptr : editors.back().lock(); }
    // The editor's view is on screen.
    bool editorShown() { return stage.harness->find("QKDiaryEditViewRurEdur") != nullptr; }

    // The main screen's add button.
    std::shared_ptr<QKDiaryEditViewRurEdur> addMemo()
    {
        stage.root().buttonPressedADD();
        stage.harness->advance(1);
        return editor();
    }
    // A new memo opened by a tap on the main screen's add button, and a tap on its text to type in.
    std::shared_ptr<QKDiaryEditViewRurEdur> tapAddAndTheText()
    {
        if (!stage.harness->tap("AddActrionButton"))
            return nullptr;
        stage.harness->advance(1);
        if (!editor() || !stage.harness->tap("textViewContent"))
            return nullptr;
        stage.harness->advance(0.5);
        return editor();
    }
    // A stored memo opened as the memo list opens it: its key and start, over the main screen.
    std::shared_ptr<QKDiaryEditViewRurEdur> openStored(const BmemoRow& row)
    {
        QKDiaryEditViewRurEdurArguments arguments;
        arguments.arrayDataKey = row.createSecond;
        arguments.lDisItemKey = row.startSecond;
        auto page = PageRegistry::make("QKDiaryEditViewRurEdur", stage.root(), arguments);
        // Held as the memo list holds the editor it opened.
        openedPages.push_back(page);
        stage.rootView().addSubview(page->view());
        stage.harness->advance(1);
        return editor();
    }
    void typeInto(const std::string& view, const std::string& text)
    {
        EXPECT_TRUE(stage.harness->tap(view));
        stage.harness->advance(0.1);
        stage.harness->type(text);
        stage.harness->advance(0.1);
    }
    void tap(const std::string& view)
    {
        EXPECT_TRUE(stage.harness->tap(view)) << view;
        stage.harness->advance(1);
    }

    static std::optional<BmemoRow> onlyRow(const std::string& title)
    {
        auto rows = QKGlobal::SelectVireCalendarBySql(
            "select * from bmemo where title=?1", BmemoColumn::Count, { QKGlobal::SqlValue(title) });
        if (rows.size() != 1)
            return std::nullopt;
        return BmemoRow::fromColumns(rows.front());
    }

    std::vector<std::weak_ptr<QKDiaryEditViewRurEdur>> editors;
    std::vector<std::shared_ptr<qk::ViewController>> openedPages;
    mainscreen::MainScreenStage stage;
};

} // namespace memotest
