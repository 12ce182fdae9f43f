#include "almanac/QKVaRirShowViewController.h"

#include "almanac/AlmanacScript.h"
#include "almanac/DoubleHours.h"
#include "almanac/SVRootScrollView.h"
#include "almanac/SVTopScrollView.h"
#include "almanac/Sexagenary.h"
#include "engine/QKGlobalDateHelpers.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

namespace {

const qk::Color kAccent = qk::Color::rgb255(199, 60, 22);

} // namespace

std::optional<std::array<std::string_view, 10>> QKVaRirShowViewController::getShiChen() const
{
    return Sexagenary::getShiChen(m_riTianGanString);
}

std::optional<std::array<std::string_view, 10>> QKVaRirShowViewController::getShiChenT() const
{
    // Stems are written alike in both scripts.
    return Sexagenary::getShiChen(m_riTianGanString);
}

void QKVaRirShowViewController::loadView()
{
    qk::Rect bounds = qk::Screen::main().bounds();
    auto root = std::make_shared<qk::View>(bounds);
    root->setName("QKVaRirShowView");
    root->setBackgroundColor(qk::Color::white());
    root->setClipsToBounds(true);

    auto titleBar = std::make_shared<qk::View>(qk::Rect { 0, 0, bounds.width(), 44 });
    titleBar->setName("titleBar");
    titleBar->setBackgroundColor(kAccent);
    root->addSubview(titleBar);
    blackBar = std::make_shared<qk::View>(qk::Rect { 0, 0, bounds.width(), 20 });
    blackBar->setName("blackBar");
    blackBar->setBackgroundColor(qk::Color::black());
    root->addSubview(blackBar);
    auto title = std::make_shared<qk::Label>(qk::Rect { 60, 20, bounds.width() - 120, 24 });
    title->setName("titleLabel");
    title->setText(currentAlmanacScript() == AlmanacScript::Traditional ? "時辰宜忌" : "时辰宜忌");
    title->setTextColor(qk::Color::white());
    title->setFont(qk::Font::boldSystemFont(18));
    title->setTextAlignment(qk::TextAlignment::Center);
    root->addSubview(title);
    backBtn = std::make_shared<qk::Button>(qk::Rect { 5, 20, 50, 24 });
    backBtn->setName("backBtn");
    backBtn->markAsWayBack();
    backBtn->setTitle("〈");
    backBtn->setTitleColor(qk::Color::white());
    backBtn->setTitleFont(qk::Font::boldSystemFont(20));
    backBtn->addTarget(
        qk::ControlEvent::TouchUpInside, qk::Owner(weak_from_this()), [this](qk::Control&) { pressback(); });
    root->addSubview(backBtn);
    setView(root);
}

void QKVaRirShowViewController::viewDidLoad()
{
    double width = qk::Screen::main().bounds().width();
    auto shadow = std::make_shared<qk::ImageView>(qk::Rect { 0, 44, width, 5 });
    shadow->setName("top_background_shadow");
    shadow->setImage(qk::Image::named("top_background_shadow.png"));
    view()->addSubview(shadow);

    auto& defaults = qk::UserDefaults::standard();
    defaults.setObject("shiChenFlag", qk::Plist("1"));
    defaults.synchronize();

    auto strip = SVTopScrollView::shareInstance();
    m_pager = SVRootScrollView::shareInstance();
    AlmanacScript script = currentAlmanacScript();
    std::vector<std::string> names;
    for (auto name : DoubleHours::names(script))
        names.emplace_back(name);
    strip->setNameArray(names);
    auto stems = script == AlmanacScript::Traditional ? getShiChenT() : getShiChen();
    m_shiChenArray.clear();
    for (auto range : DoubleHours::ranges())
        m_shiChenArray.emplace_back(range);

    SVRootScrollView::ViewNameArray inputs;
    if (stems) {
        for (auto stem : *stems)
            inputs.stems.emplace_back(stem);
    }
    inputs.ranges = m_shiChenArray;
    inputs.names = names;
    inputs.dayNumber = m_riTianGanNum;
    inputs.verdicts = m_vaRirXiangChongMutArray;
    m_pager->setViewNameArray(std::move(inputs));

    // The strip moves from the page of the last opening to this one.
    strip->removeFromSuperview();
    strip->setFrame({ 0, 50, width, 44 });
    view()->addSubview(strip);
    view()->addSubview(m_pager);
    m_pager->setQkjishiyijiviewController(std::static_pointer_cast<QKVaRirShowViewController>(shared_from_this()));
    strip->initWithNameButtons();
    m_pager->initWithViews();

    auto divider = std::make_shared<qk::View>(qk::Rect { 0, 90, width, 0.5 });
    divider->setName("hourDivider");
    divider->setBackgroundColor(kAccent);
    view()->addSubview(divider);

    // The clock's hour chooses the first tab, whatever day is shown.
    int tag = DoubleHours::startTag(QKGlobal::getHour(qk::Date(qk::now())));
    if (auto* tab = dynamic_cast<qk::Button*>(strip->viewWithTag(tag)))
        strip->selectNameButton(*tab);
    blackBar->setHidden(false);
}

void QKVaRirShowViewController::addRevealTransition(qk::View& navigationView, qk::TransitionSubtype from)
{
    qk::Transition reveal;
    reveal.type = qk::TransitionType::Reveal;
    reveal.subtype = from;
    reveal.duration = 0.6;
    reveal.curve = qk::AnimationCurve::EaseInOut;
    qk::addTransition(navigationView, reveal);
}

void QKVaRirShowViewController::pressback()
{
    auto* navigation = navigationController();
    if (!navigation)
        return;
    addRevealTransition(*navigation->view(), qk::TransitionSubtype::FromLeft);
    navigation->popViewController(qk::Animated::Yes);
}
