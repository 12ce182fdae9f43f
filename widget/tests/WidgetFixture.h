#pragma once

#include "platform/foundation/Dates.h"
#include "platform/foundation/PropertyList.h"
#include "testing/SandboxGuard.h"
#include "userdata/QKGlobalDatabase.h"

#include <cstdint>
#include <string>

// A sandbox with the built bundle in which the application has handed its data over: a user
// database without rows (the tests add theirs), copied into the app group with the daily words,
// and the suite keys the tests set.
class WidgetFixture {
public:
    WidgetFixture();
    ~WidgetFixture();

    // A built-in festival row (memo_type 5) of a region, titled with a caption text.
    struct Festival {
        std::string title;
        int country = 1;
        int cycle = 4; // 0 one date, 4 yearly, 6 lunar yearly, 7 n-th weekday
        int year = 0; // 0: none
        int month = 1; // 1-12 (stored 0-based)
        int day = 0;
        int lunarMonth = 0, lunarDay = 0;
        int weekOfMonth = 0, dayOfWeek = 0; // Sunday-first
    };
    void addFestival(const Festival& festival);

    // A memo of the user starting at 09:00 on the day.
    struct Memo {
        std::string title;
        int memoType = 0;
        int cycle = 0;
        int year = 2020, month = 5, day = 1; // 1-12
        std::string content;
        std::int64_t lastTimeSet = 0;
        bool nullTitle = false;
    };
    void addMemo(const Memo& memo);

    // Copies the user database into the container again, as the application does after a change.
    void handOver();
    // Null removes the key.
    void setSuite(const std::string& key, const qk::Plist& value);

    const qk::SandboxGuard& sandbox() const { return m_sandbox; }

private:
    qk::SandboxGuard m_sandbox;
    std::int64_t m_nextCreateTime = 1000;
};
