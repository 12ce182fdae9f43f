#pragma once

#include "platform/ui/Button.h"

#include <string>

// A button that carries a string of one-character activity codes.
class UIQKLabel : public qk::Button {
public:
    using qk::Button::Button;

    const std::string& tagValue() const { return m_tagValue; }
    void setTagValue(std::string value) { m_tagValue = std::move(value); }

    std::string className() const override { return "UIQKLabel"; }

private:
    std::string m_tagValue;
};
