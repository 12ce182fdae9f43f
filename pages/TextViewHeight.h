#pragma once

namespace qk {
class TextView;
}

// The height a text view needs to show all of its text without scrolling: its text wrapped by
// words inside the view's insets, plus those insets and a little air below; 30 without text.
int textViewContentHeight(const qk::TextView& textView);
