#include "weather/QKSetXXViewController.h"

#include "engine/QKGlobalCaptions.h"
#include "pages/ViewKit.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextView.h"
#include "weather/QKSetXXXViewController.h"

void QKSetXXViewController::loadView()
{
    m_frame
        = PageFrame::build({ .viewName = "QKSetXXView",
                               .back = PageFrame::BarButton { "back", "返回", { 5, 22, 50, 30 }, [this] { back(); } },
                               .swipeBack = true },
            qk::Owner(weak_from_this()));
    xxLab = m_frame.titleLabel;
    backgroundImageVIew = m_frame.imageView;
    imagesxTop = m_frame.imagesxTop;
    imagesxMiddle = m_frame.imagesxMiddle;
    qk::Rect content = m_frame.content();
    auto addButton = [&](const char* name, const char* title, int tag, double y) {
        auto button = ViewKit::button(*m_frame.view, name, { 20, y, content.width() - 40, 44 },
            qk::Owner(weak_from_this()), [this, tag] { cityAction(tag); });
        button->setTag(tag);
        button->setTitle(title, qk::Normal);
        button->setTitleColor(qk::Color::black(), qk::Normal);
        button->setBackgroundColor(qk::Color { 1, 1, 1, 0.9 });
        return button;
    };
    cityButton = addButton("cityAction.city", "车辆限行", 1, content.y() + 20);
    policyButton = addButton("cityAction.policy", "限行政策", 2, content.y() + 80);
    zcText = std::make_shared<qk::TextView>(qk::Rect { 20, content.y() + 140, content.width() - 40, 120 });
    zcText->setName("zcText");
    zcText->setEditable(false);
    zcText->setBackgroundColor(qk::Color::clear());
    m_frame.view->addSubview(zcText);
    setView(m_frame.view);
}

void QKSetXXViewController::viewDidLoad()
{
    xxLab->setText(QKGlobal::GetCaptionByKey("QKSETTINGS_XX"));
}

void QKSetXXViewController::cityAction(int senderTag)
{
    auto page = std::make_shared<QKSetXXXViewController>();
    page->setFlag(senderTag == 1 ? 0 : 1);
    page->setQkhistoryViewController(m_qkhistoryViewController);
    page->setInfomationFlag(infomationFlag);
    if (auto* navigation = navigationController())
        navigation->pushViewController(page, qk::Animated::Yes);
}

void QKSetXXViewController::back()
{
    if (auto* navigation = navigationController())
        navigation->popViewController(qk::Animated::Yes);
    qk::NSLog("车辆限行已经能够返回！");
}
