#pragma once

#include "platform/graphics/Text.h"
#include "platform/ui/Forward.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qk {

enum class BarButtonItemStyle { Plain, Bordered, Done };
enum class BarButtonSystemItem { Done, Cancel, FlexibleSpace, FixedSpace };
enum class BarStyle { Default, Black };

// An item of a toolbar: a titled button, a system button, a space or a custom view.
class BarButtonItem {
public:
    using Action = std::function<void(BarButtonItem&)>;

    BarButtonItem(Text title, BarButtonItemStyle style, Action action = {});
    BarButtonItem(BarButtonSystemItem item, Action action = {});
    explicit BarButtonItem(std::shared_ptr<View> customView);

    // As written, whoever's words it holds.
    const std::string& title() const { return m_title.string(); }
    const Text& titleRuns() const { return m_title; }
    void setTitle(Text title);
    BarButtonItemStyle style() const { return m_style; }
    bool isSpace() const
    {
        return m_system == BarButtonSystemItem::FlexibleSpace || m_system == BarButtonSystemItem::FixedSpace;
    }
    bool isFlexibleSpace() const { return m_system == BarButtonSystemItem::FlexibleSpace; }
    // Fixed spaces and titled items; 0 for an item that sizes itself.
    double width() const { return m_width; }
    void setWidth(double width) { m_width = width; }
    const std::shared_ptr<View>& customView() const { return m_customView; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    // The button that shows the item on its bar; none for spaces and custom views.
    Button* button() const { return m_button.get(); }
    void trigger();

private:
    friend class Toolbar;
    std::shared_ptr<View> makeView();

    Text m_title;
    BarButtonItemStyle m_style = BarButtonItemStyle::Plain;
    std::optional<BarButtonSystemItem> m_system;
    double m_width = 0;
    std::shared_ptr<View> m_customView;
    bool m_enabled = true;
    int m_tag = 0;
    Action m_action;
    std::shared_ptr<Button> m_button;
};

// A bar of items laid out from the left; flexible spaces share what is left over.
class Toolbar : public View {
public:
    explicit Toolbar(const Rect& frame);

    const std::vector<std::shared_ptr<BarButtonItem>>& items() const { return m_items; }
    void setItems(std::vector<std::shared_ptr<BarButtonItem>> items, Animated animated = Animated::No);
    BarStyle barStyle() const { return m_barStyle; }
    void setBarStyle(BarStyle style);

    std::string className() const override { return "Toolbar"; }

protected:
    void boundsSizeDidChange() override { layoutItems(); }
    void drawRect(GraphicsContext& context, const Rect& rect) override;
    std::string dumpDetails() const override;

private:
    void layoutItems();

    std::vector<std::shared_ptr<BarButtonItem>> m_items;
    std::vector<std::shared_ptr<View>> m_itemViews;
    BarStyle m_barStyle = BarStyle::Default;
};

} // namespace qk
