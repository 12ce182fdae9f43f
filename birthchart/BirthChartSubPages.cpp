/*
 * Builds the three explanation pages on one shared frame with a heading and a text view. Each
 * loadView calls buildTextPage first and then keeps the shared heading under a field name of its
 * own, as two of the pages also do with the text view, so both pointers mean the same widget. The
 * words are filled in later, in viewDidLoad or viewWillAppear, from strings the opener has to set
 * before then.
 */
#include "birthchart/BirthChartSubPages.h"

#include "birthchart/BirthChart.h"
#include "engine/QKGlobalFiles.h"
#include "engine/QKGlobalSettings.h"
#include "engine/QKGlobalTheme.h"
#include "pages/SwipeBack.h"
#include "pages/ViewKit.h"
#include "platform/foundation/PropertyList.h"
#include "platform/graphics/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextView.h"

namespace {

const qk::Color kDark { 0.2, 0.2, 0.2, 1 };
const qk::Color kBlue { 0.16, 0.45, 0.75, 1 };

// The explanation of `key` in the bundle's list `name`; "" when the list or the key is missing.
std::string explanation(const std::string& name, const std::string& key)
{
    std::string path = QKGlobal::GetResourcesFilePath(name);
    if (path.empty())
        return {};
    return qk::Plist::readFile(path).get(key).string();
}

} // namespace

void BirthChartTextPage::buildTextPage(
    const std::string& viewName, const std::string& title, const std::string& backAction)
{
    // weak_from_this is empty until a shared_ptr holds the page, so this must not run from a
    // constructor.
    m_frame = PageFrame::build({ .viewName = viewName }, qk::Owner(weak_from_this()));
    m_frame.titleLabel->setText(title);
    m_frame.addBackBarButton(backAction, "返回", { 5, 22, 50, 30 }, [this] { back(); });
    double width = m_frame.view->bounds().width();
    double height = m_frame.view->bounds().height();

    m_heading = std::make_shared<qk::Label>(qk::Rect { 10, PageFrame::kBarHeight + 12, width - 20, 30 });
    m_heading->setFont(qk::Font::boldSystemFont(20));
    m_heading->setTextColor(kBlue);
    m_heading->setTextAlignment(qk::TextAlignment::Center);
    m_heading->setBackgroundColor(qk::Color::clear());
    m_frame.view->addSubview(m_heading);

    // The heading ends 42 points below the bar, so the text starts at 52 and stops 10 points above
    // the bottom margin.
    double top = m_heading->frame().maxY() + 10;
    m_text = std::make_shared<qk::TextView>(
        qk::Rect { 10, top, width - 20, height - top - PageFrame::kBottomMargin - 10 });
    m_text->setEditable(false);
    m_text->setFont(qk::Font::systemFont(17));
    m_text->setTextColor(kDark);
    m_text->setBackgroundColor(qk::Color::clear());
    m_frame.view->addSubview(m_text);
    setView(m_frame.view);
    addSwipeBack(*m_frame.view, qk::Owner(weak_from_this()), [this] { back(); });
}

void BirthChartTextPage::back()
{
    // A page that is not on a navigation stack ignores the press and the swipe.
    if (auto* navigation = navigationController())
        navigation->popViewController(qk::Animated::Yes);
}

void shengChenBaZiViewController::loadView()
{
    buildTextPage("shengChenBaZiView", "五行", "back");
    m_heading->setName("baziLabel");
    baziLabel = m_heading;
    // This page spreads its words over three labels, so the shared text view is built but stays
    // hidden.
    m_text->setHidden(true);
    double width = m_frame.view->bounds().width();
    auto line = [&](const std::string& name, double y, const qk::Font& font, const qk::Color& color) {
        auto label = ViewKit::label(*m_frame.view, name, { 10, y, width - 20, 30 }, font, color);
        label->setTextAlignment(qk::TextAlignment::Center);
        return label;
    };
    // Each label is placed from the bottom of the one above, so the order matters: baziLabel ends
    // 42 points below the bar, wuxingLabel runs from 50 to 80 and jieshiLabel starts at 104.
    wuxingLabel = line("wuxingLabel", baziLabel->frame().maxY() + 8, qk::Font::boldSystemFont(20), kDark);
    jieshiLabel = line("jieshiLabel", wuxingLabel->frame().maxY() + 24, qk::Font::systemFont(18), kDark);
}

void shengChenBaZiViewController::viewDidLoad()
{
    tianGanWuXing();
}

void shengChenBaZiViewController::tianGanWuXing()
{
    // One call yields all three texts, so they belong to the same pair of strings. After a change
    // of either string this method has to run again.
    auto elements = BirthChart::tianGanWuXing(baziString, shengchenString);
    baziLabel->setText(elements.pillars);
    wuxingLabel->setText(elements.elements);
    jieshiLabel->setText(elements.reading);
}

void XingXiuViewController::loadView()
{
    buildTextPage("XingXiuView", "星宿", "xingxiuBack");
    nameLabel = m_heading;
    nameLabel->setName("nameLabel");
    textView = m_text;
    textView->setName("textView");
}

void XingXiuViewController::viewDidLoad()
{
    // The title is both the heading and the key into the list; a name the list lacks leaves the
    // heading above an empty text.
    nameLabel->setText(m_title);
    // Read each time the page loads, not kept.
    textView->setText(explanation(QKGlobal::GetJTType() == 1 ? "xingxiuFT" : "xingxiu", m_title));
}

void MingZhongMingXiang::loadView()
{
    buildTextPage("MingZhongMingXiangView", "命理解析", "backLastView");
    labelMing = m_heading;
    labelMing->setName("labelMing");
    TextMing = m_text;
    TextMing->setName("TextMing");
}

void MingZhongMingXiang::viewWillAppear(qk::Animated)
{
    // The device's language decides, not the script setting; the list is read afresh each time.
    std::string list = BirthChart::firstLanguageIsZhHant() ? "MingzhongMingxiangFT" : "MingzhongMingxiang";
    // The phrase is shown even when the list has no entry for it, with nothing below.
    labelMing->setText(mingString);
    TextMing->setText(explanation(list, mingString));
}
