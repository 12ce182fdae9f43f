#include "fortune/QKJieMengDescribleViewController.h"

#include "engine/QKGlobalDevice.h"
#include "fortune/DreamSearch.h"
#include "fortune/FortuneViews.h"
#include "pages/PageFrame.h"
#include "pages/SwipeBack.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Touch.h"

namespace {

const qk::Color kRed { 0.72, 0.09, 0.09, 1 };
constexpr double kDragBack = 20;

} // namespace

QKJieMengDescribleViewController::~QKJieMengDescribleViewController() = default;

std::shared_ptr<QKJieMengDescribleViewController> QKJieMengDescribleViewController::initWithArrayData(
    QKGlobal::Rows rows)
{
    auto page = std::make_shared<QKJieMengDescribleViewController>();
    page->setDreamDescriptionArray(std::move(rows));
    return page;
}

void QKJieMengDescribleViewController::loadView()
{
    auto frame
        = PageFrame::build({ .viewName = "QKJieMengDescribleViewController",
                               .bar = PageFrame::Bar::Red,
                               .back = PageFrame::BarButton { "describleBack", "返回", {}, [this] { back(); } } },
            qk::Owner(weak_from_this()));
    frame.setTitle("解梦");
    statusBarLabel = frame.statusLabel;
    auto root = frame.view;
    titleLabel = std::make_shared<qk::Label>(qk::Rect { 10, 72, 300, 30 });
    titleLabel->setName("titleLabel");
    titleLabel->setFont(qk::Font::boldSystemFont(19));
    titleLabel->setTextColor(kRed);
    titleLabel->setTextAlignment(qk::TextAlignment::Center);
    root->addSubview(titleLabel);
    lineLabel = std::make_shared<qk::Label>(qk::Rect { 10, 110, 300, 1 });
    lineLabel->setName("lineLabel");
    lineLabel->setBackgroundColor(kRed);
    root->addSubview(lineLabel);
    content = std::make_shared<qk::TextView>(qk::Rect { 10, 118, 295, 350 });
    content->setName("content");
    content->setEditable(false);
    content->setFont(qk::Font::systemFont(17));
    content->setTextColor(kRed);
    content->setBackgroundColor(qk::Color::clear());
    root->addSubview(content);
    setView(root);
}

void QKJieMengDescribleViewController::viewDidLoad()
{
    qk::Rect screen = qk::Screen::main().bounds();
    double W = screen.width(), H = screen.height();
    auto grow = [](qk::View& view, double dw, double dh) {
        qk::Rect f = view.frame();
        view.setFrame({ f.x(), f.y(), f.width() + dw, f.height() + dh });
    };
    if (QKGlobal::isIPhone6() || QKGlobal::isIPhone6Plus()) {
        view()->setFrame(screen);
        titleLabel->setFrame({ 10, 72, W - 20, 30 });
        grow(*lineLabel, W - 320, 0);
        // The 4-inch text area, then the extra width and height.
        content->setFrame({ 10, 125, 295, 410 });
        grow(*content, W - 320, H - 568);
    } else if (QKGlobal::isIPhone5()) {
        view()->setFrame({ 0, 0, 320, 568 });
        content->setFrame({ 10, 125, 295, 410 });
    } else {
        view()->setFrame({ 0, 0, 320, 480 });
    }
    const auto& first = m_dreamDescriptionArray.empty() ? QKGlobal::Row(4) : m_dreamDescriptionArray.front();
    titleLabel->setText(first.size() > 2 ? first[2] : std::string());
    content->setText(DreamSearch::readingText(first.size() > 3 ? first[3] : std::string()));
    addSwipeBack(*view(), qk::Owner(weak_from_this()), [this] { back(); });
}

void QKJieMengDescribleViewController::touchesBegan(const qk::Touches& touches)
{
    if (!touches.empty())
        m_touchStartX = touches.front().locationInView(content.get()).x;
}

void QKJieMengDescribleViewController::touchesMoved(const qk::Touches& touches)
{
    if (!touches.empty() && touches.front().locationInView(content.get()).x - m_touchStartX > kDragBack)
        back();
}

void QKJieMengDescribleViewController::back()
{
    // A swipe and a drag of one gesture both ask; the page goes once.
    auto* navigation = navigationController();
    if (navigation && navigation->topViewController() == this)
        navigation->popViewController(qk::Animated::Yes);
}
