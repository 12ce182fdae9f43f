#pragma once

#include "platform/ui/Label.h"

#include <memory>

class MyLabel;

class MyLabelDelegate {
public:
    virtual ~MyLabelDelegate() = default;
    virtual void myLabel(MyLabel& label, int touchsWithTag) = 0;
};

// A label that reports a tap that ends inside it.
class MyLabel : public qk::Label {
public:
    static std::shared_ptr<MyLabel> initWithFrame(const qk::Rect& frame);
    explicit MyLabel(const qk::Rect& frame);

    MyLabelDelegate* delegate = nullptr; // non-owning

    void touchesBegan(const qk::Touches& touches) override;
    void touchesEnded(const qk::Touches& touches) override;
    std::string className() const override { return "MyLabel"; }
};
