#pragma once

// What the memo editors ask of the memo search page that opened them (their setSearchView: back
// pointer), found with dynamic_cast on their opener: run the last search again after a save or a
// deletion.
//
// The search page also answers NotesListRefresh for the notes list that opened it, when one did:
// an editor opened from the page finds both callbacks on its one opener.
class SearchPageRefresh {
public:
    virtual ~SearchPageRefresh() = default;
    virtual void reloadTableviewData() = 0;
};
