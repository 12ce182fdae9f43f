/*
 * Shows one person's birth chart and saves that person under a name. The inputs have to be set
 * before the view loads: loadView builds the panels and the hidden save pop-up, then viewDidLoad
 * runs setUp, which computes the chart and fills the labels. Most press handlers take their
 * arguments from those labels or from the stars setUp kept, make the next page through the
 * registry and hand it to push. Saving combines the date copied by setUp, the hour, the time text
 * on screen and the typed name into one row of ShengChenTable.
 */
#include "birthchart/QkSetSCBZvViewController.h"

#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalFiles.h"
#include "engine/QKGlobalSettings.h"
#include "engine/QKGlobalTheme.h"
#include "pages/PageRegistry.h"
#include "pages/SwipeBack.h"
#include "pages/ViewKit.h"
#include "pages/arguments/MingZhongMingXiangArguments.h"
#include "pages/arguments/QKMingLIViewControllerArguments.h"
#include "pages/arguments/QKXingzuoxinggeViewControllerArguments.h"
#include "pages/arguments/ShengChenTableViewControllerArguments.h"
#include "pages/arguments/XingXiuViewControllerArguments.h"
#include "pages/arguments/shengChenBaZiViewControllerArguments.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Strings.h"
#include "platform/graphics/Font.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PopUp.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "userdata/ShengChenTable.h"

namespace {

const qk::Color kDark { 0.2, 0.2, 0.2, 1 };
const qk::Color kBlue { 0.16, 0.45, 0.75, 1 };
const qk::Color kCaption { 0.45, 0.45, 0.45, 1 };
// Shown until a chart is set up, and again for a chart without stars.
const std::string kNoStar = "无";

// The simplified name of a star sign text: its first three characters, with the traditional
// names the chart writes mapped back.
std::string simplifiedSign(const std::string& text)
{
    std::string sign = qk::utf8::substring(text, 0, 3);
    static const std::pair<const char*, const char*> kNames[] = { { "雙魚座", "双鱼座" }, { "雙子座", "双子座" },
        { "處女座", "处女座" }, { "天蠍座", "天蝎座" }, { "獅子座", "狮子座" } };
    for (const auto& [traditional, simplified] : kNames) {
        if (sign == traditional)
            return simplified;
    }
    // Names outside the list, among them those already simplified, pass through unchanged.
    return sign;
}

// The lucky-star line: one star alone, two with five blanks between, the first three of more
// joined by four blanks each; none for no star.
std::optional<std::string> starLine(const std::vector<std::string>& list)
{
    if (list.empty())
        return std::nullopt;
    if (list.size() == 1)
        return list[0];
    if (list.size() == 2)
        return list[0] + "     " + list[1];
    // Stars from the fourth on are left out of the line only; mingliAry still hands them to the
    // analysis page.
    return list[0] + "    " + list[1] + "    " + list[2];
}

} // namespace

QkSetSCBZvViewController::~QkSetSCBZvViewController() = default;

// Month and day come in two pairs. In setUp, monthSelected and daySelected feed the chart and the
// saved row, while selectMonth and selectDay decide the star sign, so a caller has to fill both
// pairs.
void QkSetSCBZvViewController::setInputs(const QkSetSCBZvViewControllerArguments& arguments)
{
    setDuihao(int(arguments.duihao));
    setYearSelected(int(arguments.yearSelected));
    setMonthSelected(int(arguments.monthSelected));
    setDaySelected(int(arguments.daySelected));
    setSelectDay(int(arguments.selectDay));
    setSelectMonth(int(arguments.selectMonth));
    setShichenString(arguments.shichenString);
    setHourSelected(int(arguments.hourSelected));
    setNameString(arguments.nameString);
    setShengChenManFlag(arguments.ShengChenManFlag);
    setShengChenManID(arguments.ShengChenManID);
}

// Needs m_frame and mainview to exist already. The y is measured inside mainview, and the panel
// keeps 8 points free at either side.
std::shared_ptr<qk::View> QkSetSCBZvViewController::makePanel(const std::string& name, double y, double height)
{
    double width = m_frame.view->bounds().width();
    auto panel = std::make_shared<qk::View>(qk::Rect { 8, y, width - 16, height });
    panel->setName(name);
    panel->setBackgroundColor(qk::Color { 1, 1, 1, 0.92 });
    panel->setCornerRadius(6);
    mainview->addSubview(panel);
    return panel;
}

std::shared_ptr<qk::Label> QkSetSCBZvViewController::makeLabel(
    qk::View& panel, const std::string& name, const qk::Rect& frame, double size)
{
    return ViewKit::label(panel, name, frame, qk::Font::systemFont(size), kDark);
}

void QkSetSCBZvViewController::makeButton(qk::View& panel, const std::string& name, const std::string& title,
    const qk::Rect& frame, std::function<void()> pressed)
{
    auto button = ViewKit::button(panel, name, frame, m_frame.owner, std::move(pressed));
    button->setTitle(title);
    button->setTitleColor(kBlue);
    button->setTitleFont(qk::Font::systemFont(15));
}

void QkSetSCBZvViewController::loadView()
{
    // The widths and the owner of the button actions below come from this frame, so it has to be
    // built first.
    m_frame = PageFrame::build({ .viewName = "QkSetSCBZvView" }, qk::Owner(weak_from_this()));
    m_frame.titleLabel->setText(QKGlobal::GetCaptionByKey("QKDIARY_SCBZ"));
    topView = m_frame.imagesxTop;
    m_frame.addBackBarButton("back", "返回", { 5, 22, 50, 30 }, [this] { back(); });
    double width = m_frame.view->bounds().width();
    double height = m_frame.view->bounds().height();
    // This button only opens the pop-up; the row is written by the pop-up's own save button.
    m_frame.addBarButton("AddNameAction", "保存", { width - 55, 22, 50, 30 }, [this] { AddNameAction(); });

    scrollview = std::make_shared<qk::ScrollView>(
        qk::Rect { 0, PageFrame::kBarHeight, width, height - PageFrame::kBarHeight - PageFrame::kBottomMargin });
    scrollview->setName("scrollview");
    m_frame.view->addSubview(scrollview);
    // The height of 560 is provisional and is replaced below, once the bottom of the last panel is
    // known.
    mainview = std::make_shared<qk::View>(qk::Rect { 0, 0, width, 560 });
    mainview->setName("mainview");
    scrollview->addSubview(mainview);
    // In a view 320 wide, inner is 304 and value is 220, so a value starting at x 84 ends exactly
    // at the panel's right edge. The 84 is made of 10 for the margin, 70 for the caption and 4 for
    // the gap.
    double inner = width - 16; // panels' width
    double value = inner - 84; // a value's width right of its caption

    auto caption = [&](qk::View& panel, const std::string& text, double y) {
        auto label = makeLabel(panel, "", { 10, y, 70, 24 }, 15);
        label->setText(text);
        label->setTextColor(kCaption);
        return label;
    };

    // Birth dates, time, ages and animal.
    viewOne = makePanel("viewOne", 8, 178);
    glLabel = makeLabel(*viewOne, "glLabel", { 10, 6, inner - 50, 24 });
    nlLabel = makeLabel(*viewOne, "nlLabel", { 10, 32, inner - 50, 24 });
    // The tick starts level with glLabel, both having their middle at y 18; setUp moves it to the
    // line that duihao selects.
    imageduihao = ViewKit::picture(*viewOne, "imageduihao", { inner - 36, 7, 22, 22 }, "duihao.png");
    caption(*viewOne, "出生时间", 58);
    // setUp writes the time text to each label in this list, and saving reads it back from the
    // last one.
    shichenUIlabel.push_back(makeLabel(*viewOne, "shichenUIlabel", { 84, 58, value, 24 }));
    caption(*viewOne, "年龄", 84);
    nianlLabel = makeLabel(*viewOne, "nianlLabel", { 84, 84, 80, 24 });
    xulLabel = makeLabel(*viewOne, "xulLabel", { 170, 84, inner - 176, 24 });
    // Unlike the other captions this one is kept in a field, because setUp replaces its wording
    // with the chart's.
    daysCaption = caption(*viewOne, "已度过", 110);
    daysCaption->setName("daysCaption");
    daysLabel = makeLabel(*viewOne, "daysLabel", { 84, 110, value, 24 });
    caption(*viewOne, "生肖", 136);
    shengxiaoLabel = makeLabel(*viewOne, "shengxiaoLabel", { 84, 136, 60, 24 });
    makeButton(
        *viewOne, "pressShengChenMan", "生辰管理 ›", { inner - 100, 136, 92, 30 }, [this] { pressShengChenMan(); });

    // The eight characters, the fate text and the bone weight.
    viewTwo = makePanel("viewTwo", viewOne->frame().maxY() + 8, 218);
    caption(*viewTwo, "八字", 6);
    baziLabel = makeLabel(*viewTwo, "baziLabel", { 84, 6, value, 24 });
    caption(*viewTwo, "时辰", 32);
    shichenLabel = makeLabel(*viewTwo, "shichenLabel", { 84, 32, value, 24 });
    caption(*viewTwo, "四柱", 58);
    // This label ends at 84 + 140 = 224, where the next one begins, so the two read as one line.
    shenChenBaZiLabel = makeLabel(*viewTwo, "shenChenBaZiLabel", { 84, 58, 140, 24 });
    shengChenShiChenLable = makeLabel(*viewTwo, "shengChenShiChenLable", { 224, 58, inner - 230, 24 });
    makeButton(
        *viewTwo, "shengChenBaZiPress", "五行分析 ›", { inner - 100, 84, 92, 28 }, [this] { shengChenBaZiPress(); });
    caption(*viewTwo, "命相", 116);
    mingxiangLabel = makeLabel(*viewTwo, "mingxiangLabel", { 84, 116, value, 66 }, 14);
    mingxiangLabel->setNumberOfLines(3);
    mingxiangLabel->setLineBreakMode(qk::LineBreak::WordWrap);
    // A button with no title lies over the label to make it pressable. It copies the label's
    // frame, so the label must be placed first, and it is added later so that it ends up on top.
    auto fate = std::make_shared<qk::Button>(mingxiangLabel->frame());
    fate->setName("mingxiangButton");
    fate->setTag(22);
    // The number reaches mingzhongView from this closure and not from the button's tag, so a
    // change to one has to be made to the other.
    fate->addTarget(qk::ControlEvent::TouchUpInside, m_frame.owner, [this](qk::Control&) { mingzhongView(22); });
    viewTwo->addSubview(fate);
    caption(*viewTwo, "骨重", 188);
    mingZhongLabel = makeLabel(*viewTwo, "mingZhongLabel", { 84, 188, value, 24 });
    auto weight = std::make_shared<qk::Button>(mingZhongLabel->frame());
    weight->setName("mingZhongButton");
    weight->setTag(21);
    weight->addTarget(qk::ControlEvent::TouchUpInside, m_frame.owner, [this](qk::Control&) { mingzhongView(21); });
    viewTwo->addSubview(weight);

    // Lucky stars, star sign and mansion.
    viewThree = makePanel("viewThree", viewTwo->frame().maxY() + 8, 118);
    caption(*viewThree, "吉星", 6);
    labeltiandeguiren = makeLabel(*viewThree, "labeltiandeguiren", { 84, 6, value, 24 }, 15);
    labeltiandeguiren->setText(kNoStar);
    makeButton(*viewThree, "Minglifenxi", "命理分析 ›", { inner - 100, 32, 92, 28 }, [this] { Minglifenxi(); });
    caption(*viewThree, "星座", 62);
    xingzuoshow = makeLabel(*viewThree, "xingzuoshow", { 84, 62, value, 24 }, 15);
    auto sign = std::make_shared<qk::Button>(xingzuoshow->frame());
    sign->setName("xingzuoPress");
    sign->addTarget(qk::ControlEvent::TouchUpInside, m_frame.owner, [this](qk::Control&) { xingzuoPress(); });
    viewThree->addSubview(sign);
    caption(*viewThree, "星宿", 88);
    xingxiushow = makeLabel(*viewThree, "xingxiushow", { 84, 88, value, 24 }, 15);
    auto mansion = std::make_shared<qk::Button>(xingxiushow->frame());
    mansion->setName("xingxiuPress");
    mansion->addTarget(qk::ControlEvent::TouchUpInside, m_frame.owner, [this](qk::Control&) { xingxiuPress(); });
    viewThree->addSubview(mansion);

    // The panels stack from 8 to 186, 194 to 412 and 420 to 538, which gives a content height of
    // 554. The scroll size is never less than the scroll view's own height, so on a tall screen it
    // is larger than mainview.
    double contentHeight = viewThree->frame().maxY() + 16;
    mainview->setFrame({ 0, 0, width, contentHeight });
    scrollview->setContentSize({ width, std::max(contentHeight, scrollview->frame().height()) });
    // Added after the scroll view, so that the pop-up lies over it.
    buildSavePanel();
    setView(m_frame.view);
}

void QkSetSCBZvViewController::buildSavePanel()
{
    // This sheet covers the whole page, bar included, and carries the box, which is centred by
    // starting half its width of 280 left of the middle.
    addNameView = std::make_shared<qk::View>(m_frame.view->bounds());
    addNameView->setName("addNameView");
    addNameView->setBackgroundColor(qk::Color { 0.6667, 0.6667, 0.6667, 0.7 });
    addNameView->setHidden(true);
    double width = m_frame.view->bounds().width();
    auto box = std::make_shared<qk::View>(qk::Rect { width / 2 - 140, 120, 280, 150 });
    box->setBackgroundColor(qk::Color::white());
    box->setCornerRadius(8);
    addNameView->addSubview(box);
    auto title = std::make_shared<qk::Label>(qk::Rect { 0, 10, 280, 26 });
    title->setText("保存生辰");
    title->setTextAlignment(qk::TextAlignment::Center);
    title->setFont(qk::Font::boldSystemFont(17));
    box->addSubview(title);
    nameTextField = std::make_shared<qk::TextField>(qk::Rect { 20, 46, 240, 36 });
    nameTextField->setName("nameTextField");
    nameTextField->setPlaceholder("姓名");
    // Framed in the top bar's colour.
    nameTextField->setBorderWidth(0.5);
    nameTextField->setBorderColor(qk::Color { 0.18, 0.45, 0.33, 1 });
    box->addSubview(nameTextField);
    // From here on the draft follows what is typed; AddNameAction sets its starting point and
    // askBeforeEnding asks whether it changed.
    m_nameDraft.follow({ nameTextField });
    std::shared_ptr<qk::Button> choices[2];
    // The buttons span 20 to 130 and 150 to 260, which leaves 20 points between them and at either
    // side of the box.
    for (auto [name, text, x] :
        { std::tuple { "CancelAction", "取消", 20.0 }, std::tuple { "SaveShengChenAction", "保存", 150.0 } }) {
        auto button = std::make_shared<qk::Button>(qk::Rect { x, 98, 110, 36 });
        button->setName(name);
        button->setTitle(text);
        button->setTitleColor(qk::Color::white());
        button->setBackgroundColor(std::string(name) == "CancelAction" ? qk::Color { 0.6, 0.6, 0.6, 1 } : kBlue);
        button->setCornerRadius(5);
        // Worked out here and captured by value, because the loop's variables are gone when the
        // button is pressed.
        bool save = std::string(name) == "SaveShengChenAction";
        button->addTarget(qk::ControlEvent::TouchUpInside, m_frame.owner, [this, save](qk::Control&) {
            if (save)
                SaveShengChenAction();
            else
                CancelAction();
        });
        box->addSubview(button);
        // Cancel goes to slot 0 and save to slot 1 whatever the order of the loop, since the
        // pop-up is declared with them in these places.
        choices[save ? 1 : 0] = button;
    }
    qk::PopUp::declare(*addNameView, choices[0].get(), choices[1].get());
    m_frame.view->addSubview(addNameView);
}

void QkSetSCBZvViewController::viewDidLoad()
{
    setUp();
}

// Before a repeated run the time text has to be set again, because the previous run left the hour
// code in shichenString and the loop below would show that code as the time.
void QkSetSCBZvViewController::setUp()
{
    for (auto& label : shichenUIlabel)
        label->setText(shichenString);
    // Done while the page is set up, so that the table is there before the user can save to it.
    ShengChenTable::ensureExists();

    auto script = BirthChart::currentScript();
    // The clock is read once and the day passed in, so one run works with a single idea of today.
    qk::CivilDate today = qk::components(qk::Date(qk::now())).civilDate();
    qk::CivilDate solar { yearSelected, monthSelected, daySelected };
    // Copied before the chart is computed, so that saving has the date even when no chart comes
    // out.
    yearValue = yearSelected;
    monthValue = monthSelected;
    dayValue = daySelected;
    auto chart = BirthChart::AllLabelInfo(solar, hourSelected, today, script);
    // Without a chart the run ends here: the time text is already new, while the other labels and
    // the stars stay as they were.
    if (!chart) {
        qk::NSLog("birth chart: no chart for " + std::to_string(yearSelected) + "-" + std::to_string(monthSelected)
            + "-" + std::to_string(daySelected) + " hour " + std::to_string(hourSelected));
        return;
    }
    glLabel->setText(chart->glLabel);
    nlLabel->setText(chart->nlLabel);
    nianlLabel->setText(chart->ageLabel);
    xulLabel->setText(chart->nominalAgeLabel);
    daysLabel->setText(chart->daysLabel);
    daysCaption->setText(chart->daysCaption);
    shengxiaoLabel->setText(chart->shengxiao);
    baziLabel->setText(chart->baziLabel);
    shenChenBaZiLabel->setText(chart->shenChenBaZiLabel);
    shichenLabel->setText(chart->shichenLabel);
    shengChenShiChenLable->setText(chart->shengChenShiChenLable);
    // From here on the time is the hour code; the label keeps the time text.
    shichenString = chart->shichenString;
    mingxiangLabel->setText(chart->mingxiang);
    mingZhongLabel->setText(chart->mingZhong);
    // Kept in two forms: stars for its separate taohuayun and guiren values, mingliAry as the
    // plain list for the label and the analysis page.
    stars = chart->stars;
    mingliAry = stars.list();
    // No star shows the label's own text, also when another person's stars were shown before.
    labeltiandeguiren->setText(starLine(mingliAry).value_or(kNoStar));

    bool traditional = script == BirthChart::Script::Traditional;
    std::string sign = traditional ? BirthChart::xingzuoViewFT(selectMonth, selectDay)
                                   : BirthChart::xingzuoView(selectMonth, selectDay);
    // The descriptions are looked up by the simplified name even when the chart is in traditional
    // script: "獅子座" is looked up as "狮子座" but shown as it is. Element 1 of the entry goes into the
    // brackets.
    qk::Plist descriptions = QKGlobal::GetXingzuoDescaption();
    xingzuoshow->setText(sign + "(" + descriptions.get(simplifiedSign(sign)).at(1).string() + ")");
    xingxiushow->setText(chart->xingxiu);

    // A duihao of 1 puts the tick beside nlLabel, whose middle is at 32 + 12 = 44, and any other
    // value beside glLabel, at 6 + 12 = 18. The tick's x does not change.
    const auto& line = duihao == 1 ? nlLabel : glLabel;
    imageduihao->setCenter({ imageduihao->center().x, line->frame().midY() });

    // One swipe recogniser however often the chart is set up, so one swipe pops one page.
    if (!m_swipeAdded) {
        addSwipeBack(*view(), qk::Owner(weak_from_this()), [this] { back(); });
        m_swipeAdded = true;
    }
}

// The handlers that open a page end here. When the registry made no page, or this page is on no
// navigation stack, the press does nothing.
void QkSetSCBZvViewController::push(const std::shared_ptr<qk::ViewController>& page)
{
    if (page && navigationController())
        navigationController()->pushViewController(page, qk::Animated::Yes);
}

// Shared by the back button and the swipe.
void QkSetSCBZvViewController::back()
{
    if (auto* navigation = navigationController())
        navigation->popViewController(qk::Animated::Yes);
}

void QkSetSCBZvViewController::shengChenBaZiPress()
{
    shengChenBaZiViewControllerArguments arguments;
    // What the labels show is passed on, so the element page works from the same texts the user
    // sees here.
    arguments.shengchenString = shichenLabel->text();
    arguments.baziString = baziLabel->text();
    push(PageRegistry::make("shengChenBaZiViewController", *this, arguments));
}

void QkSetSCBZvViewController::xingxiuPress()
{
    XingXiuViewControllerArguments arguments;
    // The mansion page uses this text as its heading and as its key in the list, so xingxiushow
    // has to hold the bare name with nothing added to it.
    arguments.title = xingxiushow->text();
    push(PageRegistry::make("XingXiuViewController", *this, arguments));
}

void QkSetSCBZvViewController::xingzuoPress()
{
    QKXingzuoxinggeViewControllerArguments arguments;
    // The label holds the sign and its bracketed description; cutting to three characters drops
    // the brackets, so "雙魚座(…)" is passed as "双鱼座".
    arguments.xingzuo = simplifiedSign(xingzuoshow->text());
    push(PageRegistry::make("QKXingzuoxinggeViewController", *this, arguments));
}

void QkSetSCBZvViewController::Minglifenxi()
{
    QKMingLIViewControllerArguments arguments;
    arguments.taohua = stars.taohuayun;
    arguments.guiren = stars.guiren;
    // This is the full list, including stars the label had no room for.
    arguments.mingliAry = mingliAry;
    push(PageRegistry::make("QKMingLIViewController", *this, arguments));
}

void QkSetSCBZvViewController::mingzhongView(int tag)
{
    MingZhongMingXiangArguments arguments;
    // 22 passes the text of mingxiangLabel and 21 that of mingZhongLabel, which become the heading
    // and the lookup key of the next page; another number passes an empty phrase.
    arguments.mingString = tag == 22 ? mingxiangLabel->text() : tag == 21 ? mingZhongLabel->text() : std::string();
    push(PageRegistry::make("MingZhongMingXiang", *this, arguments));
}

void QkSetSCBZvViewController::pressShengChenMan()
{
    ShengChenTableViewControllerArguments arguments;
    arguments.shengChenFlag = 0;
    push(PageRegistry::make("ShengChenTableViewController", *this, arguments));
}

void QkSetSCBZvViewController::AddNameAction()
{
    // The field is filled before keep, so that the name put in here is the starting point. In the
    // other order the filled-in name itself would count as an edit.
    nameTextField->setText(nameString.str());
    m_nameDraft.keep();
    nameTextField->becomeFirstResponder();
    addNameView->setHidden(false);
    // Raised on each opening, so that a view added to the page since the last time does not cover
    // the pop-up.
    view()->bringSubviewToFront(addNameView.get());
    qk::Transition cube;
    cube.type = qk::TransitionType::Cube;
    cube.subtype = qk::TransitionSubtype::FromLeft;
    cube.duration = 0.5;
    cube.curve = qk::AnimationCurve::EaseInOut;
    qk::addTransition(*addNameView, cube);
}

// Serves the cancel button and also closes the pop-up after a successful save. The view is only
// hidden, ready for the next opening, and the field gets a fresh text from AddNameAction.
void QkSetSCBZvViewController::CancelAction()
{
    nameTextField->resignFirstResponder();
    addNameView->setHidden(true);
}

// The page does not call end itself: it hands it to the question, together with whether the typed
// name differs from the kept one, and returns the question's answer.
bool QkSetSCBZvViewController::askBeforeEnding(std::function<void()> end)
{
    return m_leaveQuestion.askBeforeEnding(
        m_nameDraft.changed(), *view(), "生辰尚未保存，放弃输入的姓名？", std::move(end));
}

void QkSetSCBZvViewController::SaveShengChenAction()
{
    const std::string& name = nameTextField->text();
    auto hint = [this](const std::string& message) {
        // Held in a member, so that the alert outlives this call while it is on screen.
        m_alert = std::make_shared<qk::AlertView>(
            QKGlobal::GetCaptionByKey("QKAPP_HINT"), message, nullptr, QKGlobal::GetCaptionByKey("QKApp_OK"));
        m_alert->show();
    };
    // A name nobody can see (blanks, a zero-width space) would be a row nobody can tell from another.
    if (qk::isBlankText(name)) {
        hint(QKGlobal::GetCaptionByKey("ShengChenHint"));
        return;
    }
    // Read from the label because shichenString holds the hour code once a chart has been set up.
    // With no label the row gets an empty time text.
    std::string hourText = shichenUIlabel.empty() ? std::string() : shichenUIlabel.back()->text();
    ShengChenTable::Record record { name, yearValue, monthValue, dayValue, hourSelected, hourText, duihao };
    bool saved = false;
    // With the flag at 1 the save is aimed at the row ShengChenManID. The id that comes back is
    // kept, so another save from this page addresses the row just written; a failed call leaves
    // the old id in place.
    if (ShengChenManFlag == 1) {
        auto id = ShengChenTable::renameOrInsert(ShengChenManID, record);
        if (id)
            ShengChenManID = *id;
        saved = id.has_value();
    } else {
        // With any other flag each save asks for a new row, and no id is kept.
        saved = ShengChenTable::insert(record);
    }
    if (!saved) {
        // The name stays in the field, so that another try needs no typing.
        hint("保存失败");
        return;
    }
    qk::NSLog("保存成功！");
    CancelAction();
}
