/*
 * Turns the window library's events into calls on the application and its key window, and works
 * out where the picture lies in the window. The batch form of handle folds runs of typing or
 * Backspace into one call and passes other events singly to the other form, which sorts them by
 * type. Key presses go on through handleKey and handleEditingKey, which reach the clipboards
 * through functions that may be unset. A press is remembered between events, so that its moves and
 * release go to the same touch. Once m_ended is set, by a quit or by the answer to an end request,
 * the batch stops.
 */
#include "platform/host/DesktopInput.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Strings.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Window.h"

#include "platform/host/SdlLibrary.h"
#include "platform/host/X11Selection.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace qk {

// The largest scale that shows the whole picture without distortion, with the spare room split
// between both sides. 320x480 points in an 800x960 window give min(2.5, 2) = 2 and an origin of
// (80, 0). A size of zero or less keeps the default scale and origin and avoids a division by
// zero.
Viewport Viewport::fit(Size points, double windowWidth, double windowHeight)
{
    Viewport viewport;
    viewport.points = points;
    if (points.width <= 0 || points.height <= 0 || windowWidth <= 0 || windowHeight <= 0)
        return viewport;
    viewport.scale = std::min(windowWidth / points.width, windowHeight / points.height);
    // Whole pixels keep the picture's corner on the pixel grid: 5 spare pixels put 2 before the
    // picture and 3 after it.
    viewport.origin = { std::floor((windowWidth - points.width * viewport.scale) / 2),
        std::floor((windowHeight - points.height * viewport.scale) / 2) };
    return viewport;
}

Point Viewport::toPoints(Point window) const
{
    // With origin 80 and scale 2, x = 180 becomes 50. Nothing is clamped, so a position in the
    // margin comes out negative or beyond the picture's size.
    return { (window.x - origin.x) / scale, (window.y - origin.y) / scale };
}

int Viewport::pictureWidth() const
{
    // Rounding up covers a last pixel that is only partly filled. The small subtraction absorbs
    // floating-point error: 640.0000000001 gives 640, not 641.
    return int(std::ceil(points.width * scale - 1e-9));
}

int Viewport::pictureHeight() const
{
    return int(std::ceil(points.height * scale - 1e-9));
}

// Keeps the requested scale unless the picture would be taller than the available height: 480
// points at 2 need 960, so with 720 available the result is 1.5. An available height of 0 means it
// is not known. Only the height is checked.
double openingScale(double requested, Size points, double available)
{
    if (available <= 0 || points.height <= 0 || points.height * requested <= available)
        return requested;
    return available / points.height;
}

namespace {

// Backspace and Insert have no entry here, so callers that care about them must test for them
// separately.
std::optional<Key> keyFor(SDL_Keycode code)
{
    switch (code) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
        return Key::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return Key::Return;
    case SDLK_DELETE:
        return Key::Delete;
    case SDLK_LEFT:
        return Key::Left;
    case SDLK_RIGHT:
        return Key::Right;
    case SDLK_UP:
        return Key::Up;
    case SDLK_DOWN:
        return Key::Down;
    case SDLK_HOME:
        return Key::Home;
    case SDLK_END:
        return Key::End;
    case SDLK_PAGEUP:
        return Key::PageUp;
    case SDLK_PAGEDOWN:
        return Key::PageDown;
    default:
        return std::nullopt;
    }
}

// The same for a key with its modifiers: Ctrl takes Home and End to the ends of the whole text.
std::optional<Key> keyFor(const SDL_Keysym& key)
{
    std::optional<Key> pressed = keyFor(key.sym);
    if (pressed && (key.mod & KMOD_CTRL) && (*pressed == Key::Home || *pressed == Key::End))
        return *pressed == Key::Home ? Key::TextStart : Key::TextEnd;
    return pressed;
}

// A key's press that only types a character (its SDL_TEXTINPUT comes beside it) or a release:
// nothing for the loop to do.
bool onlyTypes(const SDL_Event& event)
{
    if (event.type == SDL_KEYUP)
        return true;
    const SDL_Keysym& key = event.key.keysym;
    // Ctrl combinations, named keys, Backspace and Insert do work of their own, so they must end a
    // run of typing rather than be swallowed by it.
    return event.type == SDL_KEYDOWN && !(key.mod & KMOD_CTRL) && !keyFor(key.sym) && key.sym != SDLK_BACKSPACE
        && key.sym != SDLK_INSERT;
}

bool typesOneCharacter(const SDL_Event& event)
{
    // A longer text, such as an input method may commit at once, stays out of the run and reaches
    // typeText whole.
    return event.type == SDL_TEXTINPUT && utf8::length(event.text.text) == 1;
}

bool isBackspace(const SDL_Event& event)
{
    // Modifiers are ignored, as in handleKey, where Backspace deletes whichever of them are held.
    return event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_BACKSPACE;
}

// SDL's text, freed once copied; empty when there is none.
std::string taken(char* text)
{
    std::string copy = text ? text : "";
    SDL_free(text);
    return copy;
}

} // namespace

Clipboard Clipboard::system(SDL_Window* window)
{
    Clipboard clipboard { [] { return taken(SDL_GetClipboardText()); },
        [] { return taken(SDL_GetPrimarySelectionText()); },
        [](const std::string& text) { SDL_SetClipboardText(text.c_str()); },
        [](const std::string& text) { SDL_SetPrimarySelectionText(text.c_str()); } };
    // Where there are selections for this window, they replace only the two reads; writing still
    // goes through SDL.
    std::shared_ptr<X11Selections> selections = X11Selections::forWindow(window);
    if (!selections)
        return clipboard;
    // A read that fails pastes nothing, which the paste says; the log says why.
    auto reader = [selections](X11Selections::Which which) {
        // Each reader holds its own share of the selections, which keeps them alive for as long as
        // the clipboard may be read.
        return [selections, which] {
            Result<std::string> read = selections->read(which);
            if (!read)
                logWarning("clipboard: " + read.error().message);
            // The failure is passed on as well as logged, since sayNothingPasted picks its message
            // by the error's code.
            return read;
        };
    };
    clipboard.text = reader(X11Selections::Which::Clipboard);
    clipboard.selection = reader(X11Selections::Which::Primary);
    return clipboard;
}

DesktopInput::DesktopInput(Clipboard clipboard)
    : m_clipboard(std::move(clipboard))
{
}

// Returns true when the key was used up here, false when handleKey should go on with it. The order
// of the branches matters: Shift+Delete has to cut before the Shift branch can take Delete as a
// key that extends the selection.
bool DesktopInput::handleEditingKey(const SDL_Keysym& key)
{
    Application& application = Application::shared();
    bool control = key.mod & KMOD_CTRL, shift = key.mod & KMOD_SHIFT;
    auto toClipboard = [&](const std::string& text) {
        // Copying or cutting with nothing selected leaves the clipboard's earlier content in
        // place.
        if (!text.empty() && m_clipboard.setText)
            m_clipboard.setText(text);
    };
    if ((control && key.sym == SDLK_v) || (shift && key.sym == SDLK_INSERT)) {
        pasteClipboard();
    } else if (control && (key.sym == SDLK_c || key.sym == SDLK_INSERT)) {
        toClipboard(application.copy());
    } else if ((control && key.sym == SDLK_x) || (shift && key.sym == SDLK_DELETE)) {
        toClipboard(application.cut());
    } else if (control && key.sym == SDLK_a) {
        application.selectAll();
        offerSelection();
    } else if (control && (key.sym == SDLK_z || key.sym == SDLK_y)) {
        // Ctrl+Shift+Z and Ctrl+Y redo; the selection an undo brings back is offered as a drag's is.
        if (key.sym == SDLK_z && !shift)
            application.undo();
        else
            application.redo();
        offerSelection();
    } else if (auto pressed = keyFor(key); shift && pressed && application.extendSelection(*pressed)) {
        offerSelection();
    } else {
        // A shifted key that extendSelection turned down also ends here, and handleKey then
        // presses it as a plain key.
        return false;
    }
    return true;
}

void DesktopInput::pasteClipboard()
{
    // With no reader set, this counts as a successful read of empty text.
    Result<std::string> read = m_clipboard.text ? m_clipboard.text() : std::string();
    if (read && !read->empty()) {
        Application::shared().paste(*read);
        return;
    }
    sayNothingPasted(read);
}

void DesktopInput::sayNothingPasted(const Result<std::string>& read)
{
    // The clipboard gave nothing: it is empty, holds no text, or its owner did not hand it over
    // in time. Over an input being edited the paste says which.
    Window* window = Window::keyWindow();
    // Without an input being edited there is nothing to explain, and a message already in front is
    // not covered by another.
    if (!Responder::firstResponder() || (window && window->messageInFront()))
        return;
    bool silent = read.error().code == X11Selections::ownerSilent;
    std::make_shared<AlertView>("", silent ? silentClipboardMessage : emptyClipboardMessage, nullptr, "确定")->show();
}

void DesktopInput::offerSelection()
{
    // Goes through the same copy as Ctrl+C but fills the primary selection, which a middle click
    // pastes. An empty result leaves the earlier selection standing.
    if (std::string selected = Application::shared().copy(); !selected.empty() && m_clipboard.setSelection)
        m_clipboard.setSelection(selected);
}

void DesktopInput::requestEnd()
{
    // The application may answer later or not at all, so the callback captures a copy of m_ended
    // rather than this object.
    Application::shared().requestEnd([ended = m_ended] { *ended = true; });
}

void DesktopInput::handleKey(const SDL_Keysym& key)
{
    Application& application = Application::shared();
    bool control = key.mod & KMOD_CTRL;
    // Tested before anything else, so a request to end neither counts as typing nor reaches the
    // text being edited.
    if (control && (key.sym == SDLK_q || key.sym == SDLK_w)) {
        requestEnd();
        return;
    }
    Keyboard::shared().physicalKeyboardTyped();
    if (handleEditingKey(key)) {
        return;
    } else if (key.sym == SDLK_BACKSPACE) {
        application.deleteBackward();
    } else if (auto pressed = keyFor(key)) {
        application.pressKey(*pressed);
    }
}

DesktopInput::Outcome DesktopInput::handle(const SDL_Event& event, const Viewport& viewport)
{
    Application& application = Application::shared();
    Window* window = application.keyWindow();
    // Mouse events are in the window's units, so the viewport passed in must be measured in those
    // units too, not in pixels.
    auto at = [&](int x, int y) { return viewport.toPoints({ double(x), double(y) }); };
    switch (event.type) {
    case SDL_QUIT:
        // A quit ends the application at once, while a closed window goes through requestEnd and
        // may be answered with a question.
        application.end();
        *m_ended = true;
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT && window) {
            // Set for a finger and for the mouse's left button alike. Until the release, motion is
            // sent as a touch instead of a hover, and the wheel is ignored.
            m_fingerDown = true;
            // SDL gives a touch screen's finger as the left button too, marked as coming from no
            // mouse; the views must know which it is (a finger's drag scrolls, the mouse's selects).
            m_source = event.button.which == SDL_TOUCH_MOUSEID ? TouchSource::Finger : TouchSource::Mouse;
            window->sendTouch(TouchPhase::Began, at(event.button.x, event.button.y), m_source);
        } else if (event.button.button == SDL_BUTTON_MIDDLE && m_clipboard.selection) {
            // An empty selection pastes nothing without a word; one that could not be read says why
            // over the input clicked, which starts editing there as a paste would.
            Point point = at(event.button.x, event.button.y);
            if (Result<std::string> read = m_clipboard.selection(); read)
                application.pasteAt(point, *read);
            else if (window && window->sendPaste(point, ""))
                sayNothingPasted(read);
        }
        break;
    case SDL_MOUSEMOTION:
        if (m_fingerDown && window)
            window->sendTouch(TouchPhase::Moved, at(event.motion.x, event.motion.y), m_source);
        else
            Window::pointerMoved(at(event.motion.x, event.motion.y));
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT && m_fingerDown && window) {
            m_fingerDown = false;
            window->sendTouch(TouchPhase::Ended, at(event.button.x, event.button.y), m_source);
            // The drag that just ended may have selected text.
            offerSelection();
        }
        break;
    case SDL_MOUSEWHEEL: {
        // Turning the wheel away from the user shows what lies above: the content moves down.
        double flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
        // One step of 1 in preciseY gives a vertical delta of -wheelStep; a flipped device reports
        // the opposite sign, which flip undoes first.
        Point delta { flip * event.wheel.preciseX * wheelStep, -flip * event.wheel.preciseY * wheelStep };
        if (!m_fingerDown && delta != Point {})
            application.scrollWheel(at(event.wheel.mouseX, event.wheel.mouseY), delta);
        break;
    }
    case SDL_TEXTINPUT:
        Keyboard::shared().physicalKeyboardTyped();
        application.typeText(event.text.text);
        break;
    case SDL_KEYDOWN:
        handleKey(event.key.keysym);
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            requestEnd();
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            application.enterBackground();
            break;
        case SDL_WINDOWEVENT_RESTORED:
            application.enterForeground();
            application.becomeActive();
            Window::setNeedsPaint();
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            Window::setNeedsPaint();
            // Leaves without looking at ended(); the batch form checks that itself before the next
            // event and at its end.
            return Outcome::Resized;
        case SDL_WINDOWEVENT_EXPOSED:
            Window::setNeedsPaint();
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
    return ended() ? Outcome::Quit : Outcome::None;
}

// Handles events in order and drops what remains once the run has ended. Quit outweighs Resized in
// the result, and Resized is kept even when later events report nothing.
DesktopInput::Outcome DesktopInput::handle(std::span<const SDL_Event> events, const std::function<Viewport()>& viewport)
{
    Outcome outcome = Outcome::None;
    for (std::size_t i = 0; i < events.size() && !ended();) {
        // A run of typed characters, with the presses and releases of their keys.
        std::vector<std::string> typed;
        std::size_t end = i;
        // Press, text and release of "a" and then of "b" make six events: typed becomes {a, b} and
        // end moves six places on.
        for (; end < events.size() && (typesOneCharacter(events[end]) || onlyTypes(events[end])); ++end) {
            if (events[end].type == SDL_TEXTINPUT)
                typed.emplace_back(events[end].text.text);
        }
        // Or a run of Backspace, with its release.
        int backspaces = 0;
        // Fewer than two characters do not make a run, so the scan starts again from the same
        // event, this time looking for Backspace. Releases may be skipped because the single form
        // does nothing with them.
        if (typed.size() < 2) {
            end = i;
            for (; end < events.size() && (isBackspace(events[end]) || events[end].type == SDL_KEYUP); ++end)
                backspaces += isBackspace(events[end]);
        }
        if (typed.size() >= 2 || backspaces >= 2) {
            Keyboard::shared().physicalKeyboardTyped();
            if (typed.size() >= 2)
                Application::shared().typeKeys(typed);
            else
                Application::shared().repeatBackspace(backspaces);
            // A run holds at least two events, so the loop always moves forward.
            i = end;
            continue;
        }
        // The viewport is asked for anew for each event, so events after a resize in the same
        // batch are placed by the window's current size. A lone character or Backspace takes this
        // path too, one event at a time.
        if (handle(events[i], viewport()) == Outcome::Resized)
            outcome = Outcome::Resized;
        ++i;
    }
    return ended() ? Outcome::Quit : outcome;
}

} // namespace qk
