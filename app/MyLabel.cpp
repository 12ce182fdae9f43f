#include "app/MyLabel.h"

#include "platform/foundation/Log.h"
#include "platform/ui/Touch.h"

MyLabel::MyLabel(const qk::Rect& frame)
    : qk::Label(frame)
{
    setBackgroundColor(qk::Color::red());
    setText("测试");
    setFont(qk::Font::systemFont(16));
    setUserInteractionEnabled(true);
}

void MyLabel::touchesBegan(const qk::Touches&)
{
    qk::NSLog("点击");
}

void MyLabel::touchesEnded(const qk::Touches& touches)
{
    if (touches.empty() || !m_delegate)
        return;
    if (bounds().contains(touches.front().locationInView(this)))
        m_delegate->myLabel(*this, tag());
}
