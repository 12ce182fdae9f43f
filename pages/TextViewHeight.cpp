#include "pages/TextViewHeight.h"

#include "platform/graphics/TextLayout.h"
#include "platform/ui/TextView.h"

int textViewContentHeight(const qk::TextView& textView)
{
    if (textView.text().empty())
        return 30;
    double width = textView.bounds().width() - 2 * qk::TextView::textInset;
    return int(
        qk::TextLayout::measure(textView.text(), textView.font(), width, qk::LineBreak::WordWrap).height + 16 + 14);
}
