#include "almanac/YJAlgorithmViewController.h"

#include "almanac/AlmanacActivities.h"
#include "almanac/AlmanacDetail.h"
#include "almanac/AlmanacHeading.h"
#include "almanac/DatePicker_Toolbar.h"
#include "almanac/DayOfficer.h"
#include "almanac/GodDirections.h"
#include "almanac/QKVaRirShowViewController.h"
#include "almanac/SVGloble.h"
#include "almanac/Sexagenary.h"
#include "engine/QKGlobalDevice.h"
#include "engine/QKGlobalFiles.h"
#include "engine/QKGlobalLunar.h"
#include "engine/QKGlobalStore.h"
#include "pages/PageRegistry.h"
#include "pages/SharePicture.h"
#include "pages/ViewKit.h"
#include "pages/arguments/CompassViewControllerArguments.h"
#include "pages/arguments/QKSelectDateViewControllerArguments.h"
#include "pages/arguments/QKVaRirShowViewControllerArguments.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Sandbox.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/TextLayout.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextView.h"
#include "platform/ui/WebView.h"
#include "platform/ui/WheelSteps.h"

#include <algorithm>
#include <cmath>

namespace {

const qk::Color kPageRed = qk::Color::rgb255(199, 60, 22);
const qk::Color kCaptionRed = qk::Color::rgb255(245, 39, 39);
const qk::Color kUnluckyGreen = qk::Color::rgb255(35, 108, 15);

const std::map<std::string, std::string> kNoValues;
const std::vector<std::string> kNoList;

bool isTraditional(AlmanacScript script)
{
    return script == AlmanacScript::Traditional;
}

// The height a non-scrolling text view needs for its text, less the margin the page trims.
double fittedHeight(const std::string& text, const qk::Font& font, double width)
{
    // The text view's content height (its text and both margins), less 10 points.
    qk::Size size = qk::TextLayout::measure(text, font, width - 2 * qk::TextView::textInset, qk::LineBreak::WordWrap);
    return size.height + 2 * qk::TextView::textInset - 10;
}

// The day's blocks, which turn the day as the swipes over them do: one step of a mouse wheel (a
// touchpad's small steps add up to one), the left and right arrows and Page Up and Page Down.
class DayTurningView : public qk::View {
public:
    DayTurningView(const qk::Rect& frame, std::function<void(int days)> turn)
        : qk::View(frame)
        , m_turn(std::move(turn))
    {
    }

    bool scrollWheel(qk::Point delta) override
    {
        int days = m_wheel.add(std::fabs(delta.y) >= std::fabs(delta.x) ? delta.y : delta.x);
        for (int step = 0; step < std::abs(days); ++step)
            m_turn(days > 0 ? 1 : -1);
        return true;
    }

    bool keyDown(qk::Key key) override
    {
        switch (key) {
        case qk::Key::Left:
        case qk::Key::PageUp:
            m_turn(-1);
            return true;
        case qk::Key::Right:
        case qk::Key::PageDown:
            m_turn(1);
            return true;
        default:
            return false;
        }
    }

private:
    std::function<void(int)> m_turn;
    qk::WheelSteps m_wheel;
};

} // namespace

const std::map<std::string, std::string>& YJAlgorithmViewController::baziDic() const
{
    return m_day ? m_day->baziDic : kNoValues;
}

const std::map<std::string, std::string>& YJAlgorithmViewController::chongshaDic() const
{
    return m_day ? m_day->chongshaDic : kNoValues;
}

const std::map<std::string, std::string>& YJAlgorithmViewController::huangdaoDic() const
{
    return m_day ? m_day->huangdaoDic : kNoValues;
}

const std::map<std::string, std::string>& YJAlgorithmViewController::xingxiuDic() const
{
    return m_day ? m_day->xingxiuDic : kNoValues;
}

const std::map<std::string, std::string>& YJAlgorithmViewController::fangweiDic() const
{
    return m_day ? m_day->fangweiDic : kNoValues;
}

const std::map<std::string, std::string>& YJAlgorithmViewController::zcDic() const
{
    return m_day ? m_day->zcDic : kNoValues;
}

const std::vector<std::string>& YJAlgorithmViewController::luoPanArray() const
{
    return m_day ? m_day->luoPanArray : kNoList;
}

const std::vector<std::string>& YJAlgorithmViewController::shiChenJiXiongMutArray() const
{
    return m_day ? m_day->shiChenJiXiongMutArray : kNoList;
}

void YJAlgorithmViewController::loadView()
{
    m_layout = AlmanacLayout::current();
    qk::Rect bounds = qk::Screen::main().bounds();
    auto root = std::make_shared<qk::View>(bounds);
    root->setName("YJAlgorithmView");
    root->setBackgroundColor(qk::Color::white());
    root->setClipsToBounds(true);

    blackView = std::make_shared<qk::View>(qk::Rect { 0, 0, bounds.width(), 20 });
    blackView->setName("blackView");
    // The strip under the status bar belongs to the red header: no black band above it.
    blackView->setBackgroundColor(kPageRed);
    root->addSubview(blackView);
    backColor = std::make_shared<qk::Button>(qk::Rect { 0, 20, bounds.width(), 43 });
    backColor->setName("backColor");
    backColor->setBackgroundColor(kPageRed);
    root->addSubview(backColor);

    AlmanacLayout::Frame frame = m_layout->frame();
    auto rule = [&](const char* name, const qk::Rect& rect) {
        auto view = std::make_shared<qk::View>(rect);
        view->setName(name);
        view->setBackgroundColor(kPageRed);
        root->addSubview(view);
        return view;
    };
    topLine = rule("topLine", frame.topLine);
    dowmLine = rule("dowmLine", frame.dowmLine);
    leftLine = rule("leftLine", frame.leftLine);
    leftLine2 = rule("leftLine2", frame.leftLine2);
    rightLine = rule("rightLine", frame.rightLine);
    rightLine2 = rule("rightLine2", frame.rightLine2);
    // zeroLine runs under the heading's band.
    zeroLine = rule("zeroLine", { 0, 63, bounds.width(), 0.5 });
    oneLine = rule("oneLine", frame.lines[0]);
    twoLine = rule("twoLine", frame.lines[1]);
    threeLine = rule("threeLine", frame.lines[2]);
    fourLine = rule("fourLine", frame.lines[3]);
    fiveLine = rule("fiveLine", frame.lines[4]);
    sevenLine = rule("sevenLine", frame.sevenLine);

    auto corner = [&](const char* name, const qk::Rect& rect) {
        return ViewKit::picture(*root, name, rect, (std::string(name) + ".png").c_str());
    };
    leftTopImage = corner("leftTopImage", frame.corners[0]);
    rightTopImage = corner("rightTopImage", frame.corners[1]);
    leftDownImage = corner("leftDownImage", frame.corners[2]);
    rightDownImage = corner("rightDownImage", frame.corners[3]);

    auto badge = [&](const char* name, const char* text, const qk::Rect& rect) {
        auto button = ViewKit::button(*root, name, rect);
        button->setTitle(text);
        button->setTitleColor(qk::Color::white());
        button->setTitleFont(qk::Font::boldSystemFont(m_layout->font(14)));
        button->setBackgroundColor(kPageRed);
        button->setCornerRadius(rect.width() / 2);
        return button;
    };
    yiButton = badge("yiButton", "宜", frame.yiButton);
    jiButton = badge("jiButton", "忌", frame.jiButton);

    writeView = std::make_shared<DayTurningView>(m_layout->writeView(), [weak = weak_from_this(), this](int days) {
        if (weak.lock())
            turnDay(days);
    });
    writeView->setName("writeView");
    root->addSubview(writeView);

    xialaImage = std::make_shared<qk::ImageView>(qk::Rect {});
    xialaImage->setName("xialaImage");
    // The page's own small mark, not the main screen's pull-down hint picture.
    xialaImage->setImage(qk::Image::named("yj_xiala.png"));
    root->addSubview(xialaImage);

    zeJiLabel = std::make_shared<qk::Label>(qk::Rect { bounds.width() - 60, 28, 50, 26 });
    zeJiLabel->setName("zeJiLabel");
    zeJiLabel->setCornerRadius(4);
    zeJiLabel->setClipsToBounds(true);
    zeJiLabel->setText(currentAlmanacScript() == AlmanacScript::Traditional ? "擇吉" : "择吉");
    zeJiLabel->setTextAlignment(qk::TextAlignment::Center);
    zeJiLabel->setTextColor(kPageRed);
    zeJiLabel->setBackgroundColor(qk::Color::white());
    zeJiLabel->setFont(qk::Font::boldSystemFont(14));
    root->addSubview(zeJiLabel);
    zeJiButton = addHeadingButton("zeJiButton", zeJiLabel->frame(), "");
    zeJiButton->addTarget(qk::ControlEvent::TouchUpInside, qk::Owner(weak_from_this()),
        [run = action(&YJAlgorithmViewController::ZeJiAction)](qk::Control&) { run(); });
    backButton = addHeadingButton("backButton", { 5, 26, 50, 32 }, "〈");
    backButton->markAsWayBack();
    backButton->addTarget(qk::ControlEvent::TouchUpInside, qk::Owner(weak_from_this()),
        [run = action(&YJAlgorithmViewController::backAction)](qk::Control&) { run(); });
    root->addSubview(backButton);
    // Today, the compass and sharing sit in the heading's free corners, beside the day number.
    bool traditional = currentAlmanacScript() == AlmanacScript::Traditional;
    todayButton = addHeadingButton("todayButton", { 18, 72, 46, 26 }, traditional ? "今天" : "今天");
    todayButton->addTarget(qk::ControlEvent::TouchUpInside, qk::Owner(weak_from_this()),
        [run = action(&YJAlgorithmViewController::goBackToday)](qk::Control&) { run(); });
    compassButton
        = addHeadingButton("compassButton", { bounds.width() - 64, 72, 46, 26 }, traditional ? "羅盤" : "罗盘");
    compassButton->addTarget(qk::ControlEvent::TouchUpInside, qk::Owner(weak_from_this()),
        [run = action(&YJAlgorithmViewController::compassAction)](qk::Control&) { run(); });
    shareButton = addHeadingButton("shareButton", { bounds.width() - 64, 104, 46, 26 }, traditional ? "分享" : "分享");
    shareButton->addTarget(qk::ControlEvent::TouchUpInside, qk::Owner(weak_from_this()),
        [run = action(&YJAlgorithmViewController::shareAction)](qk::Control&) { run(); });
    for (const auto& button : { todayButton, compassButton, shareButton })
        root->addSubview(button);
    root->addSubview(zeJiButton);

    // The detail overlay, hidden until a block is tapped.
    grayView = std::make_shared<qk::View>(bounds);
    grayView->setName("grayView");
    grayView->setBackgroundColor(qk::Color { 0, 0, 0, 0.5 });
    grayView->setHidden(true);
    root->addSubview(grayView);
    detailScrollView = std::make_shared<qk::ScrollView>(qk::Rect { 8, 40, bounds.width() - 16, bounds.height() - 60 });
    detailScrollView->setName("detailScrollView");
    detailScrollView->setBackgroundColor(qk::Color::white());
    detailScrollView->setHidden(true);
    root->addSubview(detailScrollView);
    grayTitleLabel = std::make_shared<qk::Label>(qk::Rect { 10, 5, 200, 30 });
    grayTitleLabel->setName("grayTitleLabel");
    grayTitleLabel->setTextColor(kPageRed);
    grayTitleLabel->setTag(201);
    detailScrollView->addSubview(grayTitleLabel);
    grayLine = std::make_shared<qk::View>(qk::Rect { 0, 40, 304, 0.5 });
    grayLine->setName("grayLine");
    grayLine->setBackgroundColor(kPageRed);
    grayLine->setTag(202);
    detailScrollView->addSubview(grayLine);
    grayButton = std::make_shared<qk::Button>(qk::Rect { bounds.width() - 76, 5, 50, 30 });
    grayButton->setName("grayButton");
    grayButton->setTitleColor(kPageRed);
    grayButton->setTitle(currentAlmanacScript() == AlmanacScript::Traditional ? "關閉" : "关闭");
    grayButton->setTag(203);
    grayButton->markAsWayBack(); // the detail's close, in front of the page's 〈 while it shows
    grayButton->addTarget(qk::ControlEvent::TouchUpInside, qk::Owner(weak_from_this()),
        [run = action(&YJAlgorithmViewController::closeAction)](qk::Control&) { run(); });
    detailScrollView->addSubview(grayButton);
    setView(root);
}

void YJAlgorithmViewController::viewDidLoad()
{
    intoTheView();
    recognizer_action();
    auto back = std::make_shared<qk::SwipeGestureRecognizer>(
        qk::Owner(weak_from_this()), [this](qk::GestureRecognizer&) { backLastView(); });
    back->setDirection(qk::SwipeGestureRecognizer::Right);
    view()->addGestureRecognizer(back);
}

std::function<void()> YJAlgorithmViewController::action(void (YJAlgorithmViewController::*member)())
{
    std::weak_ptr<ViewController> weak = weak_from_this();
    YJAlgorithmViewController* page = this;
    return [weak, page, member] {
        if (auto alive = weak.lock())
            (page->*member)();
    };
}

std::shared_ptr<qk::Button> YJAlgorithmViewController::addHeadingButton(
    const char* name, const qk::Rect& frame, const std::string& title)
{
    auto button = std::make_shared<qk::Button>(frame);
    button->setName(name);
    if (!title.empty()) {
        button->setTitle(title);
        button->setTitleColor(title == "〈" ? qk::Color::white() : kPageRed);
        button->setTitleFont(qk::Font::boldSystemFont(title == "〈" ? 22 : 13));
        if (title != "〈") {
            button->setBorderWidth(1);
            button->setBorderColor(kPageRed);
            button->setCornerRadius(4);
        }
    }
    return button;
}

void YJAlgorithmViewController::intoTheView()
{
    if (!writeView)
        return;
    auto old = writeView->subviews();
    for (const auto& view : old)
        view->removeFromSuperview();
    // One read of the script per refresh; every block follows it.
    AlmanacScript script = currentAlmanacScript();
    algorithmDate(script);
    if (!m_day)
        return;
    const DayAlmanac& day = *m_day;
    if (script == AlmanacScript::Traditional) {
        add_xx_Label_t(day.xx_day);
        add_god_Label_t(day.tg_day);
        add_pzbj_Label_t(day.tg_day, day.dz_day);
        add_cs_Label_t(day.dz_day);
        int xz = add_hhd_Label_t(day.dz_month, day.dz_day);
        add_yj_label_t_dayfirst(day.tg_day, day.dz_day, xz);
        add_js_label_t_day_dz(day.dz_day);
    } else {
        add_xx_Label_s(day.xx_day);
        add_god_Label_s(day.tg_day);
        add_pzbj_Label_s(day.tg_day, day.dz_day);
        add_cs_Label_s(day.dz_day);
        int xz = add_hhd_Label_s(day.dz_month, day.dz_day);
        add_yj_label_s_dayfirst(day.tg_day, day.dz_day, xz);
        add_js_label_s_day_dz(day.dz_day);
    }
}

void YJAlgorithmViewController::algorithmDate(AlmanacScript script)
{
    qk::CivilDate date { m_myCurrentDate.year, m_myCurrentDate.month, m_myCurrentDate.day };
    // The hour pillar is the clock's double hour, with the stems of the shown day.
    int clockHour = qk::gregorianDate(qk::Date(qk::now())).hour;
    auto result = DayAlmanac::compute(date, clockHour, script, taboos(script));
    m_day.reset();
    m_YiString.clear();
    m_JiString.clear();
    if (auto* error = std::get_if<AlmanacError>(&result))
        qk::NSLog("almanac of " + std::to_string(date.year) + "-" + std::to_string(date.month) + "-"
            + std::to_string(date.day) + ": " + DayAlmanac::describe(*error));
    else
        m_day = std::get<DayAlmanac>(std::move(result));

    AlmanacHeading heading = AlmanacHeading::of(date, script);
    m_nongliStr = heading.nongliStr;
    const AlmanacLayout& layout = *m_layout;
    auto title = addLabel("monthTitle", layout.monthTitle(), heading.monthTitle);
    title->setFont(qk::Font::systemFont(20));
    title->setTextColor(qk::Color::white());
    title->setTextAlignment(qk::TextAlignment::Center);
    title->setUserInteractionEnabled(true);
    title->addGestureRecognizer(std::make_shared<qk::TapGestureRecognizer>(
        qk::Owner(weak_from_this()), [this](qk::GestureRecognizer&) { handelTap(); }));
    // Just after the centred title's text, which the places of a narrower font would cover.
    double titleWidth = qk::TextLayout::measure(heading.monthTitle, title->font()).width;
    xialaImage->setFrame({ std::floor(title->frame().midX() + titleWidth / 2) + 1, 30, 15, 21 });
    auto number = addLabel("dayNumber", layout.dayNumber(), heading.dayNumber);
    number->setFont(qk::Font::systemFont(layout.dayNumberFont()));
    number->setTextColor(kCaptionRed);
    number->setTextAlignment(qk::TextAlignment::Center);
    auto lunar = addLabel("lunarDate", layout.lunarDate(), heading.nongliStr);
    lunar->setFont(qk::Font::boldSystemFont(layout.font(13)));
    lunar->setTextAlignment(qk::TextAlignment::Right);
    addLabel("weekday", layout.weekday(), heading.weekday)->setFont(qk::Font::boldSystemFont(layout.font(13)));
    if (!m_day)
        return;
    addLabel("ninesLabel", layout.ninesLabel(), m_day->ninesLabel)->setFont(qk::Font::systemFont(layout.font(11)));
    addLabel("weekOfYear", layout.weekOfYear(), heading.weekOfYear)->setFont(qk::Font::systemFont(layout.font(11)));
    addLabel("starSign", layout.starSign(), heading.starSign)->setFont(qk::Font::systemFont(layout.font(11)));
    addLabel("pillarLine", layout.pillarLine(), m_day->pillarLine)->setFont(qk::Font::systemFont(layout.font(13)));
    addDetailButton(101, layout.pillarButton());

    if (auto activities = AlmanacActivities::select(m_day->officerIndex, m_day->dayIndex, script)) {
        m_YiString = activities->YiString;
        m_JiString = activities->JiString;
    }
}

std::shared_ptr<qk::Label> YJAlgorithmViewController::addLabel(
    const std::string& name, const qk::Rect& frame, const std::string& text)
{
    auto label = std::make_shared<qk::Label>(frame);
    label->setName(name);
    label->setText(text);
    label->setTextColor(kPageRed);
    label->setBackgroundColor(qk::Color::clear());
    writeView->addSubview(label);
    return label;
}

void YJAlgorithmViewController::addDetailButton(int tag, const qk::Rect& frame)
{
    auto button = std::make_shared<qk::Button>(frame);
    button->setName("detail" + std::to_string(tag));
    button->setTag(tag);
    button->setBackgroundColor(qk::Color::clear());
    button->addTarget(
        qk::ControlEvent::TouchUpInside, qk::Owner(weak_from_this()), [this, tag](qk::Control&) { detailView(tag); });
    writeView->addSubview(button);
}

const PengzuTaboos& YJAlgorithmViewController::taboos(AlmanacScript script)
{
    auto found = m_pzbjDic.find(script);
    if (found == m_pzbjDic.end())
        found = m_pzbjDic.emplace(script, PengzuTaboos::load(script)).first;
    return found->second;
}

void YJAlgorithmViewController::add_xx_Label_s(const std::string&)
{
    addMansionBlock(AlmanacScript::Simplified);
}

void YJAlgorithmViewController::add_xx_Label_t(const std::string&)
{
    addMansionBlock(AlmanacScript::Traditional);
}

void YJAlgorithmViewController::add_god_Label_s(const std::string&)
{
    addGodRows(AlmanacScript::Simplified);
}

void YJAlgorithmViewController::add_god_Label_t(const std::string&)
{
    addGodRows(AlmanacScript::Traditional);
}

void YJAlgorithmViewController::add_pzbj_Label_s(const std::string&, const std::string&)
{
    addPengzuBlock(AlmanacScript::Simplified);
}

void YJAlgorithmViewController::add_pzbj_Label_t(const std::string&, const std::string&)
{
    addPengzuBlock(AlmanacScript::Traditional);
}

void YJAlgorithmViewController::add_cs_Label_s(const std::string&)
{
    addClashLine(AlmanacScript::Simplified);
}

void YJAlgorithmViewController::add_cs_Label_t(const std::string&)
{
    addClashLine(AlmanacScript::Traditional);
}

int YJAlgorithmViewController::add_hhd_Label_s(const std::string&, const std::string&)
{
    return addOfficerRow(AlmanacScript::Simplified);
}

int YJAlgorithmViewController::add_hhd_Label_t(const std::string&, const std::string&)
{
    return addOfficerRow(AlmanacScript::Traditional);
}

void YJAlgorithmViewController::add_yj_label_s_dayfirst(const std::string&, const std::string&, int)
{
    addActivities(AlmanacScript::Simplified);
}

void YJAlgorithmViewController::add_yj_label_t_dayfirst(const std::string&, const std::string&, int)
{
    addActivities(AlmanacScript::Traditional);
}

void YJAlgorithmViewController::add_js_label_s_day_dz(const std::string&)
{
    addHourCells(AlmanacScript::Simplified);
}

void YJAlgorithmViewController::add_js_label_t_day_dz(const std::string&)
{
    addHourCells(AlmanacScript::Traditional);
}

void YJAlgorithmViewController::addMansionBlock(AlmanacScript)
{
    const AlmanacLayout& layout = *m_layout;
    auto caption = addLabel("mansionCaption", layout.mansionCaption(), "二十八星宿");
    caption->setFont(qk::Font::boldSystemFont(layout.font(13)));
    caption->setTextColor(kCaptionRed);
    auto value = addLabel("xingxiu", layout.mansionValue(), m_day->xingxiuDic.at("xingxiu"));
    value->setFont(qk::Font::systemFont(layout.font(12)));
    addDetailButton(105, layout.mansionButton());
}

void YJAlgorithmViewController::addGodRows(AlmanacScript script)
{
    const AlmanacLayout& layout = *m_layout;
    bool traditional = isTraditional(script);
    const auto& captions = GodDirections::godCaptions(script);
    for (std::size_t i = 0; i < captions.size(); ++i) {
        auto caption = addLabel(
            "god" + std::to_string(i), layout.godCaption(static_cast<int>(i), traditional), std::string(captions[i]));
        caption->setFont(qk::Font::systemFont(layout.font(13)));
        auto direction = addLabel("direction" + std::to_string(i),
            layout.godDirection(static_cast<int>(i), traditional), m_day->godDirections[i]);
        direction->setFont(qk::Font::systemFont(layout.font(13)));
    }
    addDetailButton(106, layout.godButton(traditional));
}

void YJAlgorithmViewController::addPengzuBlock(AlmanacScript)
{
    const AlmanacLayout& layout = *m_layout;
    auto caption = addLabel("pengzuCaption", layout.pengzuCaption(), "彭祖百忌");
    caption->setFont(qk::Font::boldSystemFont(layout.font(13)));
    caption->setTextColor(kCaptionRed);
    // The stem's saying on the first line, the branch's on the second, neither broken.
    qk::Font font = qk::Font::systemFont(layout.font(12));
    auto value = addLabel("pengzu", layout.pengzuValue(),
        qk::TextLayout::wrapAtBlanks(m_day->pengzuLine, font, layout.pengzuValue().width()));
    value->setFont(font);
    value->setNumberOfLines(2);
    // The font grows with the screen and the box does not: it grows down to hold both lines.
    qk::Rect frame = value->frame();
    frame.size.height = std::max(frame.height(), value->sizeThatFits({ frame.width(), 0 }).height);
    value->setFrame(frame);
    addDetailButton(104, layout.pengzuButton());
}

void YJAlgorithmViewController::addClashLine(AlmanacScript script)
{
    const AlmanacLayout& layout = *m_layout;
    bool traditional = isTraditional(script);
    auto frames = layout.clashLabels();
    std::string texts[] { (traditional ? "沖" : "冲") + m_day->clash.animal, "煞" + m_day->clash.sha,
        std::to_string(m_day->clash.age) + (traditional ? "歲" : "岁") };
    const char* names[] { "chong", "sha", "age" };
    for (int i = 0; i < 3; ++i) {
        auto label = addLabel(names[i], frames[i], texts[i]);
        label->setFont(qk::Font::boldSystemFont(layout.font(14)));
        label->setTextColor(kCaptionRed);
    }
}

int YJAlgorithmViewController::addOfficerRow(AlmanacScript script)
{
    const AlmanacLayout& layout = *m_layout;
    const DayAlmanac& day = *m_day;
    auto frames = layout.officerLabels(day.yangGongDay);
    qk::Font font = qk::Font::boldSystemFont(layout.font(13));
    addLabel("huangdao", frames[0], day.huangdaoDic.at("hd") + day.huangdaoDic.at("hd2"))->setFont(font);
    addLabel("officer", frames[1], day.huangdaoDic.at("ri") + "日")->setFont(font);
    if (day.yangGongDay)
        addLabel("yangGong", frames[2], std::string(DayOfficer::yangGongLabel(script)))->setFont(font);
    addDetailButton(103, layout.officerButton());
    return day.officerIndex;
}

void YJAlgorithmViewController::addActivities(AlmanacScript script)
{
    const AlmanacLayout& layout = *m_layout;
    double width = layout.activitiesWidth();
    // The traditional twin starts a little lower on the wide phones.
    double top
        = layout.activitiesTop() + (isTraditional(script) && layout.device() == AlmanacLayout::Device::Wide ? 5 : 0);
    // The clash line below is fixed: long lists step the font down until the avoided list ends
    // above the clash texts' glyphs, which start 4 points into their labels.
    const double limit = layout.clashLabels()[0].origin.y + 4;
    qk::Font font;
    std::string yiText, jiText;
    qk::Rect yiFrame, jiFrame;
    for (double size = layout.font(14);; size -= 1) {
        font = qk::Font::boldSystemFont(size);
        double textWidth = width - 2 * qk::TextView::textInset;
        yiText = qk::TextLayout::wrapAtBlanks(m_YiString, font, textWidth);
        jiText = qk::TextLayout::wrapAtBlanks(m_JiString, font, textWidth);
        yiFrame = { 46, top, width, fittedHeight(yiText, font, width) };
        double jiTop = layout.avoidedLine();
        if (yiFrame.maxY() > layout.activitiesThreshold())
            jiTop = yiFrame.maxY() - (AlmanacActivities::isLongerThanYardstick(m_YiString) ? 5 : 0);
        jiFrame = { 46, jiTop, width, fittedHeight(jiText, font, width) };
        if (jiFrame.maxY() <= limit || size <= 10)
            break;
    }
    auto textView = [&](const char* name, const qk::Rect& frame, const std::string& text) {
        auto view = std::make_shared<qk::TextView>(frame);
        view->setName(name);
        view->setEditable(false);
        view->setScrollEnabled(false);
        view->setFont(font);
        view->setTextColor(kPageRed);
        view->setBackgroundColor(qk::Color::clear());
        view->setText(text);
        writeView->addSubview(view);
    };
    textView("YiString", yiFrame, yiText);
    textView("JiString", jiFrame, jiText);
    addDetailButton(102, layout.activitiesButton());
}

void YJAlgorithmViewController::addHourCells(AlmanacScript script)
{
    const AlmanacLayout& layout = *m_layout;
    const DayAlmanac& day = *m_day;
    for (const auto& hour : day.hours) {
        auto label = addLabel("hour" + std::to_string(hour.branch), layout.hourCell(hour.branch), hour.label);
        label->setFont(qk::Font::systemFont(layout.font(12)));
        label->setTextAlignment(qk::TextAlignment::Center);
        label->setNumberOfLines(0);
        label->setTextColor(hour.lucky ? kPageRed : kUnluckyGreen);
        if (hour.branch == day.hourIndex) {
            label->setTextColor(qk::Color::white());
            label->setBackgroundColor(kPageRed);
        }
    }
    auto button = std::make_shared<qk::Button>(layout.hoursButton());
    button->setName("varirAction");
    button->addTarget(qk::ControlEvent::TouchUpInside, qk::Owner(weak_from_this()),
        [run = action(&YJAlgorithmViewController::varirAction)](qk::Control&) { run(); });
    writeView->addSubview(button);
}

qk::CFGregorianDate YJAlgorithmViewController::dayMovedBy(const qk::CFGregorianDate& date, int days)
{
    qk::CivilDate day { date.year, date.month, date.day };
    if (!day.isValid())
        return date;
    qk::CivilDate moved = qk::addDays(day, days);
    if (moved < DayAlmanac::kFirstDay || moved > DayAlmanac::kLastDay)
        return date;
    qk::CFGregorianDate result = date;
    result.year = moved.year;
    result.month = moved.month;
    result.day = moved.day;
    return result;
}

void YJAlgorithmViewController::recognizer_action()
{
    for (int direction : { qk::SwipeGestureRecognizer::Down, qk::SwipeGestureRecognizer::Up }) {
        std::weak_ptr<ViewController> weak = weak_from_this();
        auto swipe = std::make_shared<qk::SwipeGestureRecognizer>(
            qk::Owner(weak_from_this()), [this](qk::GestureRecognizer& recognizer) {
                handleSwipeFrom(static_cast<qk::SwipeGestureRecognizer&>(recognizer));
            });
        swipe->setDirection(direction);
        writeView->addGestureRecognizer(swipe);
    }
}

void YJAlgorithmViewController::showMovedDay(const qk::CFGregorianDate& date, qk::TransitionType transition)
{
    qk::AnimationOptions options;
    options.duration = 0.5;
    options.curve = qk::AnimationCurve::EaseInOut;
    options.transition = transition;
    options.transitionView = view().get();
    qk::animate(options, [&] {
        m_myCurrentDate = date;
        intoTheView();
    });
}

void YJAlgorithmViewController::handleSwipeFrom(qk::SwipeGestureRecognizer& recognizer)
{
    if (recognizer.direction() == qk::SwipeGestureRecognizer::Down)
        turnDay(-1);
    else if (recognizer.direction() == qk::SwipeGestureRecognizer::Up)
        turnDay(1);
}

void YJAlgorithmViewController::turnDay(int days)
{
    // One civil day, not 86400 seconds: across a daylight-saving change a fixed number of seconds
    // lands on the same date again or skips one.
    showMovedDay(
        dayMovedBy(m_myCurrentDate, days), days < 0 ? qk::TransitionType::CurlDown : qk::TransitionType::CurlUp);
}

void YJAlgorithmViewController::handelTap()
{
    double top = std::trunc(view()->frame().height()) - 260;
    auto chooser = std::make_shared<DatePicker_Toolbar>(qk::Rect { 0, top, 320, 250 });
    chooser->setDelegate(this);
    view()->addSubview(chooser);
}

void YJAlgorithmViewController::selectDate(qk::DatePicker& datePicker)
{
    qk::CFGregorianDate chosen = qk::gregorianDate(datePicker.date());
    qk::CivilDate day { chosen.year, chosen.month, chosen.day };
    // The wheels stop at the almanac's range; a date set past them by code is refused here too.
    if (day < DayAlmanac::kFirstDay || day > DayAlmanac::kLastDay)
        return;
    m_myCurrentDate = chosen;
    intoTheView();
}

void YJAlgorithmViewController::goBackToday()
{
    qk::CFGregorianDate today = qk::gregorianDate(qk::Date(qk::now()));
    showMovedDay(today, qk::TransitionType::CurlUp);
}

void YJAlgorithmViewController::backLastView()
{
    if (auto* navigation = navigationController())
        navigation->popViewController(qk::Animated::Yes);
}

void YJAlgorithmViewController::backAction()
{
    backLastView();
}

void YJAlgorithmViewController::compassAction()
{
    CompassViewControllerArguments arguments;
    arguments.luoPanArray = luoPanArray();
    auto page = PageRegistry::make("CompassViewController", *this, arguments);
    if (page && navigationController())
        navigationController()->pushViewController(page, qk::Animated::Yes);
}

void YJAlgorithmViewController::varirAction()
{
    if (!m_day)
        return;
    QKVaRirShowViewControllerArguments arguments;
    arguments.riTianGanString = m_day->riTianGanString;
    arguments.riTianGanNum = m_day->riTianGanNummmm;
    arguments.vaRirXiangChongMutArray = m_day->shiChenJiXiongMutArray;
    qk::Rect screen = qk::Screen::main().bounds();
    SVGloble& geometry = SVGloble::shareInstance();
    geometry.setGlobleWidth(static_cast<float>(screen.width()));
    geometry.setGlobleHeight(static_cast<float>(screen.height() - 20));
    geometry.setGlobleAllHeight(static_cast<float>(screen.height()));
    auto page = PageRegistry::make("QKVaRirShowViewController", *this, arguments);
    auto* navigation = navigationController();
    if (!page || !navigation)
        return;
    navigation->pushViewController(page, qk::Animated::Yes);
    QKVaRirShowViewController::addRevealTransition(*navigation->view(), qk::TransitionSubtype::FromRight);
}

std::string YJAlgorithmViewController::GetCurMonth() const
{
    return std::to_string(m_myCurrentDate.year) + QKGlobal::FormatMonthOrDay(m_myCurrentDate.month);
}

void YJAlgorithmViewController::ZeJiAction()
{
    QKSelectDateViewControllerArguments arguments;
    arguments.curDate = GetCurMonth();
    arguments.rootController = m_rootviewcontroller;
    auto page = PageRegistry::make("QKSelectDateViewController", *this, arguments);
    auto* navigation = navigationController();
    if (!page || !navigation)
        return;
    navigation->pushViewController(page, qk::Animated::Yes);
    // The search slides up from the bottom rather than in from the side.
    const auto& pageView = page->view();
    qk::Rect home = pageView->frame();
    qk::Rect below = home;
    below.origin.y += std::trunc(view()->frame().height());
    pageView->setFrame(below);
    pageView->setHidden(false);
    qk::animate(QKGlobal::GetAnimationTime(), [pageView, home] { pageView->setFrame(home); });
}

void YJAlgorithmViewController::shareAction()
{
    auto bytes = SharePicture::save(view()->snapshot());
    if (!bytes || bytes->empty())
        return;
    SharePicture::post("黄历\n" + QKGlobal::StorePageURL(QKGlobal::kStoreIdThisApp), *bytes);
}

void YJAlgorithmViewController::closeAction()
{
    grayView->setHidden(true);
    detailScrollView->setHidden(true);
    auto parts = detailScrollView->subviews();
    for (const auto& part : parts) {
        if (part->tag() != 201 && part->tag() != 202 && part->tag() != 203)
            part->removeFromSuperview();
    }
}

void YJAlgorithmViewController::detailView(int tag)
{
    if (!m_day)
        return;
    grayView->setHidden(false);
    detailScrollView->setHidden(false);
    detailScrollView->setBackgroundColor(qk::Color::white());
    AlmanacScript script = currentAlmanacScript();
    auto page
        = AlmanacDetail::section(tag, *m_day, m_YiString, m_JiString, script, AlmanacDetail::Sources::current(script));
    if (!page)
        return;
    grayTitleLabel->setText(page->title);
    qk::Rect screen = qk::Screen::main().bounds();
    qk::Rect frame { 8, 45, 295, 335 };
    if (QKGlobal::isIPhone6() || QKGlobal::isIPhone6Plus())
        frame = { 8, 45, screen.width() - 25, screen.height() - 138 };
    else if (QKGlobal::isIPhone5())
        frame.size.height = 430;
    auto webView = std::make_shared<qk::WebView>(frame);
    webView->setName("detailWebView");
    webView->setBackgroundColor(qk::Color::clear());
    webView->loadHTMLString(page->html);
    detailScrollView->addSubview(webView);
}

int YJAlgorithmViewController::getTextViewContentSizeHeight(const qk::TextView& textView)
{
    if (textView.text().empty())
        return 30;
    double width = textView.bounds().width() - 16;
    qk::Size size = qk::TextLayout::measure(textView.text(), textView.font(), width, qk::LineBreak::WordWrap);
    return static_cast<int>(size.height + 30);
}
