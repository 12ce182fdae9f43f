#pragma once

#include "engine/QKGlobalSettings.h"
#include "platform/foundation/Sandbox.h"
#include "testing/SandboxGuard.h"
#include "userdata/QKGlobalDatabase.h"

#include <cstdlib>
#include <string>

namespace gridtest {

using qk::builtBundle;

inline std::string testOutput(const std::string& name)
{
    const char* build = std::getenv("QK_BUILD_DIR");
    return (build ? std::string(build) : std::string(".")) + "/test-output/" + name;
}

// A sandbox over the built bundle whose Documents hold a fresh copy of the seed user database
// (the festival rows live there), with the engine's caches forgotten before and after.
struct BundleSandbox {
    BundleSandbox()
    {
        QKGlobal::ResetGlobalDictionaries();
        qk::files::copy(builtBundle() + "/vazodezad.db", QKGlobal::UserDatabasePath());
    }
    ~BundleSandbox() { QKGlobal::ResetGlobalDictionaries(); }
    qk::SandboxGuard sandbox { qk::SandboxGuard::Options { builtBundle() } };
};

} // namespace gridtest
