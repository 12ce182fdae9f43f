#pragma once

// What the memo editors ask of the day page that opened them (their setQkshowyjView: back
// pointer), found with dynamic_cast on their opener: read the day's memos again after a save or
// a deletion. The argument is the memo's createtime divided by 1000.
class DayPageRefresh {
public:
    virtual ~DayPageRefresh() = default;
    virtual void RefreshListData(long key) = 0;
};
