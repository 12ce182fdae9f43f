#pragma once

#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalSettings.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/UserDefaults.h"
#include "testing/SandboxGuard.h"
#include "userdata/QKGlobalDatabase.h"

#include <gtest/gtest.h>

// A sandbox over the built bundle with a fresh copy of the seed user database, in the simplified
// script unless a test switches.
class DaySandboxTest : public ::testing::Test {
protected:
    DaySandboxTest()
    {
        QKGlobal::ResetGlobalDictionaries();
        qk::files::copy(qk::builtBundle() + "/vazodezad.db", QKGlobal::UserDatabasePath());
    }
    ~DaySandboxTest() override { QKGlobal::ResetGlobalDictionaries(); }

    static void useScript(int jtType)
    {
        QKGlobal::SetQKSettingsValue("QKSettings_ZT", qk::Plist(jtType));
        QKGlobal::ClearCaption();
    }

    qk::SandboxGuard sandbox { qk::SandboxGuard::Options { qk::builtBundle() } };
};
