#pragma once

// What the editors ask of the notes list that opened them (their setQkjishiViewC: back pointer),
// found with dynamic_cast on their opener: read the list again after a save or a deletion.
class NotesListRefresh {
public:
    virtual ~NotesListRefresh() = default;
    virtual void ReflashData() = 0;
};
