#pragma once

#include "memo/QKDiaryEditViewRurEdur.h"
#include "pages/PageRegistry.h"
#include "pages/Subsystems.h"
#include "pages/arguments/QKDiaryEditViewRurEdurArguments.h"
#include "platform/foundation/Sandbox.h"
#include "platform/ui/TextView.h"
#include "testing/AppHarness.h"
#include "testing/PageHost.h"
#include "userdata/DatabaseUpgrades.h"
#include "userdata/QKGlobalDatabase.h"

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

    bool isOpen() const { return m_harness.has_value(); }
    qk::testing::AppHarness& harness() { return *m_harness; }
    qk::TextView* text() const { return m_text; }

private:
    std::shared_ptr<qk::testing::PageHost> m_host;
    std::optional<qk::testing::AppHarness> m_harness;
    qk::TextView* m_text = nullptr;
};

} // namespace bench
