/*
 * Lays out and draws an on-screen keyboard and turns taps on its keys into text for the
 * application object. keyPlaces computes the keys, KeyboardView makes a KeyCap of each, and a
 * tapped cap calls pressKey on the shared Keyboard, which types or changes layer or shift and then
 * has the caps rebuilt. show puts the panel up at once, while inputDidEnd leaves hiding to a later
 * pass of the main loop, with m_hidePending telling whether that hide still holds. Observers hear
 * a "will" notification before a move and a "did" one after it, both carrying the frame the keys
 * end up in.
 */
#include "platform/ui/Keyboard.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Strings.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/TextLayout.h"
#include "platform/ui/Application.h"
#include "platform/ui/Control.h"
#include "platform/ui/Responder.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace qk {

namespace {

// One key as computed by keyPlaces, before a view exists for it. The frame is in the coordinates
// of the keyboard panel.
struct KeyPlace {
    std::string key; // the name after "key-"
    // Differs from the key where the cap shows something else than is typed: under shift the label
    // is "A" while the key stays "a".
    std::string label;
    Rect frame;
    bool special = false; // drawn grey: shift, delete, layer, return
};

std::string returnLabel(ReturnKeyType type)
{
    switch (type) {
    case ReturnKeyType::Go:
        return "Go";
    case ReturnKeyType::Next:
        return "Next";
    case ReturnKeyType::Search:
        return "Search";
    case ReturnKeyType::Send:
        return "Send";
    case ReturnKeyType::Done:
        return "Done";
    default:
        return "return";
    }
}

// The keys of one layout in a panel of `width` whose keys start at `top`: four rows, as on a phone.
std::vector<KeyPlace> keyPlaces(
    KeyboardType type, ReturnKeyType returnKey, Keyboard::Layer layer, bool shifted, double width, double top)
{
    // Row 3 ends at 10 + 3 * 52 + 42 = 208 points below `top`, so the four rows fit
    // Keyboard::height (216).
    constexpr double rowPitch = 52, keyHeight = 42, gap = 6;
    std::vector<KeyPlace> keys;
    // A cell of width `w` starting at `x` loses half the gap on each side, so neighbouring cells
    // end up 6 points apart without the callers allowing for it.
    auto add = [&](std::string key, std::string label, int row, double x, double w, bool special = false) {
        keys.push_back({ std::move(key), std::move(label),
            { x + gap / 2, top + 10 + row * rowPitch, w - gap, keyHeight }, special });
    };
    if (type == KeyboardType::DecimalPad) {
        // The digits as on a number pad, the sign and the point beside the zero, and a column of
        // delete and done on the right.
        double pitch = width / 4;
        // Digits fill three rows of three: 5 gives row 4 / 3 = 1 and column 4 % 3 = 1, the middle
        // of the pad.
        for (int digit = 1; digit <= 9; ++digit)
            add(std::to_string(digit), std::to_string(digit), (digit - 1) / 3, ((digit - 1) % 3) * pitch, pitch);
        // The label is a typographic minus, but the key, and so the text typed, is the plain
        // hyphen.
        add("-", "−", 3, 0, pitch);
        add("0", "0", 3, pitch, pitch);
        add(".", ".", 3, 2 * pitch, pitch);
        add("delete", "⌫", 0, 3 * pitch, pitch, true);
        add("done", "Done", 3, 3 * pitch, pitch, true);
        return keys;
    }
    if (type == KeyboardType::NumberPad || type == KeyboardType::PhonePad) {
        double pitch = width / 3;
        for (int digit = 1; digit <= 9; ++digit)
            add(std::to_string(digit), std::to_string(digit), (digit - 1) / 3, ((digit - 1) % 3) * pitch, pitch);
        // The bottom left cell is the one difference between the two pads: a phone pad needs the
        // plus there and so has no Done key.
        if (type == KeyboardType::PhonePad)
            add("+", "+", 3, 0, pitch);
        else
            add("done", "Done", 3, 0, pitch, true);
        add("0", "0", 3, pitch, pitch);
        add("delete", "⌫", 3, 2 * pitch, pitch, true);
        return keys;
    }
    // The remaining types share this full layout, measured in tenths of the width; each row that
    // reaches both edges adds up to ten, as 1.5 for shift, 7 letters and 1.5 for delete.
    double pitch = width / 10;
    auto row = [&](std::string_view characters, int index, double x) {
        // Goes byte by byte, so the rows may hold ASCII characters only.
        for (char c : characters) {
            std::string key(1, c);
            std::string label = key;
            // Only the label is raised; the key stays lower case because pressKey applies shift
            // itself when the tap comes.
            if (shifted && c >= 'a' && c <= 'z')
                label[0] = char(c - 'a' + 'A');
            add(key, label, index, x, pitch);
            x += pitch;
        }
    };
    if (layer == Keyboard::Layer::Letters) {
        row("qwertyuiop", 0, 0);
        // Nine letters in ten columns leave one column over, split into half a key on each side.
        row("asdfghjkl", 1, pitch / 2);
        add("shift", shifted ? "⬆" : "⇧", 2, 0, pitch * 1.5, true);
        row("zxcvbnm", 2, pitch * 1.5);
        add("numbers", "123", 3, 0, pitch * 2.5, true);
    } else {
        row("1234567890", 0, 0);
        row("-/:;()$&@\"", 1, 0);
        row(".,?!'", 2, pitch * 2.5);
        add("letters", "ABC", 3, 0, pitch * 2.5, true);
    }
    add("delete", "⌫", 2, pitch * 8.5, pitch * 1.5, true);
    add("space", "space", 3, pitch * 2.5, pitch * 5);
    add("return", returnLabel(returnKey), 3, pitch * 7.5, pitch * 2.5, true);
    return keys;
}

// One key: a rounded cap with its label; a tap types it.
class KeyCap : public Control {
public:
    KeyCap(const KeyPlace& place)
        : Control(place.frame)
        , m_label(place.label)
        , m_special(place.special)
    {
        setName("key-" + place.key);
        // The key is copied into the handler, since `place` belongs to a list that is gone once
        // the caps are built.
        addTarget(
            ControlEvent::TouchUpInside, Owner {}, [key = place.key](Control&) { Keyboard::shared().pressKey(key); });
    }
    std::string className() const override { return "KeyboardKey"; }

protected:
    void drawRect(GraphicsContext& context, const Rect& rect) override
    {
        bool down = isHighlighted();
        // A pressed key swaps the two face colours, so ordinary and special keys both change
        // visibly.
        Color face = m_special ? Color::rgb255(172, 179, 188) : Color::white();
        if (down)
            face = m_special ? Color::white() : Color::rgb255(172, 179, 188);
        context.setFillColor(Color::rgb255(136, 138, 142));
        context.beginPath();
        // The dark shape sits one point lower than the face drawn over it, which leaves a thin
        // edge showing at the bottom of the cap.
        context.addRoundedRect({ rect.x(), rect.y() + 1, rect.width(), rect.height() - 1 }, 5);
        context.fillPath();
        context.setFillColor(face);
        context.beginPath();
        context.addRoundedRect({ rect.x(), rect.y(), rect.width(), rect.height() - 1 }, 5);
        context.fillPath();
        // Counts characters, not bytes: "⌫" takes three bytes but is one character and gets the
        // large font, while "123" and "space" get the small one.
        Font font = Font::systemFont(utf8::length(m_label) == 1 ? 22 : 15);
        Size size = TextLayout::measure(m_label, font);
        context.setFillColor(Color::black());
        context.drawText(m_label, { rect.x(), rect.midY() - size.height / 2, rect.width(), size.height }, font,
            LineBreak::Clip, TextAlignment::Center);
    }
    std::string dumpDetails() const override { return quoted(m_label); }

private:
    std::string m_label;
    bool m_special;
};

// What the keyboard looks like on the screen: a grey panel with rows of labelled keys, under the
// bar of candidate words when that shows.
class KeyboardView : public View {
public:
    KeyboardView() { setName("keyboard"); }
    std::string className() const override { return "Keyboard"; }

    void setKeys(const std::vector<KeyPlace>& keys)
    {
        // Ends because each removal shortens the list of subviews; the old caps must go before the
        // new layout is added over the same area.
        while (!subviews().empty())
            subviews().back()->removeFromSuperview();
        for (const auto& place : keys)
            addSubview(std::make_shared<KeyCap>(place));
        setNeedsDisplay();
    }

    // Touches between the keys never reach the views behind the keyboard.
    void touchesBegan(const Touches&) override { }
    void touchesMoved(const Touches&) override { }
    void touchesEnded(const Touches&) override { }
    void touchesCancelled(const Touches&) override { }

protected:
    void drawRect(GraphicsContext& context, const Rect& rect) override
    {
        context.setFillColor(Color::rgb255(209, 212, 217));
        context.fillRect(rect);
        // What the panel has beyond the keys is the candidate bar: 252 - 216 = 36 points, or
        // nothing when the bar is closed.
        double bar = rect.height() - Keyboard::height;
        if (bar > 0) {
            context.setFillColor(Color::rgb255(236, 237, 239));
            context.fillRect({ rect.x(), rect.y(), rect.width(), bar });
        }
    }
};

} // namespace

Keyboard& Keyboard::shared()
{
    static Keyboard keyboard;
    return keyboard;
}

// Worked out from the window and the candidate bar, not from the view, so it also answers while
// the keyboard is hidden. With a window 568 high and no bar, the keys start at 352.
Rect Keyboard::frame() const
{
    Rect screen = Window::keyWindow() ? Window::keyWindow()->bounds() : Screen::main().bounds();
    double h = currentHeight();
    return { 0, screen.height() - h, screen.width(), h };
}

void Keyboard::post(const char* name, Leaving leaving)
{
    Rect end = frame();
    // Compares the characters of the names; comparing the pointers would depend on where the
    // literals are stored.
    if (std::string_view(name) == willHideNotification || std::string_view(name) == didHideNotification)
        end.origin.y += end.height(); // below the screen once gone
    Plist info = Plist::dictionary();
    Plist rect = Plist::dictionary();
    rect.set("x", end.x());
    rect.set("y", end.y());
    rect.set("width", end.width());
    rect.set("height", end.height());
    info.set(frameEndKey, rect);
    info.set(heightKey, end.height());
    if (leaving == Leaving::GivesWay)
        info.set(givesWayKey, true);
    NotificationCenter::defaultCenter().post(name, nullptr, info);
}

// Runs again when editing moves to another field, and observers are then told again although the
// keys were already up.
void Keyboard::show(KeyboardType type, ReturnKeyType returnKey)
{
    // Calls off a hide queued by the field that just ended editing.
    m_hidePending = false;
    m_type = type;
    m_returnKeyType = returnKey;
    // The type and return key are kept even so, but nothing is shown and no observer is told.
    if (m_physical)
        return;
    post(willShowNotification);
    m_visible = true;
    if (Window::keyWindow()) {
        if (!m_view)
            m_view = std::make_shared<KeyboardView>();
        // The frame comes first because rebuildKeys lays the keys out in the view's bounds. The
        // view is kept across hides and used again.
        m_view->setFrame(frame());
        rebuildKeys();
        followInput();
    }
    post(didShowNotification);
}

void Keyboard::followInput()
{
    Window* window = Window::keyWindow();
    if (!m_visible || !m_view || !window)
        return;
    // An input behind the window's input barrier types with keys on the barrier, over it and gone
    // with it.
    View* host = window;
    auto* input = dynamic_cast<View*>(Responder::firstResponder());
    if (View* barrier = window->inputBarrier(); barrier && input && input->isDescendantOf(barrier))
        host = barrier;
    if (m_view->superview() != host)
        host->addSubview(m_view);
    else
        host->bringSubviewToFront(m_view.get());
}

void Keyboard::inputDidEnd()
{
    // One queued hide is enough, and a hidden keyboard needs none.
    if (!m_visible || m_hidePending)
        return;
    m_hidePending = true;
    RunLoop::main().post(Owner(), [this] {
        // By now show, hideNow or reset may have cleared the flag; moving from one field to the
        // next does so through show, and the keys stay up.
        if (m_hidePending)
            hideNow();
    });
}

// Does nothing when already hidden, so observers hear of one disappearance once. During the first
// notification isVisible is still true; at the second the view is already out of its host.
void Keyboard::hideNow(Leaving leaving)
{
    m_hidePending = false;
    if (!m_visible)
        return;
    post(willHideNotification, leaving);
    m_visible = false;
    if (m_view)
        m_view->removeFromSuperview();
    post(didHideNotification, leaving);
}

void Keyboard::physicalKeyboardTyped()
{
    // Set before hiding, so that an observer which calls show in answer does not bring the keys
    // back.
    m_physical = true;
    hideNow(Leaving::GivesWay);
}

void Keyboard::setShowsCandidateBar(bool shows)
{
    if (shows == m_candidates)
        return;
    // Must change before the first notification, because frame takes its height from it. While the
    // keyboard is hidden the new value just waits for the next show.
    m_candidates = shows;
    if (!m_visible)
        return;
    post(willShowNotification);
    if (m_view) {
        m_view->setFrame(frame());
        rebuildKeys();
    }
    post(didShowNotification);
}

void Keyboard::rebuildKeys()
{
    if (!m_view)
        return;
    Rect bounds = m_view->bounds();
    // The cast holds because show is the one place that creates m_view, as a KeyboardView. The
    // last argument is the height of the candidate bar, which pushes the keys down by 36 points
    // when open.
    static_cast<KeyboardView&>(*m_view).setKeys(
        keyPlaces(m_type, m_returnKeyType, m_layer, m_shifted, bounds.width(), bounds.height() - height));
}

void Keyboard::pressKey(const std::string& key)
{
    Application& application = Application::shared();
    if (key == "shift") {
        m_shifted = !m_shifted;
        rebuildKeys();
    } else if (key == "numbers" || key == "letters") {
        m_layer = key == "numbers" ? Layer::Numbers : Layer::Letters;
        // A new layer starts without shift, so returning to the letters shows small ones.
        m_shifted = false;
        rebuildKeys();
    } else if (key == "delete") {
        application.deleteBackward();
    } else if (key == "done") {
        pressDone();
    } else if (key == "space") {
        application.typeText(" ");
    } else if (key == "return") {
        application.typeText("\n");
    } else {
        // When a cap was tapped, `key` refers to the string in its handler, and rebuildKeys
        // removes that cap; don't read `key` after a rebuild.
        std::string text = key;
        if (m_shifted && text.size() == 1 && text[0] >= 'a' && text[0] <= 'z') {
            text[0] = char(text[0] - 'a' + 'A');
            m_shifted = false; // one capital, as a phone's shift
            rebuildKeys();
        }
        application.typeText(text);
    }
}

// Leaves the keys alone: they go once the input reports through inputDidEnd that it has stopped
// editing.
void Keyboard::pressDone()
{
    if (Responder* responder = Responder::firstResponder())
        responder->resignFirstResponder();
}

void Keyboard::reset()
{
    // A hide still queued on the loop finds the flag cleared and does nothing.
    m_hidePending = false;
    m_physical = false;
    m_layer = Layer::Letters;
    m_shifted = false;
    m_visible = false;
    m_candidates = false;
    if (m_view)
        m_view->removeFromSuperview();
}

bool endEditing(View& view)
{
    auto* editing = dynamic_cast<View*>(Responder::firstResponder());
    // Also true when nothing is being edited or the input lies in another view; false means that
    // an input in `view` refused to stop.
    if (!editing || !editing->isDescendantOf(&view))
        return true;
    return editing->resignFirstResponder();
}

} // namespace qk
