#pragma once

// What the memo editors ask of the memo list that opened them (their setQkListView: back
// pointer), found with dynamic_cast on their opener.
class MemoListRefresh {
public:
    virtual ~MemoListRefresh() = default;
    // Reads the list's memos again.
    virtual void RefreshData() = 0;
    // Reloads the list after a row went away.
    virtual void RefreshDeleteData() = 0;
    // The list leaves the screen as well (after Done on a memo it opened).
    virtual void buttonPressedBack() = 0;
};
