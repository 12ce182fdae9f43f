#pragma once

// What the memo editor asks of the memo search page that opened it (its setSearchView: back
// pointer), found with dynamic_cast on its opener: run the search again after a change.
class MemoSearchRefresh {
public:
    virtual ~MemoSearchRefresh() = default;
    virtual void reloadTableviewData() = 0;
};
