#pragma once

#include "testing/SandboxGuard.h"

#include <gtest/gtest.h>

namespace qk {

// GoogleTest fixture: every test runs in a sandbox of its own (see SandboxGuard).
class SandboxTest : public ::testing::Test {
protected:
    SandboxGuard sandbox;
};

} // namespace qk
