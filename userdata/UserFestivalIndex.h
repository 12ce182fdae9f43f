#pragma once

#include "engine/UserFestivals.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The festival rows of the user database (memo_type 5) of one choice of regions, read once and
// kept, so that a month's festival texts need no query. Kept until the rows or the choice change:
// a write through the gateway, a commit by any other connection, a file replaced on disk or
// QKGlobal::FestivalRowsChanged() each make the next look-up read them again.
class UserFestivalIndex {
public:
    using Festival = QKGlobal::UserFestival;
    using MonthRows = QKGlobal::UserFestivalMonth;

    // The rows a month's festival query finds (see QKGlobal::UserFestivalSource::monthRows),
    // ascending by createtime.
    static MonthRows ofMonth(const std::string& codeList, int year, int month, const std::array<int, 3>& lunarWindow);

    // Follows one commit of ours that changed the row of that creation second (BmemoStore): a memo
    // that neither was nor is a festival row leaves the rows kept as they are, instead of making
    // the next look-up read them all again. Anything else drops them.
    static void rowChanged(std::int64_t createSecond);
    // The statements rowChanged runs, to compile ahead.
    static std::vector<std::string> rowChangeStatements();
    // The statement a look-up runs to read the rows again for the choice of regions last read (none
    // before a first read), once they were dropped, to compile ahead.
    static std::vector<std::string> readStatements();

    // Drops what is kept; the next look-up reads the rows again.
    static void forget();

    // Makes this index, and the day query on the user database, the calendar's source of user
    // festivals. Every program and test program that shows festival texts calls it at its start.
    static void install();
};
