#include "almanac/SVTopScrollView.h"

#include "almanac/SVRootScrollView.h"
#include "platform/graphics/TextLayout.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"

#include <algorithm>
#include <cmath>

namespace {

const qk::Color kAccent = qk::Color::rgb255(199, 60, 22);
constexpr int kMarkerTag = 211;

} // namespace

std::shared_ptr<SVTopScrollView> SVTopScrollView::shareInstance()
{
    static std::shared_ptr<SVTopScrollView> strip
        = std::make_shared<SVTopScrollView>(qk::Rect { 0, 50, qk::Screen::main().bounds().width(), 44 });
    return strip;
}

SVTopScrollView::SVTopScrollView(const qk::Rect& frame)
    : ScrollView(frame)
{
    setName("SVTopScrollView");
    setDelegate(this);
    setBackgroundColor(qk::Color::white());
    setPagingEnabled(false);
    setShowsHorizontalScrollIndicator(false);
    setShowsVerticalScrollIndicator(false);
}

SVTopScrollView::~SVTopScrollView()
{
    setDelegate(nullptr);
}

qk::Button* SVTopScrollView::tab(int tag)
{
    for (const auto& view : subviews()) {
        if (view->tag() == tag)
            return dynamic_cast<qk::Button*>(view.get());
    }
    return nullptr;
}

void SVTopScrollView::initWithNameButtons()
{
    // The strip outlives every page that shows it: each build starts from nothing, so there is
    // always exactly one set of tabs, and the ids point at the tab the build selects.
    auto old = subviews();
    for (const auto& view : old)
        view->removeFromSuperview();
    m_buttonOriginXArray.clear();
    m_buttonWithArray.clear();
    m_userSelectedChannelID = 100;
    m_scrollViewSelectedChannelID = 100;
    setContentOffset({ 0, 0 });

    m_marker = std::make_shared<qk::ImageView>(qk::Rect {});
    m_marker->setName("tabMarker");
    m_marker->setImage(qk::Image::named("三角.png"));
    m_marker->setTag(kMarkerTag);
    addSubview(m_marker);

    qk::Font font = qk::Font::systemFont(15);
    double x = 5;
    for (std::size_t i = 0; i < m_nameArray.size(); ++i) {
        const std::string& name = m_nameArray[i];
        double w
            = name.empty() ? 18 : std::trunc(qk::TextLayout::measure(name, font, 150, qk::LineBreak::Clip).width + 18);
        auto button = std::make_shared<qk::Button>(qk::Rect { x, 9, w + 5, 30 });
        int tag = 100 + static_cast<int>(i);
        button->setTag(tag);
        button->setName("tab" + std::to_string(tag));
        button->setTitle(name);
        button->setTitleFont(font);
        button->setTitleColor(kAccent, qk::Normal);
        button->setTitleColor(kAccent, qk::Selected);
        button->addTarget(qk::ControlEvent::TouchUpInside, qk::Owner(weak_from_this()),
            [this](qk::Control& control) { selectNameButton(static_cast<qk::Button&>(control)); });
        if (tag == 100) {
            button->setSelected(true);
            m_marker->setFrame({ x + 22, 34, 9, 6 });
        }
        addSubview(button);
        auto divider = std::make_shared<qk::View>(qk::Rect { x + w + 5, 16, 1, 17 });
        divider->setName("tabDivider");
        divider->setBackgroundColor(kAccent);
        addSubview(divider);
        m_buttonOriginXArray.push_back(x);
        m_buttonWithArray.push_back(w + 5);
        x += w + 5;
    }
    m_widthInt = static_cast<int>(x);
    setContentSize({ x, 44 });
    bringSubviewToFront(m_marker.get());
}

void SVTopScrollView::moveMarkerUnder(const qk::View& tab)
{
    if (m_marker)
        m_marker->setFrame({ tab.frame().origin.x + 22, tab.frame().origin.y + 25, 9, 6 });
}

void SVTopScrollView::selectNameButton(qk::Button& button)
{
    adjustScrollViewContentX(button);
    int tag = button.tag();
    std::weak_ptr<View> weak = weak_from_this();
    qk::animate(
        0.25, [&] { moveMarkerUnder(button); },
        [weak, this, tag](bool) {
            if (!weak.lock())
                return;
            double width = qk::Screen::main().bounds().width();
            SVRootScrollView::shareInstance()->setContentOffset({ (tag - 100) * width, 0 }, qk::Animated::Yes);
            m_scrollViewSelectedChannelID = tag;
        });
    if (tag != m_userSelectedChannelID) {
        if (auto* previous = this->tab(m_userSelectedChannelID))
            previous->setSelected(false);
        m_userSelectedChannelID = tag;
    }
    button.setSelected(true);
}

void SVTopScrollView::showTab(int index)
{
    if (index < 0 || index >= static_cast<int>(m_buttonOriginXArray.size()))
        return;
    double ox = m_buttonOriginXArray[index];
    double ow = m_buttonWithArray[index];
    double o = contentOffset().x;
    double screen = qk::Screen::main().bounds().width();
    if (ox - o > screen - (ow + 5))
        setContentOffset({ std::min(ox - 30, m_widthInt - screen), 0 }, qk::Animated::Yes);
    if (ox - o < 5)
        setContentOffset({ ox, 0 }, qk::Animated::Yes);
}

void SVTopScrollView::adjustScrollViewContentX(const qk::Button& button)
{
    showTab(button.tag() - 100);
}

void SVTopScrollView::setButtonUnSelect()
{
    if (auto* selected = tab(m_scrollViewSelectedChannelID))
        selected->setSelected(false);
}

void SVTopScrollView::setButtonSelect()
{
    auto* selected = tab(m_scrollViewSelectedChannelID);
    if (!selected)
        return;
    int tag = m_scrollViewSelectedChannelID;
    std::weak_ptr<View> weak = weak_from_this();
    qk::animate(
        0.25, [&] { moveMarkerUnder(*selected); },
        [weak, this, tag](bool) {
            if (!weak.lock())
                return;
            if (auto* button = tab(tag); button && !button->isSelected())
                button->setSelected(true);
            m_userSelectedChannelID = tag;
        });
}

void SVTopScrollView::setScrollViewContentOffset()
{
    showTab(m_scrollViewSelectedChannelID - 100);
}
