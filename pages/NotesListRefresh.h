#pragma once

// What the memo editors ask of the notes list (their setQkjishiViewC: back pointer): read its
// memos again after a save or a deletion.
class NotesListRefresh {
public:
    virtual ~NotesListRefresh() = default;
    virtual void ReflashData() = 0;
};
