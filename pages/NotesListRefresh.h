#pragma once

// What the editors and the category pages ask of the notes list (their setQkjishiViewC: or
// setVarirView: back pointer), found with dynamic_cast on their opener: read the month groups
// again after memos changed.
class NotesListRefresh {
public:
    virtual ~NotesListRefresh() = default;
    virtual void ReflashData() = 0;
};
