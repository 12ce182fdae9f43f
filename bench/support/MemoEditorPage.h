#pragma once

#include "memo/QKDiaryEditViewRurEdur.h"
#include "pages/PageRegistry.h"
#include "pages/Subsystems.h"
#include "pages/arguments/QKDiaryEditViewRurEdurArguments.h"
#include "platform/foundation/Sandbox.h"
#include "platform/ui/TextView.h"
#include "testing/AppHarness.h"
#include "testing/PageHost.h"
#include "userdata/BmemoStore.h"
#include "userdata/DatabaseUpgrades.h"
#include "userdata/QKGlobalDatabase.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace bench {

// A new memo's editor, opened as the main screen's add button opens it, over a plain host screen
// and the seed book, with its text being edited: the page the text benches type and paste into.
class MemoEditorPage {
public:
    MemoEditorPage() = default;
    MemoEditorPage(const MemoEditorPage&) = delete;
    MemoEditorPage& operator=(const MemoEditorPage&) = delete;
    ~MemoEditorPage() { PageRegistry::forgetAll(); }

    // In the sandbox set up, from the bundle at `bundle`. Empty when the text is being edited, else
    // why it is not.
    std::string open(const std::string& bundle)
    {
        if (std::string why = launch(bundle); !why.empty())
            return why;
        auto page = PageRegistry::make("QKDiaryEditViewRurEdur", *m_host->opener, QKDiaryEditViewRurEdurArguments {});
        m_host->navigation->pushViewController(page, qk::Animated::No);
        m_harness->advance(1);
        m_text = m_harness->find<qk::TextView>("textViewContent");
        if (!m_text || !m_text->becomeFirstResponder()) {
            m_text = nullptr;
            return "no memo text being edited";
        }
        return {};
    }

    // The program launched over the seed book, with no editor open yet. Empty when it launched.
    std::string launch(const std::string& bundle)
    {
        qk::files::copy(bundle + "/vazodezad.db", QKGlobal::UserDatabasePath());
        if (DatabaseUpgrades::repairColumns() == DatabaseUpgrades::ColumnRepair::Failed)
            return "no user database";
        PageRegistry::forgetAll();
        registerMemoBook();
        qk::testing::AppHarness::Options options;
        options.dateTime = "2026-05-20 10:00:00";
        options.awaitNetwork = false;
        m_harness.emplace([this] { return m_host = std::make_shared<qk::testing::PageHost>(); }, options);
        if (!m_harness->launch())
            return "no launch";
        return {};
    }

    // Stores a memo of `content` under `createSecond`, for openStored.
    static bool store(std::int64_t createSecond, const std::string& content)
    {
        MemoInput input;
        input.createSecond = createSecond;
        input.start = input.end = qk::Date(double(createSecond));
        input.title = qk::UsersText("长备忘");
        input.content = qk::UsersText(content);
        input.file = "默认";
        input.savedAt = input.start;
        return BmemoStore::insert(BmemoRow::derive(input)).saved();
    }
    // The stored memo's editor pushed as the memo list opens it (no frame painted yet), and its
    // text view; null when it did not open.
    qk::TextView* openStored(std::int64_t createSecond)
    {
        QKDiaryEditViewRurEdurArguments arguments;
        arguments.arrayDataKey = createSecond;
        arguments.lDisItemKey = createSecond;
        auto page = PageRegistry::make("QKDiaryEditViewRurEdur", *m_host->opener, arguments);
        m_host->navigation->pushViewController(page, qk::Animated::No);
        return m_text = m_harness->find<qk::TextView>("textViewContent");
    }
    void closeStored()
    {
        m_text = nullptr;
        m_host->navigation->popViewController(qk::Animated::No);
        m_harness->advance(1);
    }

    bool isOpen() const { return m_harness.has_value(); }
    qk::testing::AppHarness& harness() { return *m_harness; }
    qk::TextView* text() const { return m_text; }

private:
    std::shared_ptr<qk::testing::PageHost> m_host;
    std::optional<qk::testing::AppHarness> m_harness;
    qk::TextView* m_text = nullptr;
};

} // namespace bench
