#include "almanac/SVRootScrollView.h"

#include "almanac/DoubleHours.h"
#include "almanac/QKVaRirShowViewController.h"
#include "almanac/SVGloble.h"
#include "almanac/SVTopScrollView.h"
#include "engine/AlmanacTables.h"
#include "platform/foundation/Strings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/TextLayout.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

#include <cmath>

namespace {

const qk::Color kAccent = qk::Color::rgb255(199, 60, 22);
const qk::Color kAvoidGreen = qk::Color::rgb255(60, 148, 16);
// The order the elements are made in; tag 27 is the divider, 10 the page's picture.
constexpr int kTags[] { 10, 11, 12, 13, 14, 28, 15, 16, 17, 18, 19, 20, 27, 21, 22, 23, 24, 25, 26 };

std::shared_ptr<SVRootScrollView>& shared()
{
    static std::shared_ptr<SVRootScrollView> pager;
    return pager;
}

std::shared_ptr<SVRootScrollView> makePager()
{
    qk::Rect screen = qk::Screen::main().bounds();
    double height = SVGloble::shareInstance().globleHeight() - 44;
    return std::make_shared<SVRootScrollView>(qk::Rect { 0, 94, screen.width(), std::max(0.0, height) });
}

std::string at(const std::vector<std::string>& list, std::size_t index)
{
    return index < list.size() ? list[index] : std::string();
}

// "东北东北东南" → the three two-character directions; none for "".
std::vector<std::string> splitDirections(const std::string& joined)
{
    if (joined.empty())
        return {};
    return { qk::utf8::substring(joined, 0, 2), qk::utf8::substring(joined, 2, 2), qk::utf8::substring(joined, 4, 2) };
}

} // namespace

std::shared_ptr<SVRootScrollView> SVRootScrollView::shareInstance()
{
    auto& pager = shared();
    if (!pager)
        pager = makePager();
    auto& defaults = qk::UserDefaults::standard();
    if (defaults.stringForKey("shiChenFlag") == "1") {
        pager = makePager();
        defaults.setObject("shiChenFlag", qk::Plist("0"));
        defaults.synchronize();
    }
    return pager;
}

SVRootScrollView::SVRootScrollView(const qk::Rect& frame)
    : ScrollView(frame)
{
    setName("SVRootScrollView");
    setDelegate(this);
    setBackgroundColor(qk::Color::white());
    setPagingEnabled(true);
    setUserInteractionEnabled(true);
    setBounces(false);
    setShowsHorizontalScrollIndicator(false);
    setShowsVerticalScrollIndicator(false);
}

SVRootScrollView::~SVRootScrollView()
{
    setDelegate(nullptr);
}

void SVRootScrollView::initWithViews()
{
    auto old = subviews();
    for (const auto& view : old)
        view->removeFromSuperview();
    m_script = currentAlmanacScript();
    bool traditional = m_script == AlmanacScript::Traditional;
    int dayNumber = static_cast<int>(qk::intValue(m_viewNameArray.dayNumber));
    m_selectedData = *AlmanacTables::doubleHours(
        dayNumber, traditional ? AlmanacTables::Script::Traditional : AlmanacTables::Script::Simplified);

    qk::Size screen = qk::Screen::main().bounds().size;
    for (int tag : kTags) {
        qk::Rect frame = DoubleHours::elementFrame(tag, screen);
        std::shared_ptr<qk::View> element;
        if (tag == 10) {
            auto picture = std::make_shared<qk::ImageView>(frame);
            picture->setImage(qk::Image::named("吉时底框.png"));
            element = picture;
        } else if (tag == 27) {
            element = std::make_shared<qk::View>(frame);
            element->setBackgroundColor(kAccent);
        } else {
            auto label = std::make_shared<qk::Label>(frame);
            label->setTextColor(kAccent);
            label->setBackgroundColor(qk::Color::clear());
            label->setTextAlignment(qk::TextAlignment::Center);
            label->setFont(qk::Font::systemFont(tag >= 21 ? 16 : 18));
            switch (tag) {
            case 11:
                label->setFont(qk::Font::boldSystemFont(18));
                break;
            case 14:
            case 15:
            case 17:
                label->setTextColor(qk::Color::white());
                label->setBackgroundColor(tag == 17 ? kAvoidGreen : kAccent);
                label->setText(tag == 15 ? "宜" : tag == 17 ? "忌" : "");
                break;
            case 28:
                label->setFont(qk::Font::systemFont(17));
                label->setTextAlignment(qk::TextAlignment::Left);
                break;
            case 16:
            case 18:
                label->setFont(qk::Font::systemFont(16));
                label->setTextAlignment(qk::TextAlignment::Left);
                label->setNumberOfLines(0);
                label->setLineBreakMode(qk::LineBreak::WordWrap);
                break;
            case 21:
                label->setText(traditional ? "財神" : "财神");
                break;
            case 23:
                label->setText("喜神");
                break;
            case 25:
                label->setText("福神");
                break;
            default:
                break;
            }
            element = label;
        }
        element->setTag(tag);
        element->setName("hour" + std::to_string(tag));
        addSubview(element);
    }
    fill(0);
    setContentSize({ screen.width * DoubleHours::kCount, SVGloble::shareInstance().globleHeight() - 44.0 });
}

int SVRootScrollView::currentPage() const
{
    double w = bounds().width();
    if (w <= 0)
        return 0;
    double x = contentOffset().x;
    int page = static_cast<int>(std::floor((x - w / DoubleHours::kCount) / w)) + 1;
    return std::clamp(page, 0, DoubleHours::kCount - 1);
}

void SVRootScrollView::loadData()
{
    fill(currentPage());
}

void SVRootScrollView::fill(int page)
{
    bool traditional = m_script == AlmanacScript::Traditional;
    const ViewNameArray& names = m_viewNameArray;
    std::size_t hour = static_cast<std::size_t>(page);
    std::string stem = at(names.stems, hour % 10);
    std::string verdict = at(names.verdicts, hour);
    std::string clash = traditional ? add_cs_Label_t(std::to_string(page)) : add_cs_Label_s(std::to_string(page));
    std::string gods = traditional ? add_god_Label_t(stem) : add_god_Label_s(stem);
    // A day the reference table lacks shows empty activity texts.
    std::string suitable
        = hour < m_selectedData.size() && m_selectedData[hour].size() > 3 ? m_selectedData[hour][3] : "";
    std::string avoided
        = hour < m_selectedData.size() && m_selectedData[hour].size() > 4 ? m_selectedData[hour][4] : "";

    qk::Size screen = qk::Screen::main().bounds().size;
    for (int tag : kTags) {
        qk::View* element = viewWithTag(tag);
        if (!element)
            continue;
        qk::Rect frame = DoubleHours::elementFrame(tag, screen);
        frame.origin.x += page * screen.width;
        element->setFrame(frame);
        auto* label = dynamic_cast<qk::Label*>(element);
        if (!label)
            continue;
        switch (tag) {
        case 11:
            label->setText(stem + at(names.names, hour));
            break;
        case 12:
            label->setText(at(names.ranges, hour));
            break;
        case 13:
            label->setText(
                traditional ? add_hhd_Label_t(names.dayNumber, page) : add_hhd_Label_s(names.dayNumber, page));
            break;
        case 14:
            label->setText(qk::utf8::length(verdict) > 1 ? qk::utf8::substring(verdict, 0, 1) : verdict);
            break;
        case 28:
            label->setText(qk::utf8::length(verdict) > 1 ? qk::utf8::substring(verdict, 1) : "");
            label->setHidden(qk::utf8::length(verdict) <= 1);
            break;
        case 16:
        case 18:
            // Lines break between activities, never inside one.
            label->setText(qk::TextLayout::wrapAtBlanks(tag == 16 ? suitable : avoided, label->font(), frame.width()));
            break;
        case 19:
            label->setText(qk::utf8::substring(clash, 0, 2));
            break;
        case 20:
            label->setText(qk::utf8::substring(clash, 2));
            break;
        case 22:
            label->setText(qk::utf8::substring(gods, 0, 2));
            break;
        case 24:
            label->setText(qk::utf8::substring(gods, 2, 2));
            break;
        case 26:
            label->setText(qk::utf8::substring(gods, 4, 2));
            break;
        default:
            break;
        }
    }
    placeVerdictTail(page, screen);
}

void SVRootScrollView::placeVerdictTail(int page, qk::Size screen)
{
    // The clash tail "(日破时)" needs more than its 60 points at its font: it gets its text's
    // width, and the badge and tail move left together as far as the page frame's right edge
    // requires.
    auto* badge = viewWithTag(14);
    auto* tail = dynamic_cast<qk::Label*>(viewWithTag(28));
    if (!badge || !tail || tail->isHidden())
        return;
    qk::Rect tailFrame = DoubleHours::elementFrame(28, screen);
    qk::Rect badgeFrame = DoubleHours::elementFrame(14, screen);
    qk::Rect pageFrame = DoubleHours::elementFrame(10, screen);
    double width = std::max(tailFrame.width(), std::ceil(qk::TextLayout::measure(tail->text(), tail->font()).width));
    double right = pageFrame.maxX() - 8; // inside the frame picture's border
    double shift = std::max(0.0, tailFrame.x() + width - right);
    double offset = page * screen.width;
    badge->setFrame(badgeFrame.offsetBy(offset - shift, 0));
    tail->setFrame({ tailFrame.x() + offset - shift, tailFrame.y(), width, tailFrame.height() });
}

void SVRootScrollView::adjustTopScrollViewButton(qk::ScrollView& scrollView)
{
    auto strip = SVTopScrollView::shareInstance();
    double width = qk::Screen::main().bounds().width();
    strip->setButtonUnSelect();
    strip->setScrollViewSelectedChannelID(100 + static_cast<int>(scrollView.contentOffset().x / width));
    strip->setButtonSelect();
    strip->setScrollViewContentOffset();
}

std::string SVRootScrollView::add_hhd_Label_s(const std::string& dayNumber, int shiChenDZ)
{
    return DoubleHours::pathGod(static_cast<int>(qk::intValue(dayNumber)), shiChenDZ, AlmanacScript::Simplified);
}

std::string SVRootScrollView::add_hhd_Label_t(const std::string& dayNumber, int shiChenDZ)
{
    return DoubleHours::pathGod(static_cast<int>(qk::intValue(dayNumber)), shiChenDZ, AlmanacScript::Traditional);
}

std::string SVRootScrollView::add_cs_Label_s(const std::string& hour)
{
    return DoubleHours::clash(static_cast<int>(qk::intValue(hour)), AlmanacScript::Simplified);
}

std::string SVRootScrollView::add_cs_Label_t(const std::string& hour)
{
    return DoubleHours::clash(static_cast<int>(qk::intValue(hour)), AlmanacScript::Traditional);
}

std::vector<std::string> SVRootScrollView::godOrientation_s(const std::string& stem)
{
    return splitDirections(add_god_Label_s(stem));
}

std::vector<std::string> SVRootScrollView::godOrientation_t(const std::string& stem)
{
    return splitDirections(add_god_Label_t(stem));
}

std::string SVRootScrollView::add_god_Label_s(const std::string& stem)
{
    return DoubleHours::godDirections(stem, AlmanacScript::Simplified);
}

std::string SVRootScrollView::add_god_Label_t(const std::string& stem)
{
    return DoubleHours::godDirections(stem, AlmanacScript::Traditional);
}

void SVRootScrollView::scrollViewDidEndDecelerating(qk::ScrollView& scrollView)
{
    if (scrollView.contentOffset().x != 0) {
        m_back = 0;
    } else if (m_back == 1) {
        m_back = 0;
        // Closing drops the page's hold on this pager; keep it for the rest of this call.
        auto keep = std::static_pointer_cast<SVRootScrollView>(shared_from_this());
        if (auto page = m_page.lock())
            page->pressback();
    } else {
        m_back = 1;
    }
    adjustTopScrollViewButton(scrollView);
    loadData();
}

void SVRootScrollView::scrollViewDidEndScrollingAnimation(qk::ScrollView& scrollView)
{
    m_back = scrollView.contentOffset().x == 0 && m_back != 1 ? 1 : 0;
    loadData();
}
