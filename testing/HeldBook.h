#pragma once

// Another program holding the user database, for the tests of the pages that read it.
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "userdata/SQLiteDatabase.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <utility>

// Another program's connection holding the user database's exclusive lock until release().
class ExclusiveLock {
public:
    explicit ExclusiveLock(const std::string& path)
    {
        m_held = sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK
            && sqlite3_exec(m_db, "begin exclusive", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~ExclusiveLock()
    {
        release();
        sqlite3_close(m_db);
    }
    bool held() const { return m_held; }
    void release()
    {
        if (std::exchange(m_held, false))
            sqlite3_exec(m_db, "rollback", nullptr, nullptr, nullptr);
    }

private:
    sqlite3* m_db = nullptr;
    bool m_held = false;
};

// While it lives, a statement waiting for a lock takes virtual time on the main loop, which it
// blocks, and none on workers, so no test waits on real time; what workers would have waited is
// counted.
class BusyWaitOnTheVirtualClock {
public:
    BusyWaitOnTheVirtualClock()
        : m_previous(SQLiteDatabase::setBusyWait([waited = m_waited](std::chrono::milliseconds step) {
            if (qk::RunLoop::main().isMainThread()) {
                qk::Clock::current()->sleep(step);
                waited->mainLoop += step.count();
            } else {
                waited->workers += step.count();
            }
        }))
    {
    }
    ~BusyWaitOnTheVirtualClock() { SQLiteDatabase::setBusyWait(std::move(m_previous)); }

    // How long statements on the main loop, and on workers, have waited for a lock so far.
    double mainLoopWaited() const { return m_waited->mainLoop / 1000.0; }
    double workersWaited() const { return m_waited->workers / 1000.0; }

private:
    struct Waited {
        std::atomic<long long> mainLoop { 0 };
        std::atomic<long long> workers { 0 }; // milliseconds
    };
    std::shared_ptr<Waited> m_waited = std::make_shared<Waited>();
    SQLiteDatabase::BusyWait m_previous;
};
