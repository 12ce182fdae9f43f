// The program's end while another program holds the user database: a worker waiting for the lock
// gives up at once and ends before anything it uses goes, so the program ends cleanly and soon.
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Sandbox.h"
#include "testing/SandboxGuard.h"
#include "userdata/QKGlobalDatabase.h"
#include "userdata/SQLiteDatabase.h"
#include "userdata/tests/UserDatabaseFixture.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <thread>

namespace {

// Runs in a child process, since the end of the worker pool is for good. Exits 0 when the worker's
// write gave up (it cannot have waited for a lock that outlasts the program) and the pool ended
// within a second; static objects then go with no worker left to use them.
[[noreturn]] void endWhileAWorkerWaitsForALock()
{
    std::chrono::steady_clock::duration ending {};
    int written = -1;
    {
        qk::SandboxGuard sandbox;
        std::string path = QKGlobal::UserDatabasePath();
        fixture::createUserDatabase(path, fixture::Shape::Columns37);
        sqlite3* otherProgram = nullptr;
        if (sqlite3_open(path.c_str(), &otherProgram) != SQLITE_OK
            || sqlite3_exec(otherProgram, "begin exclusive", nullptr, nullptr, nullptr) != SQLITE_OK)
            std::exit(10);
        // The lock lasts longer than the program: each step of a wait for it ends only with the program.
        std::atomic<bool> waiting = false;
        SQLiteDatabase::setBusyWait([&](std::chrono::milliseconds) {
            waiting = true;
            while (!qk::globalQueueStopping())
                std::this_thread::yield();
        });
        std::atomic<int> outcome = -1;
        qk::dispatchGlobal([&] {
            outcome = QKGlobal::SaveTovazodezadDataBase(
                          "insert into bmemo(createtime, memo_type, title) values(1600000000000, 0, '午饭')")
                ? 1
                : 0;
        });
        while (!waiting)
            std::this_thread::yield();

        auto start = std::chrono::steady_clock::now();
        qk::shutDownGlobalQueue();
        ending = std::chrono::steady_clock::now() - start;
        written = outcome;
        SQLiteDatabase::setBusyWait({});
        sqlite3_exec(otherProgram, "rollback", nullptr, nullptr, nullptr);
        sqlite3_close(otherProgram);
        QKGlobal::CloseDataBase();
    }
    std::cerr << "written " << written << ", ended in "
              << std::chrono::duration_cast<std::chrono::milliseconds>(ending).count() << " ms\n";
    std::exit(written == 0 && ending < std::chrono::seconds(1) ? 0 : 1);
}

TEST(ProgramEndDeathTest, AWorkerWaitingForALockAnotherProgramHoldsEndsWithTheProgram)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(endWhileAWorkerWaitsForALock(), ::testing::ExitedWithCode(0), "written 0, ended in");
}

} // namespace
