#pragma once

#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Text.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <string>

namespace qk {

class Button;
class Label;

// The bar across the top of the system's own sheets (pickers, composers): a title in the middle
// and up to two text buttons, under the status bar.
class SheetBar : public View {
public:
    // The buttons act only while `owner`, the sheet's controller, is alive.
    SheetBar(double width, Owner owner);

    void setTitle(Text title);
    // A button at the left or right edge with that title, named `name`; replaces one there before.
    Button& setLeftButton(Text title, std::string name, std::function<void()> action);
    Button& setRightButton(Text title, std::string name, std::function<void()> action);
    Button* leftButton() const { return m_left.get(); }
    Button* rightButton() const { return m_right.get(); }

    std::string className() const override { return "SheetBar"; }

    static constexpr double height = 64;

private:
    std::shared_ptr<Button> makeButton(
        std::shared_ptr<Button>& slot, double x, Text title, std::string name, std::function<void()> action);

    Owner m_owner;
    std::shared_ptr<Label> m_title;
    std::shared_ptr<Button> m_left;
    std::shared_ptr<Button> m_right;
};

} // namespace qk
