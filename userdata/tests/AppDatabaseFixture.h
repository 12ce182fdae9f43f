#pragma once

#include "platform/foundation/Sandbox.h"
#include "testing/SandboxGuard.h"
#include "testing/VirtualClock.h"
#include "userdata/QKGlobalDatabase.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

namespace qk {

// A sandbox with an empty user database and a fixed clock.
class AppDatabaseTest : public ::testing::Test {
protected:
    explicit AppDatabaseTest(Time now = testing::defaultStartTime())
        : m_clock(now)
    {
    }

    void SetUp() override { run(""); }

    // Runs SQL on the user database behind the gateway's back, as an earlier launch would have.
    static void run(const std::string& sql)
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(QKGlobal::UserDatabasePath().c_str(), &db), SQLITE_OK);
        char* message = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
        sqlite3_free(message);
        sqlite3_close(db);
    }

    SandboxGuard sandbox;

private:
    testing::VirtualClockGuard m_clock;
};

} // namespace qk
