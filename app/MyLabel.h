#pragma once

#include "platform/ui/Label.h"

class MyLabel;

class MyLabelDelegate {
public:
    virtual ~MyLabelDelegate() = default;
    virtual void myLabel(MyLabel& label, int touchsWithTag) = 0;
};

// A label that reports a tap that ends inside it.
class MyLabel : public qk::Label {
public:
    explicit MyLabel(const qk::Rect& frame);

    MyLabelDelegate* delegate() const { return m_delegate; }
    void setDelegate(MyLabelDelegate* delegate) { m_delegate = delegate; }

    std::string className() const override { return "MyLabel"; }

protected:
    void touchesBegan(const qk::Touches& touches) override;
    void touchesEnded(const qk::Touches& touches) override;

private:
    MyLabelDelegate* m_delegate = nullptr;
};
