#pragma once

#include "platform/ui/Touch.h"

#include <string>
#include <vector>

namespace qk {

// The keys of a desktop keyboard that type no text (return types a line break). TextStart and
// TextEnd are Home and End with Ctrl: the ends of the whole text, where Home and End go to the
// ends of the line.
enum class Key { Escape, Return, Backspace, Delete, Left, Right, Up, Down, Home, End, PageUp, PageDown, TextStart, TextEnd };

// Something that can receive touches and typed text. Unhandled touches travel up the chain: a
// view hands them to its controller (when it is a controller's view) or else to its superview.
class Responder {
public:
    virtual ~Responder();

    virtual Responder* nextResponder() const { return nullptr; }

    virtual void touchesBegan(const Touches& touches);
    virtual void touchesMoved(const Touches& touches);
    virtual void touchesEnded(const Touches& touches);
    virtual void touchesCancelled(const Touches& touches);

    // The keyboard stand-in types into the first responder.
    virtual bool canBecomeFirstResponder() const { return false; }
    bool becomeFirstResponder();
    bool resignFirstResponder();
    bool isFirstResponder() const;
    virtual void insertText(const std::string& text) { }
    virtual void deleteBackward() { }
    // Keys that came faster than the loop's pass, each typing a character (`keys`, in order), and
    // Backspace pressed `times` over: as so many single keys, unless the responder takes them at
    // once (an input lays its text out once for them).
    virtual void typeKeys(const std::vector<std::string>& keys)
    {
        for (const std::string& key : keys)
            insertText(key);
    }
    virtual void repeatBackspace(int times)
    {
        for (int i = 0; i < times; ++i)
            deleteBackward();
    }
    // Whether what this responder's text is for answers each key as it comes (a passcode's boxes,
    // a page that counts): keys of one pass then reach it one at a time, as single keys would.
    virtual bool answersEachKey() const { return false; }
    // Pasted text goes in at the caret as typed text does.
    virtual void paste(const std::string& text) { insertText(text); }
    // The desktop's editing commands. Shift with a key that moves the caret stretches the
    // selection instead (true when this responder acted on the key).
    virtual bool extendSelection(Key key) { return false; }
    virtual void selectAll() { }
    // Empty when nothing is selected.
    virtual std::string selectedText() const { return {}; }
    // The selected text, taken out; empty when nothing was.
    virtual std::string cut() { return {}; }
    // Takes back the last change of the text being edited, with its caret and selection; makes
    // again what was taken back.
    virtual void undo() { }
    virtual void redo() { }
    // The middle button: `text` goes in at `point` (this responder's view's coordinates), which
    // starts editing there. False when this responder takes no text.
    virtual bool pasteAt(Point point, const std::string& text) { return false; }
    // A key that types no text; true when this responder acted on it.
    virtual bool keyDown(Key key) { return false; }

    static Responder* firstResponder();

protected:
    // Something in front keeps this responder from the keyboard now (a cover over its window).
    virtual bool isKeptFromInput() { return false; }
    virtual void didBecomeFirstResponder() { }
    virtual void didResignFirstResponder() { }
};

} // namespace qk
