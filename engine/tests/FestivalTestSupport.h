#pragma once

#include "engine/QKGlobalSettings.h"
#include "platform/foundation/Sandbox.h"
#include "testing/SandboxGuard.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

// A sandbox over the built bundle, with the festival regions set per test.
class FestivalRegionsTest : public ::testing::Test {
protected:
    static std::string builtBundle() { return qk::builtBundle(); }

    FestivalRegionsTest()
        : sandbox(qk::SandboxGuard::Options { .bundle = builtBundle() })
    {
        QKGlobal::ResetGlobalDictionaries();
    }
    ~FestivalRegionsTest() override { QKGlobal::ResetGlobalDictionaries(); }

    static qk::Plist numbers(const std::vector<int>& values)
    {
        qk::Plist array = qk::Plist::array();
        for (int value : values)
            array.append(qk::Plist(value));
        return array;
    }
    // Region indexes of the settings: 0 mainland China, 1 Buddhist, 2 Islamic, 3 Hong Kong,
    // 4 Taiwan, 5 Singapore, 6 United States, 7 United Kingdom, 8 Australia, 9 Canada, 10 Macau,
    // 11 Malaysia, 12 world days.
    void show(const std::vector<int>& regions) { QKGlobal::SetQKSettingsValue("QKSettings_RLJRXS", numbers(regions)); }
    void remind(const std::vector<int>& regions)
    {
        QKGlobal::SetQKSettingsValue("QKSettings_RLJRXSTQ", numbers(regions));
    }

    qk::SandboxGuard sandbox;
};
