#pragma once

#include "platform/foundation/Result.h"
#include "platform/graphics/Geometry.h"
#include "platform/ui/Touch.h"

#include <functional>
#include <memory>
#include <span>
#include <string>

union SDL_Event;
struct SDL_Keysym;
struct SDL_Window;

namespace qk {

// Where the screen's picture lies in a window: as large as the window allows with its proportions
// kept, centred, black around it.
struct Viewport {
    Size points; // the screen
    double scale = 1; // window units (pixels) a point
    Point origin; // the picture's top-left corner in the window

    static Viewport fit(Size points, double windowWidth, double windowHeight);
    // A window point (mouse coordinates) as a screen point.
    Point toPoints(Point window) const;
    // The picture's size in window units, rounded up.
    int pictureWidth() const;
    int pictureHeight() const;
};

// The window's scale at opening: the one asked for, or smaller when the window would be taller
// than the `available` height of the display (0: unknown).
double openingScale(double requested, Size points, double available);

// The desktop's clipboard (Ctrl+C, Ctrl+X and Ctrl+V, Ctrl+Insert, Shift+Delete and Shift+Insert)
// and its primary selection: what is selected in an input, which the middle button pastes. A read
// that fails says why (X11Selections' error codes tell a silent owner from one without a text).
struct Clipboard {
    std::function<Result<std::string>()> text;
    std::function<Result<std::string>()> selection;
    std::function<void(const std::string&)> setText;
    std::function<void(const std::string&)> setSelection;

    // The display's own: read from X11 with their length where `window` runs on X11, else
    // through SDL; written through SDL.
    static Clipboard system(SDL_Window* window = nullptr);
};

// Turns the desktop window's events into what a phone's user does: the left mouse button is the
// finger (a touch that says it comes from the mouse; SDL's own touches, which it hands on as the
// left button, say they come from a finger), the wheel scrolls the view under the pointer, typed
// and pasted text and the editing keys go to the input being edited (and the on-screen keys step
// aside), Escape is the page's way back, Return and Escape answer an alert, Page Up and Down go to
// the page. The inputs take the editing keys a desktop's fields take: Shift with the caret keys,
// select all, copy and cut, undo (Ctrl+Z) and redo (Ctrl+Shift+Z, Ctrl+Y); the middle button
// pastes the selection where it clicks.
// The window's close, Ctrl+Q and Ctrl+W end the program as the user asks it to
// (Application::requestEnd); a quit from the system (SIGTERM, the session's end) ends it without asking.
class DesktopInput {
public:
    explicit DesktopInput(Clipboard clipboard = Clipboard::system());

    // What an input being edited says to a paste when the clipboard gives no text, and when its
    // owner did not hand it over in time.
    static constexpr const char* emptyClipboardMessage = "剪贴板里没有能粘贴的文字";
    static constexpr const char* silentClipboardMessage = "剪贴板没有回应";

    // What the host itself must do after an event.
    enum class Outcome { None, Quit, Resized };

    // `viewport` maps the event's window coordinates to the screen's points. Quit when the
    // application has ended by this event.
    Outcome handle(const SDL_Event& event, const Viewport& viewport);
    // The events of one pass of the window's loop, in order, `viewport` read for each: keys that
    // came faster than the loop (a key held down) go in together, the typed characters of a run
    // as one change (Application::typeKeys) and a run of Backspace as one
    // (Application::repeatBackspace), so the text is laid out once for them. Quit when the
    // application has ended; Resized when the window changed its size.
    Outcome handle(std::span<const SDL_Event> events, const std::function<Viewport()>& viewport);
    // Whether the application has ended: the host quits. A close the user confirms later (a tap on
    // a page's question, or a step of the clock after it) ends it between events.
    bool ended() const { return *m_ended; }

private:
    void handleKey(const SDL_Keysym& key);
    // Ctrl and Shift with a key, as a desktop's text fields take them; false for any other key.
    bool handleEditingKey(const SDL_Keysym& key);
    // Ctrl+V: the clipboard's text into the input being edited.
    void pasteClipboard();
    // Over an input being edited, with nothing in front of it: why `read` brought nothing to paste.
    static void sayNothingPasted(const Result<std::string>& read);
    // What is selected now becomes the desktop's primary selection.
    void offerSelection();
    void requestEnd();

    Clipboard m_clipboard;
    // Shared with the end a page may still hold while it asks.
    std::shared_ptr<bool> m_ended = std::make_shared<bool>(false);
    bool m_fingerDown = false;
    TouchSource m_source = TouchSource::Mouse; // of the touch down now
};

} // namespace qk
