/*
 * Shows a grid of tool entries in four rows and opens the page belonging to the entry tapped. One
 * table joins an entry's tag, label outlet and caption key; the tag then names the picture, finds
 * the button again and selects the case in detailSetAction. loadView creates the entries without
 * positions, viewDidLoad gives them captions, frames and visibility, and viewWillAppear renews the
 * captions and hides the dots of entries already opened that day. Pages are either pushed on the
 * navigation controller or have their views slid over this one. Dates in the user defaults carry
 * the dots' seen state between visits.
 */
#include "tools/QKToolsViewController.h"

#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalDevice.h"
#include "engine/QKGlobalSettings.h"
#include "engine/QKGlobalTheme.h"
#include "pages/DelegateSwitches.h"
#include "pages/PageLayout.h"
#include "pages/PageRegistry.h"
#include "pages/Presentations.h"
#include "pages/SwipeBack.h"
#include "pages/ViewKit.h"
#include "pages/arguments/AWTableViewControllerArguments.h"
#include "pages/arguments/QKDiaryEditViewControllerArguments.h"
#include "pages/arguments/QKSetXXViewControllerArguments.h"
#include "pages/arguments/QKXingzuotanmiViewControllerArguments.h"
#include "pages/arguments/YJAlgorithmViewControllerArguments.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Dates.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/ShownText.h"
#include "platform/net/NetworkProbe.h"
#include "platform/net/ServiceURLs.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "tools/CaiPiaoBaoViewController.h"

#include <algorithm>
#include <array>

namespace {

// An entry's picture letters its tool; in the traditional script the named-picture look-up finds
// its twin "tools_<tag>_ft.png" where the letter is written otherwise.
qk::Image entryPicture(int tag)
{
    return qk::Image::named("tools_" + std::to_string(tag) + ".png");
}

using LabelOutlet = std::shared_ptr<qk::Label> QKToolsViewController::*;

// The entries in the order of their rows; entry 105 has no page and stays hidden.
struct Entry {
    // Must be unique within the page's view tree, because placement, captions and visibility find
    // the button through viewWithTag.
    int tag;
    LabelOutlet label;
    // A key for GetCaptionByKey, not shown text. It is null exactly where label is null, so a
    // check of label covers both.
    const char* caption;
};
// Position matters here, since kRows addresses this table by index. Inserting or removing an entry
// shifts the later rows, so the starts and counts there must change with it: 6 + 4 + 4 + 4 = 18
// covers the table without gaps.
constexpr std::array<Entry, 18> kEntries { {
    { 101, &QKToolsViewController::shengchenbazi, "QKDIARY_SCBZ" },
    { 102, &QKToolsViewController::huanglizeri, "LABELHuangLiZeRi" },
    { 103, &QKToolsViewController::shengriguanjia, "Shengriguanjia" },
    { 104, &QKToolsViewController::zhougongjiemeng, "QKSETTINGS_ZGJM" },
    { 105, nullptr, nullptr },
    { 106, &QKToolsViewController::yunshi, "LABELYunShi" },
    { 107, &QKToolsViewController::zhufuduanxin, "QKSettings_DXZF" },
    { 108, &QKToolsViewController::jiericidian, "QKSETTINGS_MCJS" },
    { 109, &QKToolsViewController::cheliangxianxing, "QKSETTINGS_XX" },
    { 110, &QKToolsViewController::duanweihuansuan, "Danweihuansuan" },
    { 111, &QKToolsViewController::riqituisuan, "QKSETTINGS_RQTS" },
    { 112, &QKToolsViewController::shengnanshengnv, "shengNanShengNv" },
    { 113, &QKToolsViewController::xingzuotanmi, "Xingzuotanmi" },
    { 114, &QKToolsViewController::caipiaobao, "QKSETTINGS_CPB" },
    { 115, &QKToolsViewController::teHuiJiPiao, "TeHuiJiPiao" },
    { 116, &QKToolsViewController::jingpintuijian, "LABELJingPinTuiJian" },
    { 117, &QKToolsViewController::yiYuanJiuDian, "YiYuanJiuDian" },
    { 118, &QKToolsViewController::zhutibeijing, "ZhuTiBeiJing" },
} };
// First entry index and count of each row.
constexpr std::array<std::pair<int, int>, 4> kRows { { { 0, 6 }, { 6, 4 }, { 10, 4 }, { 14, 4 } } };

constexpr double kBar = PageFrame::kBarHeight;
constexpr double kIcon = 52;
// Within a row the icon starts at 8 and the label at 8 + 52 + 6 = 66, ending at 84. That leaves 16
// points below it in a 100-point row and 34 in a 118-point one.
constexpr double kLabelHeight = 18;
constexpr double kBadge = 10;

// Rows of the 3.5-inch and 4-inch layouts: top and height.
constexpr double kRowTop480 = kBar + 8, kRowHeight480 = 100;
constexpr double kRowTop568 = kBar + 16, kRowHeight568 = 118;

} // namespace

// Differs from hotelAddress just in the path; both are opened in a CaiPiaoBaoViewController.
std::string QKToolsViewController::flightAddress()
{
    return qk::ServiceURLs::url(qk::Service::Partners, "/h5/flight/?bd_source=zqhlt");
}

std::string QKToolsViewController::hotelAddress()
{
    return qk::ServiceURLs::url(qk::Service::Partners, "/h5/hotel/?bd_source=zqhlt");
}

// The frame has to be built first, as the bar buttons and the rows are added to its view. setView
// comes last, when the tree is complete, so the set-up in viewDidLoad can look entries up by tag.
void QKToolsViewController::loadView()
{
    m_frame = PageFrame::build({ .viewName = "QKToolsView" }, qk::Owner(weak_from_this()));
    topView = m_frame.imagesxTop;
    titleLabel = m_frame.titleLabel;
    // The same label as titleLabel, under a second outlet; setCaptions writes the title through
    // this one.
    gongjuxiangTitle = m_frame.titleLabel;
    m_frame.addBackBarButton("pressBack", "返回", { 5, 22, 50, 30 }, [this] { pressBack(); });
    // An untitled button, 80 points wide and as high as the bar, that enlarges the touch area
    // around the 50 by 30 settings button. Both run the same action, so a near miss still opens
    // the settings.
    settimgBigBtn = m_frame.addBarButton("settimgBigBtn", "", { 240, 0, 80, kBar }, [this] { otherSetAction(); });
    settingBtn = m_frame.addBarButton("settingBtn", "设置", { 265, 22, 50, 30 }, [this] { otherSetAction(); });
    buildEntries();
    setView(m_frame.view);
}

// Fills the row, label and dot outlets that the layout and caption methods dereference without a
// null check, so it must run before them. Origins are left at zero here because setViewFrame
// computes them from the screen.
void QKToolsViewController::buildEntries()
{
    // Pointers to the outlet members themselves, so that the loop can assign the shared pointers
    // and not just read them.
    std::array<std::shared_ptr<qk::View>*, 4> rows { &oneView, &twoView, &threeView, &fourView };
    const char* rowNames[] = { "oneView", "twoView", "threeView", "fourView" };
    for (std::size_t r = 0; r < rows.size(); ++r) {
        auto row = std::make_shared<qk::View>();
        row->setName(rowNames[r]);
        *rows[r] = row;
        for (int i = kRows[r].first; i < kRows[r].first + kRows[r].second; ++i) {
            const auto& e = kEntries[std::size_t(i)];
            auto button = std::make_shared<qk::Button>(qk::Rect { 0, 0, kIcon, kIcon });
            button->setName("entry" + std::to_string(e.tag));
            button->setTag(e.tag);
            button->setImage(entryPicture(e.tag));
            // One handler serves the whole grid: the sender's tag, set above, decides which page
            // opens.
            button->addTarget(qk::ControlEvent::TouchUpInside, qk::Owner(weak_from_this()),
                [this](qk::Control& sender) { detailSetAction(sender.tag()); });
            button->setHidden(e.tag == 105);
            row->addSubview(button);
            // Entry 105 stops here with a button but no label. Going on would build a std::string
            // from its null caption, which is undefined behaviour.
            if (!e.label)
                continue;
            auto label = std::make_shared<qk::Label>(qk::Rect { 0, 0, 0, kLabelHeight });
            // The caption key doubles as the view's name; the visible text comes later from
            // setCaptions.
            label->setName(std::string(e.caption));
            label->setFont(qk::Font::systemFont(13));
            label->setTextColor(qk::Color { 0.2, 0.2, 0.2, 1 });
            label->setTextAlignment(qk::TextAlignment::Center);
            row->addSubview(label);
            this->*e.label = label;
        }
        m_frame.view->addSubview(row);
    }
    // Puts the dot in the same row as its entry, so the icon's frame can be used directly to place
    // it. The rows must already be in the frame's view, or the tag look-up finds nothing to take a
    // superview from.
    auto badge = [this](const char* name, int tag) {
        return ViewKit::picture(
            *m_frame.view->viewWithTag(tag)->superview(), name, { 0, 0, kBadge, kBadge }, "hongsedian.png");
    };
    yunShiDotImageView = badge("yunShiDotImageView", 106);
    redDotImageView = badge("redDotImageView", 116);
    ThemeDotImageView = badge("ThemeDotImageView", 118);
    // The travel and recommended-apps entries carry a small marker; their labels are their
    // other companions.
    for (auto [tag, text] : { std::pair { 1150, "惠" }, std::pair { 1160, "荐" } }) {
        // A marker's tag is its entry's tag times ten, so 1150 / 10 = 115 leads back to the entry
        // whose row receives it.
        auto marker = std::make_shared<qk::Label>(qk::Rect { 0, 0, 16, 16 });
        marker->setName("marker" + std::to_string(tag));
        marker->setTag(tag);
        marker->setText(text);
        marker->setFont(qk::Font::boldSystemFont(11));
        marker->setTextColor(qk::Color::white());
        marker->setTextAlignment(qk::TextAlignment::Center);
        marker->setBackgroundColor(qk::Color { 0.85, 0.33, 0.1, 1 });
        marker->setCornerRadius(3);
        // Hidden until viewDidLoad has decided whether the entry it belongs to is shown.
        marker->setHidden(true);
        m_frame.view->viewWithTag(tag / 10)->superview()->addSubview(marker);
    }
    // These labels get tags of their own so that viewDidLoad can show or hide marker, button and
    // label together in one loop over tags.
    teHuiJiPiao->setTag(215);
    jingpintuijian->setTag(216);
}

// Spreads a row's entries over equal cells, with icon and label centred in each. It reads the
// row's width, so the row's own frame must be set beforehand.
void QKToolsViewController::placeRow(qk::View& row, int firstEntry, int count)
{
    // The first row holds the hidden entry 105 in the place of 106, so five show in it.
    int shown = firstEntry == 0 ? count - 1 : count;
    // At a width of 320 the first row has five cells of 64 points, and the other rows four of 80.
    double cell = row.bounds().width() / shown;
    for (int i = firstEntry; i < firstEntry + count; ++i) {
        const auto& e = kEntries[std::size_t(i)];
        // Capping the column puts entries 105 and 106 in the same cell: indices 4 and 5 both give
        // column 4, centred at 64 * 4.5 = 288. Without the cap, 106 would lie beyond the right
        // edge.
        int column = std::min(i - firstEntry, shown - 1);
        double centerX = cell * (column + 0.5);
        row.viewWithTag(e.tag)->setFrame({ centerX - kIcon / 2, 8, kIcon, kIcon });
        if (e.label)
            (this->*e.label)->setFrame({ centerX - cell / 2, 8 + kIcon + 6, cell, kLabelHeight });
    }
}

// Works from the outside in: page, rows, entries, then dots and markers, since each step reads
// frames set by the one before.
void QKToolsViewController::setViewFrame()
{
    qk::Rect screen = qk::Screen::main().bounds();
    double width = screen.width(), height = screen.height();
    view()->setFrame(screen);
    double rowTop = kRowTop480, rowHeight = kRowHeight480, gap = 0;
    if (PageLayout::current().wide) {
        rowTop = kRowTop568, rowHeight = kRowHeight568;
        // The height beyond 568 is shared out in four parts. At a height of 667 the gap is 99 / 4
        // = 24.75, so rows start 142.75 points apart; three parts fall between the rows and the
        // fourth below the last.
        gap = (height - 568) / 4;
    } else if (PageLayout::current().is(qk::DeviceClass::Phone4)) {
        rowTop = kRowTop568, rowHeight = kRowHeight568;
    }
    // The settings buttons keep to the right edge; the rows widen with the screen and spread
    // down it.
    settingBtn->setFrame({ width - 55, 22, 50, 30 });
    settimgBigBtn->setFrame({ width - 80, 0, 80, kBar });
    std::array<qk::View*, 4> rows { oneView.get(), twoView.get(), threeView.get(), fourView.get() };
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // Must precede placeRow, which divides the row's new width into cells.
        rows[r]->setFrame({ 0, rowTop + (rowHeight + gap) * double(r), width, rowHeight });
        placeRow(*rows[r], kRows[r].first, kRows[r].second);
    }
    // Moves a companion relative to the icon's top right corner and keeps its size. Icon and
    // companion share a row as superview, so no conversion of coordinates is needed.
    auto besideIcon = [this](qk::View& companion, int tag, double dx, double dy) {
        qk::Rect icon = view()->viewWithTag(tag)->frame();
        companion.setFrame({ icon.maxX() + dx, icon.y() + dy, companion.frame().width(), companion.frame().height() });
    };
    // At a width of 320 the icon of 106 ends at 288 + 26 = 314, so the 10-point dot starts at 307
    // and straddles the icon's right edge.
    besideIcon(*yunShiDotImageView, 106, -kBadge / 2 - 2, -2);
    besideIcon(*redDotImageView, 116, -kBadge / 2 - 2, -2);
    besideIcon(*ThemeDotImageView, 118, -kBadge / 2 - 2, -2);
    // The markers go to the opposite corner: subtracting the icon's width as well puts them 6
    // points left of its left edge and 4 above its top.
    besideIcon(*view()->viewWithTag(1150), 115, -kIcon - 6, -4);
    besideIcon(*view()->viewWithTag(1160), 116, -kIcon - 6, -4);
}

// Can be repeated at will, as it replaces texts and pictures and leaves frames and visibility
// alone. It needs the tree from loadView.
void QKToolsViewController::setCaptions()
{
    // Entry 105 has no label to caption, but its hidden button still gets a fresh picture.
    for (const auto& e : kEntries) {
        if (e.label)
            (this->*e.label)->setText(QKGlobal::GetCaptionByKey(e.caption));
        // The pictures letter their tools in the script of the captions.
        if (auto* entry = dynamic_cast<qk::Button*>(view()->viewWithTag(e.tag)))
            entry->setImage(entryPicture(e.tag));
    }
    gongjuxiangTitle->setText(QKGlobal::GetCaptionByKey("LABELGongJuXiang"));
    settingBtn->setTitle(QKGlobal::GetCaptionByKey("QKSettings_Title"));
}

void QKToolsViewController::viewDidLoad()
{
    setCaptions();
    // The settings opened over this page may switch the script while it stays open below them.
    qk::NotificationCenter::defaultCenter().addObserver(qk::Owner(weak_from_this()), qk::shownTextDidChangeNotification,
        [this](const qk::Notification&) { setCaptions(); });
    setViewFrame();

    addSwipeBack(*view(), qk::Owner(weak_from_this()), [this] { pressBack(); });

    // The cast gives null when the delegate is absent or does not implement DelegateSwitches; the
    // list then counts as switched off.
    auto* switches = dynamic_cast<DelegateSwitches*>(qk::Application::shared().delegate());
    for (int tag : { 1150, 215, 115 })
        view()->viewWithTag(tag)->setHidden(false);
    bool wall = switches && switches->jingPinWallAdID() != 0;
    // The dot lives apart from the tagged views, so it is hidden separately; otherwise it would
    // stay behind where the entry is gone.
    redDotImageView->setHidden(!wall);
    for (int tag : { 1160, 116, 216 })
        view()->viewWithTag(tag)->setHidden(!wall);
}

// Runs on each appearance, so a dot also disappears when the visit was recorded elsewhere under
// the same key. The keys must match those passed to openBadgedEntry.
void QKToolsViewController::viewWillAppear(qk::Animated)
{
    // The settings, opened from this page, may have switched the script meanwhile.
    setCaptions();
    std::string today = getDateString();
    auto& defaults = qk::UserDefaults::standard();
    for (auto [key, badge] : { std::pair { "yunshiFlag", yunShiDotImageView.get() },
             std::pair { "jinpinFlag", redDotImageView.get() }, std::pair { "ThemeFlag", ThemeDotImageView.get() } }) {
        std::string stored = defaults.stringForKey(key);
        // This step just hides: with another day's date stored, the dot keeps the state it had, so
        // a dot that viewDidLoad hid along with its entry is not brought back.
        if (!stored.empty() && stored == today)
            badge->setHidden(true);
    }
}

// Used both to store a visit and to compare with it, so the two sides must share this format. A
// changed pattern would make dates already stored count as not today.
std::string QKToolsViewController::getDateString()
{
    return qk::DateFormatter("yyyy-MM-dd").stringFromDate(qk::Date(qk::now()));
}

bool QKToolsViewController::checkNet()
{
    int type = qk::NetworkProbe::dataNetworkTypeFromStatusBar();
    return type != 0 && type != 3;
}

// Records the visit without opening a page; the caller does that next. The date is written and
// synchronized just when it differs from the stored one, so further taps on the same day cost no
// write.
void QKToolsViewController::openBadgedEntry(const std::string& key, qk::ImageView& badge)
{
    badge.setHidden(true);
    std::string today = getDateString();
    auto& defaults = qk::UserDefaults::standard();
    std::string stored = defaults.stringForKey(key);
    if (stored.empty() || stored != today) {
        defaults.setObject(key, qk::Plist(today));
        defaults.synchronize();
    }
}

// Accepts null, so callers can hand over the result of PageRegistry::make unchecked. Without a
// navigation controller the request is dropped too.
void QKToolsViewController::push(std::shared_ptr<qk::ViewController> page)
{
    if (!page)
        return;
    if (auto* navigation = navigationController())
        navigation->pushViewController(std::move(page), qk::Animated::Yes);
}

// Shows the page's view without putting the page on the navigation stack. The page must not be
// null, and since just its view is handed on, the caller has to keep the controller in a member.
void QKToolsViewController::slideIn(std::shared_ptr<qk::ViewController> page)
{
    Presentations::slideIn(*view(), page->view(), view()->bounds().width(), 0, QKGlobal::GetAnimationTime());
}

// Go by the tag when tracing an entry, not by the method's name: 115 reaches the flight page
// through caiPiaoBaoAction, and 118 the theme page through TeHuiJiPiaoAction.
void QKToolsViewController::detailSetAction(int tag)
{
    switch (tag) {
    case 101:
        return PressedSelectDate();
    case 102:
        return buttonPressedZR();
    case 103:
        return showshengri();
    case 104:
        return pressZhouGomngJieMeng();
    case 106:
        return showyunshi();
    case 107:
        return push(PageRegistry::make("SMSTableViewController", *this));
    case 108:
        return buttonInfoPressed();
    case 109:
        return push(PageRegistry::make("QKSetXXViewController", *this, QKSetXXViewControllerArguments {}));
    case 110:
        return UnitConversionPress();
    case 111:
        return showRiQiTuiSuan();
    case 112:
        return bearBoyGirl();
    case 113:
    case 114:
        return showXingzuotanmi();
    case 115:
        return caiPiaoBaoAction();
    case 116:
        return pressedjingpin();
    case 117:
        return YiYuanJiuDianAction();
    case 118:
        return TeHuiJiPiaoAction();
    default:
        return; // 105 and anything else
    }
}

void QKToolsViewController::otherSetAction()
{
    push(PageRegistry::make("QKSettingsViewController", *this));
}

// Shared by the back button and the swipe, so both leave the page in the same way.
void QKToolsViewController::pressBack()
{
    if (auto* navigation = navigationController())
        navigation->popViewController(qk::Animated::Yes);
}

void QKToolsViewController::PressedSelectDate()
{
    push(PageRegistry::make("QkSetScvViewController", *this));
}

void QKToolsViewController::buttonPressedZR()
{
    auto today = qk::components(qk::Date(qk::now()));
    YJAlgorithmViewControllerArguments arguments;
    // Today's date with the last three fields zero. The casts are required because braces reject
    // narrowing from int, and months up to 12 and days up to 31 fit in eight bits.
    arguments.myCurrentDate = { today.year, std::int8_t(today.month), std::int8_t(today.day), 0, 0, 0 };
    arguments.rootviewcontroller = m_qkrootviewController;
    push(PageRegistry::make("YJAlgorithmViewController", *this, arguments));
}

void QKToolsViewController::showshengri()
{
    QKDiaryEditViewControllerArguments arguments;
    arguments.shengri = 12;
    auto page = PageRegistry::make("QKDiaryEditViewController", *this, arguments);
    if (!page)
        return;
    // Keeps the editor alive after this method returns, when the local pointer is gone.
    m_diaryEditor = page;
    slideIn(page);
}

void QKToolsViewController::pressZhouGomngJieMeng()
{
    push(PageRegistry::make("QKJieMengViewController", *this));
}

// Leaves two records: today's date for the dot on this page, and a value in the settings
// dictionary. The second is skipped when that dictionary is absent.
void QKToolsViewController::showyunshi()
{
    openBadgedEntry("yunshiFlag", *yunShiDotImageView);
    push(PageRegistry::make("QKHaoyunViewController", *this));
    // Marks the zodiac fortunes as seen for the settings' new-item dot.
    if (QKGlobal::GetGlobalDictQKSettings()) {
        QKGlobal::SetQKSettingsValue("QKSETTINGS_NEWSZ", qk::Plist(1));
        QKGlobal::SaveGlobalDictQKSettings();
    }
}

void QKToolsViewController::buttonInfoPressed()
{
    auto page = PageRegistry::make("QKFestivalSearchViewController", *this);
    if (!page)
        return;
    // Passes a copy of the pointer, so page stays usable for the transforms below.
    push(page);
    auto& pageView = page->view();
    qk::performWithoutAnimation([&] {
        // The starting offset is applied outside the animation, so that just the movement back to
        // the identity transform is animated.
        pageView->setTransform(qk::AffineTransform::translation(320, 0));
        pageView->setHidden(false);
    });
    qk::animate(QKGlobal::GetAnimationTime(), [&] { pageView->setTransform(qk::AffineTransform::identity()); });
}

void QKToolsViewController::UnitConversionPress()
{
    push(PageRegistry::make("QKUnitConversionViewController", *this));
}

void QKToolsViewController::showRiQiTuiSuan()
{
    push(PageRegistry::make("QKRiQiTuiSuanViewController", *this));
}

void QKToolsViewController::bearBoyGirl()
{
    push(PageRegistry::make("BearBoyGirlViewController", *this));
}

void QKToolsViewController::showXingzuotanmi()
{
    push(PageRegistry::make("QKXingzuotanmiViewController", *this, QKXingzuotanmiViewControllerArguments {}));
}

void QKToolsViewController::caiPiaoBaoAction()
{
    push(CaiPiaoBaoViewController::init(flightAddress()));
}

void QKToolsViewController::pressedjingpin()
{
    openBadgedEntry("jinpinFlag", *redDotImageView);
    // The entry shows only where the switch offers the list (not 0), so a tap on it opens the list:
    // with 1, the samples' value, it used to note the visit and leave the user at an entry that did nothing.
    AWTableViewControllerArguments arguments;
    arguments.ruKouFlag = "2";
    push(PageRegistry::make("AWTableViewController", *this, arguments));
}

// Uses the same page class as the flight entry; the address passed in is what makes it the hotel
// page.
void QKToolsViewController::YiYuanJiuDianAction()
{
    push(CaiPiaoBaoViewController::init(hotelAddress()));
}

void QKToolsViewController::TeHuiJiPiaoAction()
{
    // Comes before the page is made, so the visit is noted and the dot hidden even if the registry
    // returns null.
    openBadgedEntry("ThemeFlag", *ThemeDotImageView);
    auto page = PageRegistry::make("QKThemeViewController", *this);
    if (!page)
        return;
    // Holds the theme page for as long as its view may be on show, as showshengri does with the
    // diary editor.
    m_themePage = page;
    slideIn(page);
}
