#include "userdata/UserDatabaseProbe.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/Dates.h"
#include "platform/foundation/Log.h"

#include <sqlite3.h>

#include <filesystem>
#include <mutex>
#include <thread>

namespace UserDatabaseProbe {

namespace {

std::mutex& waitMutex()
{
    static std::mutex mutex;
    return mutex;
}

Wait& installedWait()
{
    static Wait wait;
    return wait;
}

void sleepFor(std::chrono::milliseconds duration)
{
    Wait wait;
    {
        std::lock_guard lock(waitMutex());
        wait = installedWait();
    }
    if (wait)
        wait(duration);
    else
        std::this_thread::sleep_for(duration);
}

State fromCode(int code)
{
    switch (code & 0xff) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
        return State::Usable;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return State::Locked;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return State::Damaged;
    default:
        return State::Unreadable;
    }
}

} // namespace

const char* describe(State state)
{
    switch (state) {
    case State::Usable:
        return "usable";
    case State::Missing:
        return "missing";
    case State::Locked:
        return "locked";
    case State::Unreadable:
        return "unreadable";
    case State::Damaged:
        return "damaged";
    }
    return "";
}

State probeOnce(const std::string& path)
{
    std::error_code error;
    auto status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status))
        return error && error != std::errc::no_such_file_or_directory ? State::Unreadable : State::Missing;
    if (std::filesystem::is_regular_file(status) && std::filesystem::file_size(path, error) == 0 && !error)
        return State::Missing;

    sqlite3* db = nullptr;
    int code = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    State state = fromCode(code);
    if (code == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        code = sqlite3_prepare_v2(
            db, "select count(*) from sqlite_master where type = 'table' and name = 'bmemo'", -1, &statement, nullptr);
        if (code == SQLITE_OK)
            code = sqlite3_step(statement);
        state = fromCode(code);
        if (code == SQLITE_ROW && sqlite3_column_int(statement, 0) == 0)
            state = State::Damaged;
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return state;
}

State probe(const std::string& path, const Patience& patience)
{
    std::chrono::milliseconds waited { 0 };
    State state = probeOnce(path);
    while (state == State::Locked && waited < patience.budget) {
        if (waited.count() == 0)
            qk::NSLog("用户数据库被占用，等待");
        sleepFor(patience.step);
        waited += patience.step;
        state = probeOnce(path);
    }
    if (waited.count() > 0)
        qk::NSLog(std::string("用户数据库等待 ") + std::to_string(waited.count()) + " ms: " + describe(state));
    return state;
}

Wait setWait(Wait wait)
{
    std::lock_guard lock(waitMutex());
    std::swap(installedWait(), wait);
    return wait;
}

std::string keepAside(const std::string& path)
{
    std::string stamp = qk::DateFormatter("yyyyMMdd-HHmmss").stringFromDate(qk::Date(qk::now()));
    std::string base = path + ".unusable-" + stamp;
    std::error_code error;
    for (int copy = 1; copy < 1000; ++copy) {
        std::string name = copy == 1 ? base : base + "-" + std::to_string(copy);
        if (std::filesystem::exists(name, error))
            continue;
        // A hard link never replaces an existing name, so two launches cannot pick the same one.
        std::filesystem::create_hard_link(path, name, error);
        if (error == std::errc::file_exists)
            continue;
        if (error) {
            qk::logError("保留损坏的数据库失败: " + error.message());
            return {};
        }
        std::filesystem::remove(path, error);
        if (error) {
            qk::logError("保留损坏的数据库失败: " + error.message());
            std::filesystem::remove(name, error);
            return {};
        }
        // A journal left beside the damaged file belongs to it; beside the seed it would be
        // played back into the wrong database.
        for (const char* suffix : { "-journal", "-wal", "-shm" }) {
            if (std::filesystem::exists(path + suffix, error))
                std::filesystem::rename(path + suffix, name + suffix, error);
        }
        qk::NSLog("损坏的数据库已保留为 " + name);
        return name;
    }
    return {};
}

} // namespace UserDatabaseProbe
