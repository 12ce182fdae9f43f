#include "app/MyLabel.h"

#include "platform/foundation/Log.h"
#include "platform/graphics/Font.h"
#include "platform/ui/Touch.h"

std::shared_ptr<MyLabel> MyLabel::initWithFrame(const qk::Rect& frame)
{
    return std::make_shared<MyLabel>(frame);
}

MyLabel::MyLabel(const qk::Rect& frame)
    : Label(frame)
{
    setBackgroundColor(qk::Color { 1, 0, 0, 1 });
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
    if (touches.empty() || !delegate)
        return;
    if (bounds().contains(touches.front().locationInView(this)))
        delegate->myLabel(*this, tag());
}
