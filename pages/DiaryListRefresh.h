#pragma once

#include <cstdint>

// What the memo editors ask of the memo list that opened them (their setQkListView: back
// pointer), found with dynamic_cast on their opener.
//
// - After a save in the memo editor: RefreshData, then RefreshDeleteData; when neither the main
//   screen nor a day page opened the editor, buttonPressedBack too, so the list leaves as well.
// - After a save in the birthday editor: RefreshData, then SetoffSet with a time of the saved
//   record in seconds (a past time shows the list under its past caption).
// - After a delete in either editor: RefreshData, then RefreshDeleteData.
class DiaryListRefresh {
public:
    virtual ~DiaryListRefresh() = default;
    // Reads the entries again at once; switches the festival overlay off; does not redraw.
    virtual void RefreshData() = 0;
    // Redraws the list.
    virtual void RefreshDeleteData() = 0;
    virtual void SetoffSet(std::int64_t seconds) = 0;
    virtual void buttonPressedBack() = 0;
};
