#pragma once

// What the recorder and the player ask of the memo editor that opened them (their
// setQkdiaryeditviewcontroller: / setQkdiaryEditViewRuredur: back pointer), found with
// dynamic_cast on their opener: end the editing of title and content before they go.
class KeyboardHiding {
public:
    virtual ~KeyboardHiding() = default;
    virtual void HideKeyBoard() = 0;
};
