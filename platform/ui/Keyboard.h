#pragma once

#include "platform/graphics/Geometry.h"
#include "platform/ui/Forward.h"

#include <memory>
#include <string>

namespace qk {

// A decimal pad is a number pad with a decimal point and a minus sign, for signed amounts.
enum class KeyboardType { Default, NumberPad, NumbersAndPunctuation, EmailAddress, URL, PhonePad, DecimalPad };
enum class ReturnKeyType { Default, Go, Next, Search, Send, Done };

// The on-screen keyboard stand-in. Text inputs show it when they start editing and hide it when
// editing ends; it takes the bottom of the key window and tells observers of the default
// notification centre about each move, with its frame (window coordinates) in the user info.
// Its keys are labelled buttons named "key-" and the key ("key-a", "key-1", "key-shift",
// "key-delete", "key-numbers", "key-letters", "key-space", "key-return", "key-done", and on a
// decimal pad "key--" and "key-."); a tap on one types it. The host's typing reaches the first
// responder through the application object.
class Keyboard {
public:
    static Keyboard& shared();

    static constexpr const char* willShowNotification = "KeyboardWillShowNotification";
    static constexpr const char* didShowNotification = "KeyboardDidShowNotification";
    static constexpr const char* willHideNotification = "KeyboardWillHideNotification";
    static constexpr const char* didHideNotification = "KeyboardDidHideNotification";
    // User-info keys: the frame's "x", "y", "width" and "height" under "frameEnd", and the
    // height alone under "height".
    static constexpr const char* frameEndKey = "frameEnd";
    static constexpr const char* heightKey = "height";
    // User-info key of the hide notifications, true when the keys step aside for a physical
    // keyboard: the input goes on editing, and the key that made them leave types into it.
    static constexpr const char* givesWayKey = "givesWay";

    static constexpr double height = 216;
    // With the bar of candidate words that the Chinese input method shows over the keys.
    static constexpr double heightWithCandidates = 252;

    bool isVisible() const { return m_visible; }
    KeyboardType type() const { return m_type; }
    ReturnKeyType returnKeyType() const { return m_returnKeyType; }
    // Where the keyboard is (or would be) in the key window.
    Rect frame() const;
    double currentHeight() const { return m_candidates ? heightWithCandidates : height; }
    // Opening or closing the candidate bar resizes a shown keyboard and tells observers again.
    bool showsCandidateBar() const { return m_candidates; }
    void setShowsCandidateBar(bool shows);

    // The text inputs' side.
    void show(KeyboardType type, ReturnKeyType returnKey);
    // Hides the keyboard on the next pass of the loop unless another input has taken over by
    // then, so moving between fields does not flicker.
    void inputDidEnd();
    // Done on a number pad: ends editing of the first responder.
    void pressDone();
    // A shown keyboard goes where the input it types into lies: on the cover that holds it, else
    // on the key window.
    void followInput();

    // The host saw a physical keyboard type: from then on the inputs edit without the on-screen
    // keys, which would only cover the page and take its clicks (a shown one hides, telling its
    // observers).
    void physicalKeyboardTyped();
    bool hasPhysicalKeyboard() const { return m_physical; }

    // Back to hidden, without a physical keyboard, without notifications; for hosts and tests
    // between runs.
    void reset();

    // What the keys show now: letters (capitals after shift) or digits and punctuation; a number
    // or phone pad shows its own keys.
    enum class Layer { Letters, Numbers };
    Layer layer() const { return m_layer; }
    bool isShifted() const { return m_shifted; }
    // A key of the keyboard was tapped: the key's name without "key-".
    void pressKey(const std::string& key);

private:
    enum class Leaving { EditingEnds, GivesWay };
    void post(const char* name, Leaving leaving = Leaving::EditingEnds);
    void hideNow(Leaving leaving = Leaving::EditingEnds);
    void rebuildKeys();

    bool m_visible = false;
    bool m_candidates = false;
    bool m_hidePending = false;
    bool m_physical = false;
    Layer m_layer = Layer::Letters;
    bool m_shifted = false;
    KeyboardType m_type = KeyboardType::Default;
    ReturnKeyType m_returnKeyType = ReturnKeyType::Default;
    std::shared_ptr<View> m_view;
};

// Ends editing of the first responder when it lies in `view`: the platform's way of putting the
// keyboard away from a screen. True when nothing in `view` is editing any more.
bool endEditing(View& view);

} // namespace qk
