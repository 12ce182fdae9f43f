#pragma once

// What the editors ask of the memo list that opened them (their setQkListView: back pointer),
// found with dynamic_cast on their opener: read the list again after a save or a deletion, and
// show the list an instant belongs to.
class MemoListRefresh {
public:
    virtual ~MemoListRefresh() = default;
    virtual void RefreshData() = 0;
    virtual void RefreshDeleteData() = 0;
    // Seconds since 1970: the past entries for an instant before now, else the countdown list.
    virtual void SetoffSet(long instant) = 0;
};
