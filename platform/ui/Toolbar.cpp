#include "platform/ui/Toolbar.h"

#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/TextLayout.h"
#include "platform/ui/Button.h"

#include <algorithm>

namespace qk {

namespace {

constexpr double itemGap = 10;
constexpr double edgeMargin = 12;
const Color kTint = Color::rgb255(0, 122, 255);

} // namespace

BarButtonItem::BarButtonItem(Text title, BarButtonItemStyle style, Action action)
    : m_title(std::move(title))
    , m_style(style)
    , m_action(std::move(action))
{
}

BarButtonItem::BarButtonItem(BarButtonSystemItem item, Action action)
    : m_style(item == BarButtonSystemItem::Done ? BarButtonItemStyle::Done : BarButtonItemStyle::Plain)
    , m_system(item)
    , m_action(std::move(action))
{
    // The system's own buttons speak the device's language.
    if (item == BarButtonSystemItem::Done)
        m_title = "完成";
    else if (item == BarButtonSystemItem::Cancel)
        m_title = "取消";
}

BarButtonItem::BarButtonItem(std::shared_ptr<View> customView)
    : m_customView(std::move(customView))
{
}

void BarButtonItem::setTitle(Text title)
{
    m_title = std::move(title);
    if (m_button)
        m_button->setTitle(m_title);
}

void BarButtonItem::setEnabled(bool enabled)
{
    m_enabled = enabled;
    if (m_button)
        m_button->setEnabled(enabled);
}

void BarButtonItem::trigger()
{
    if (m_enabled && m_action)
        m_action(*this);
}

std::shared_ptr<View> BarButtonItem::makeView()
{
    if (m_customView)
        return m_customView;
    if (isSpace())
        return nullptr;
    Font font = m_style == BarButtonItemStyle::Done ? Font::boldSystemFont(17) : Font::systemFont(17);
    double width = m_width > 0 ? m_width : TextLayout::measure(m_title, font).width + 8;
    m_button = std::make_shared<Button>(Rect { 0, 0, width, 30 });
    m_button->setName(m_title.string());
    m_button->setTitle(m_title);
    m_button->setTitleFont(font);
    m_button->setTitleColor(kTint);
    m_button->setTitleColor(kTint.withAlpha(0.3), Highlighted);
    m_button->setTitleColor(Color::lightGray(), Disabled);
    m_button->setEnabled(m_enabled);
    m_button->addTarget(ControlEvent::TouchUpInside, {}, [this](Control&) { trigger(); });
    return m_button;
}

Toolbar::Toolbar(const Rect& frame)
    : View(frame)
{
}

void Toolbar::setItems(std::vector<std::shared_ptr<BarButtonItem>> items, Animated)
{
    for (auto& view : m_itemViews)
        if (view)
            view->removeFromSuperview();
    m_items = std::move(items);
    m_itemViews.clear();
    for (auto& item : m_items) {
        auto view = item ? item->makeView() : nullptr;
        if (view)
            addSubview(view);
        m_itemViews.push_back(view);
    }
    layoutItems();
}

void Toolbar::setBarStyle(BarStyle style)
{
    if (style == m_barStyle)
        return;
    m_barStyle = style;
    setNeedsDisplay();
}

void Toolbar::layoutItems()
{
    Rect box = bounds();
    double used = 0;
    int flexible = 0;
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        if (!m_items[i])
            continue;
        if (m_items[i]->isFlexibleSpace())
            ++flexible;
        else if (m_items[i]->isSpace())
            used += m_items[i]->width();
        else if (m_itemViews[i])
            used += m_itemViews[i]->frame().width();
    }
    std::size_t count
        = std::count_if(m_items.begin(), m_items.end(), [](auto& item) { return item && !item->isSpace(); });
    double gaps = count > 1 ? itemGap * double(count - 1) : 0;
    double spare = std::max(0.0, box.width() - 2 * edgeMargin - used - gaps);
    double x = edgeMargin;
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        if (!m_items[i])
            continue;
        if (m_items[i]->isFlexibleSpace()) {
            x += spare / flexible;
            continue;
        }
        if (m_items[i]->isSpace()) {
            x += m_items[i]->width();
            continue;
        }
        if (auto& view = m_itemViews[i]) {
            Size size = view->frame().size;
            view->setFrame({ x, (box.height() - size.height) / 2, size.width, size.height });
            x += size.width + itemGap;
        }
    }
}

void Toolbar::drawRect(GraphicsContext& context, const Rect& rect)
{
    context.setFillColor(
        m_barStyle == BarStyle::Black ? Color::rgb255(30, 30, 30, 0.95) : Color::rgb255(247, 247, 247, 0.97));
    context.fillRect(rect);
    context.setFillColor(Color::rgb255(178, 178, 178));
    context.fillRect({ rect.x(), rect.y(), rect.width(), 0.5 });
}

std::string Toolbar::dumpDetails() const
{
    std::string items;
    bool any = false;
    for (auto& item : m_items)
        if (item && !item->isSpace() && !item->customView()) {
            items += (any ? "|" : "") + item->titleRuns().shown();
            any = true;
        }
    return any ? "items=" + quoted(items) : std::string();
}

} // namespace qk
