#include "pages/TextViewHeight.h"

#include "platform/ui/TextView.h"

int textViewContentHeight(const qk::TextView& textView)
{
    if (textView.text().empty())
        return 30;
    // The view laid its text out at its width when the text changed: asked on every key of a long
    // text, another layout here would double what the key costs.
    return int(textView.textHeight()) + 2 * int(qk::TextView::textInset) + 14;
}
