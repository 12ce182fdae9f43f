#pragma once

#include "userdata/BmemoRow.h"

#include <memory>
#include <vector>

// The user's own memo rows (country 0) of the rules that have a day test, read once and kept, so
// that the month grid's memo pass needs no query on a month turn. Kept until the user database
// changes (see KeptRows).
class UserMemoIndex {
public:
    struct Memo {
        QKGlobal::Row columns; // as the month query reads them
        BmemoRow row;
    };
    // The rows the month query finds, in its order: each memo that can occur on a day of the month
    // by its rule, before the day tests.
    struct MonthRows {
        std::shared_ptr<const void> keep; // holds the rows below while the index is read again
        std::vector<const Memo*> memos;
    };
    static MonthRows ofMonth(int year, int month);

    // Drops what is kept; the next look-up reads the rows again.
    static void forget();
};
