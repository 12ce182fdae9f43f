#include "info/QKSetXXXXViewController.h"

#include "engine/QKGlobalDateHelpers.h"
#include "engine/QKGlobalDevice.h"
#include "engine/QKGlobalFiles.h"
#include "engine/QKGlobalSettings.h"
#include "engine/QKGlobalTheme.h"
#include "pages/CarLimitData.h"
#include "pages/PageLayout.h"
#include "pages/SwipeBack.h"
#include "pages/TextViewHeight.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Strings.h"
#include "platform/graphics/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextView.h"

#include <array>

namespace {

constexpr const char* kRotasFile = "CarXianXing.plist";

// The cities' rules as the server gave them; a damaged copy is dropped.
qk::Plist storedRotas()
{
    return qk::Plist::readCacheFile(QKGlobal::GetDemainDocFilePath(kRotasFile), qk::Plist::Type::Dictionary);
}

// The title the page keeps when it has no city title to show.
constexpr const char* kLayoutTitle = "限行政策";

const qk::Color kTextColor = qk::Color::rgb255(51, 51, 51);
const qk::Color kBlue = qk::Color::rgb255(43, 133, 214);

struct RuleLabel {
    const char* member;
    const char* simplified;
    const char* traditional;
};
constexpr RuleLabel kRuleLabels[] = {
    { "time", "时间", "時間" },
    { "range", "范围", "範圍" },
    { "object", "对象", "對象" },
    { "othercar", "外地车", "外地車" },
    { "remark", "备注", "備註" },
    { "dateexecute", "执行时间", "執行時間" },
};

template <typename T> std::shared_ptr<T> addNamed(qk::View& parent, const std::string& name, const qk::Rect& frame)
{
    auto view = std::make_shared<T>(frame);
    view->setName(name);
    parent.addSubview(view);
    return view;
}

} // namespace

QKSetXXXXViewController::QKSetXXXXViewController()
    : myxxDic(QKGlobal::xianxingDic())
{
}

QKSetXXXXViewController::~QKSetXXXXViewController() = default;

std::string QKSetXXXXViewController::cityKey() const
{
    return m_flag < myxxAry.size() ? myxxAry[m_flag] : std::string();
}

std::string QKSetXXXXViewController::rulesText(const qk::Plist& rules, int jtType)
{
    std::string text;
    for (const auto& label : kRuleLabels) {
        std::string value = rules.get(label.member).string();
        if (!value.empty())
            text += std::string(jtType == 0 ? label.simplified : label.traditional) + "：" + value + "\n\n";
    }
    return text;
}

std::string QKSetXXXXViewController::weekdayLines(const std::string& weihao)
{
    static const char* const kDays[] = { "周一", "周二", "周三", "周四", "周五" };
    auto parts = qk::split(weihao, "、");
    parts.resize(5);
    std::string lines;
    for (std::size_t i = 0; i < 5; ++i)
        lines += std::string(i ? "\n" : "") + kDays[i] + "   限行尾号" + parts[i];
    return lines;
}

std::string QKSetXXXXViewController::shortTitle(const std::string& title)
{
    return qk::utf8::substring(title, 0, 4);
}

std::string QKSetXXXXViewController::cityTitle(unsigned flag)
{
    static constexpr std::array<const char*, 6> kCities = { "北京", "成都", "杭州", "天津", "上海", "苏州" };
    return flag < kCities.size() ? std::string(kCities[flag]) + kLayoutTitle : std::string(kLayoutTitle);
}

std::string QKSetXXXXViewController::dateText(qk::CFGregorianDate date)
{
    static const char* const kWeekdays[] = { "周日", "周一", "周二", "周三", "周四", "周五", "周六" };
    int sundayFirst = QKGlobal::getDayOfWeek(QKGlobal::getWeekday(date)); // 1 Sunday … 7 Saturday
    return std::to_string(date.year) + "年" + std::to_string(date.month) + "月" + std::to_string(date.day) + "日 "
        + kWeekdays[sundayFirst - 1];
}

std::string QKSetXXXXViewController::getCurrentData() const
{
    return dateText(qk::gregorianDate(qk::Date(qk::now())));
}

std::string QKSetXXXXViewController::describedCity(std::size_t item) const
{
    return myxxDic.get(cityKey()).at(item).string();
}

int QKSetXXXXViewController::getTextViewContentSizeHeight(const qk::TextView& textView) const
{
    return textViewContentHeight(textView);
}

// Views --------------------------------------------------------------------------------------

void QKSetXXXXViewController::loadView()
{
    m_frame = PageFrame::build({ .viewName = "QKSetXXXXViewController" }, qk::Owner(weak_from_this()));
    statusBarLabel = m_frame.imagesxTop;
    titleName = m_frame.titleLabel;
    titleName->setName("titleName");
    titleName->setText(kLayoutTitle);
    buttonImage = m_frame.addBackBarButton("back", "返回", { 5, 22, 50, 30 }, [this] { back(); });

    textScrollView = std::make_shared<qk::ScrollView>(qk::Rect {});
    textScrollView->setName("textScrollView");
    textScrollView->setShowsVerticalScrollIndicator(false);
    m_frame.view->addSubview(textScrollView);

    double W = m_frame.view->frame().width();
    dateLabel = addNamed<qk::Label>(*textScrollView, "dateLabel", qk::Rect { 14, 10, W - 28, 30 });
    dateLabel->setFont(qk::Font::boldSystemFont(16));
    dateLabel->setTextColor(kTextColor);

    desText = addNamed<qk::TextView>(*textScrollView, "desText", qk::Rect { 14, 47, W - 27, 30 });
    desText->setEditable(false);
    desText->setScrollEnabled(false);
    desText->setBackgroundColor(qk::Color::clear());
    desText->setFont(qk::Font::systemFont(15));
    desText->setTextColor(kTextColor);

    numLine = addNamed<qk::View>(*textScrollView, "numLine", qk::Rect {});
    numLine->setBackgroundColor(kBlue);
    numBlue = addNamed<qk::View>(*textScrollView, "numBlue", qk::Rect {});
    numBlue->setBackgroundColor(kBlue);
    numLabel = addNamed<qk::Label>(*textScrollView, "numLabel", qk::Rect {});
    numLabel->setText("尾号");
    numLabel->setFont(qk::Font::systemFont(12));
    numLabel->setTextColor(qk::Color::white());
    numLabel->setTextAlignment(qk::TextAlignment::Center);
    numText = addNamed<qk::Label>(*textScrollView, "numText", qk::Rect {});
    numText->setNumberOfLines(0);
    numText->setFont(qk::Font::systemFont(15));
    numText->setTextColor(kTextColor);

    setViewFrame();
    setView(m_frame.view);
}

void QKSetXXXXViewController::setViewFrame()
{
    qk::Rect bounds = qk::Screen::main().bounds();
    double W = bounds.width();
    double H = bounds.height();
    qk::Rect frame = PageLayout::current().wide             ? qk::Rect { 0, 65, W, H - 55 }
        : PageLayout::current().is(qk::DeviceClass::Phone4) ? qk::Rect { 0, 65, 320, 513 }
                                                            : qk::Rect { 0, 65, 320, 425 };
    // Not under the frame's bottom strip, where the last lines could not be read.
    frame.size.height = std::min(frame.height(), H - PageFrame::kBottomMargin - frame.y());
    textScrollView->setFrame(frame);
}

void QKSetXXXXViewController::viewDidLoad()
{
    titleName->setText(cityTitle(m_flag));
    if (m_city == kFromInformation)
        showHistoryMode();
    else
        showDownloadMode();
    dateLabel->setText(getCurrentData());
    addSwipeBack(*view(), qk::Owner(weak_from_this()), [this] { back(); });
}

void QKSetXXXXViewController::showHistoryMode()
{
    setTailNumbersHidden(false);
    if (std::string title = shortTitle(describedCity(0)); !title.empty())
        titleName->setText(title);
    qk::Plist rotas = storedRotas();
    if (!CarLimitData::hasRules(rotas, cityKey())) {
        // No tail numbers of another city's rota under this city's name.
        showNoRules();
        return;
    }
    numText->setText(weekdayLines(m_weihao));
    setHtmlXianXingValue(rotas.get(cityKey()));

    double W = view()->frame().width();
    placeDescription(48);
    double below = desText->frame().maxY() + 3;
    numLine->setFrame({ 17, below, W - 34, 1 });
    numBlue->setFrame({ 14, below, 36, 20 });
    numLabel->setFrame({ 14, below, 36, 20 });
    numText->setFrame({ 14, numLabel->frame().maxY() + 3, W - 34, 126 });
    textScrollView->setScrollEnabled(true);
    textScrollView->setContentSize({ W, numText->frame().maxY() + 40 });
}

void QKSetXXXXViewController::showDownloadMode()
{
    setTailNumbersHidden(true);
    if (const auto& download = CarLimitData::functions().getHtmlXianXing) {
        std::string key = cityKey();
        getXianXingObj = download(key, [this, key] {
            // The downloader has stored the city's rules in the file before it tells.
            sendHtmlXianXingValue(storedRotas().get(key));
        });
    } else {
        qk::NSLog("GetXianXingClass is not built yet");
    }
    // While the download runs, and when it fails, the rules stored last time; without them the
    // page says that none are known rather than stand empty.
    qk::Plist stored = storedRotas();
    std::string described = describedCity(1);
    desText->setText(described.empty() ? std::string(CarLimitData::kNoRules) : described);
    if (CarLimitData::hasRules(stored, cityKey()))
        setHtmlXianXingValue(stored.get(cityKey()));
    placeDescription(47);
    textScrollView->setScrollEnabled(true);
    textScrollView->setContentSize({ view()->frame().width(), desText->frame().maxY() + 40 });
}

void QKSetXXXXViewController::showNoRules()
{
    setTailNumbersHidden(true);
    desText->setText(CarLimitData::kNoRules);
    placeDescription(48);
    textScrollView->setContentSize({ view()->frame().width(), desText->frame().maxY() + 40 });
}

void QKSetXXXXViewController::setTailNumbersHidden(bool hidden)
{
    for (qk::View* part :
        std::initializer_list<qk::View*> { numLine.get(), numBlue.get(), numLabel.get(), numText.get() })
        part->setHidden(hidden);
}

void QKSetXXXXViewController::placeDescription(double top)
{
    double W = view()->frame().width();
    desText->setFrame({ 14, top, W - 27, 0 });
    desText->setFrame({ 14, top, W - 27, double(getTextViewContentSizeHeight(*desText)) });
}

void QKSetXXXXViewController::setHtmlXianXingValue(const qk::Plist& rules)
{
    // Rules without any text keep what is shown: the description says more than an empty page.
    if (std::string text = rulesText(rules, QKGlobal::GetJTType()); !text.empty())
        desText->setText(std::move(text));
}

void QKSetXXXXViewController::sendHtmlXianXingValue(const qk::Plist& rules)
{
    if (!isViewLoaded())
        return;
    setHtmlXianXingValue(rules);
    placeDescription(47);
    textScrollView->setScrollEnabled(true);
    textScrollView->setContentSize({ view()->frame().width(), desText->frame().maxY() + 40 });
}

void QKSetXXXXViewController::back()
{
    if (auto* navigation = navigationController())
        navigation->popViewController(qk::Animated::Yes);
}
