#include "memo/ImagesBrowserViewController.h"

#include "engine/QKGlobalDevice.h"
#include "engine/QKGlobalFiles.h"
#include "memo/MyScrollView.h"
#include "memo/QKDiaryEditViewRurEdur.h"
#include "pages/arguments/ImagesBrowserViewControllerArguments.h"
#include "platform/device/Outbox.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Sandbox.h"
#include "platform/graphics/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"

#include <cmath>

ImagesBrowserViewController::~ImagesBrowserViewController()
{
    if (scrView)
        scrView->setDelegate(nullptr);
}

std::shared_ptr<ImagesBrowserViewController> ImagesBrowserViewController::make(
    qk::ViewController& opener, const ImagesBrowserViewControllerArguments& arguments)
{
    auto browser = std::make_shared<ImagesBrowserViewController>();
    browser->setImagesBrowserArray(arguments.imagesBrowserArray);
    browser->setLastPage(arguments.lastPage);
    if (auto* editor = dynamic_cast<QKDiaryEditViewRurEdur*>(&opener))
        browser->setQkdiaryeditViewRuredur(
            std::static_pointer_cast<QKDiaryEditViewRurEdur>(editor->shared_from_this()));
    return browser;
}

double ImagesBrowserViewController::pageWidth()
{
    bool wide = QKGlobal::isIPhone6() || QKGlobal::isIPhone6Plus();
    return wide ? qk::Screen::main().bounds().width() + 20 : 340;
}

void ImagesBrowserViewController::loadView()
{
    auto root = std::make_shared<qk::View>(qk::Screen::main().bounds());
    root->setName("ImagesBrowserViewController");
    root->setBackgroundColor(qk::Color::black());
    root->setClipsToBounds(true);
    setView(root);
}

void ImagesBrowserViewController::viewDidLoad()
{
    auto bounds = qk::Screen::main().bounds();
    scrView = std::make_shared<qk::ScrollView>(qk::Rect {});
    scrView->setName("scrView");
    scrView->setPagingEnabled(true);
    scrView->setDelegate(this);
    view()->addSubview(scrView);
    toolbarTop = std::make_shared<qk::View>(qk::Rect { 0, 0, bounds.width(), 44 });
    toolbarTop->setName("toolbarTop");
    toolbarTop->setBackgroundColor(qk::Color::black().withAlpha(0.6));
    qk::Owner owner(weak_from_this());
    auto back = std::make_shared<qk::Button>(qk::Rect { 4, 0, 50, 44 });
    back->setName("browserBack");
    back->markAsWayBack();
    back->setImage(qk::Image::named("memo_back.png"));
    back->addTarget(qk::ControlEvent::TouchUpInside, owner, [this](qk::Control&) { pressBack(); });
    auto share = std::make_shared<qk::Button>(qk::Rect { bounds.width() - 64, 0, 60, 44 });
    share->setName("browserShare");
    share->setTitle("分享");
    share->setTitleColor(qk::Color::white());
    share->setTitleFont(qk::Font::systemFont(16));
    share->addTarget(qk::ControlEvent::TouchUpInside, owner, [this](qk::Control&) { testSNSActionSheet(); });
    toolbarTop->addSubview(back);
    toolbarTop->addSubview(share);
    view()->addSubview(toolbarTop);
    doRotate();
}

void ImagesBrowserViewController::doRotate()
{
    auto bounds = qk::Screen::main().bounds();
    double width = bounds.width();
    double height = bounds.height();
    double page = pageWidth();
    bool small = !QKGlobal::isIPhone5() && !QKGlobal::isIPhone6() && !QKGlobal::isIPhone6Plus();
    scrView->setFrame({ 0, 0, page, small ? 480 : height });
    if (QKGlobal::isDeviceVersion() >= 7)
        toolbarTop->setFrame({ 0, 20, width, 44 });
    for (const auto& child : std::vector(scrView->subviews()))
        child->removeFromSuperview();
    int count = int(imagesBrowserArray.size());
    scrView->setContentSize({ count * page, view()->bounds().height() });
    scrView->setShowsHorizontalScrollIndicator(false);
    for (int i = 0; i < count; ++i) {
        qk::Rect frame = small ? qk::Rect { i * 340.0, 0, 320, 480 } : qk::Rect { i * page, 0, width, height };
        scrView->addSubview(MyScrollView::initWithFrame(frame, imagesBrowserArray[std::size_t(i)]));
    }
    if (lastPage >= 1)
        scrView->setContentOffset({ lastPage * page, 0 });
    if (lastPage >= 0 && lastPage < count)
        imgfenxiang = imagesBrowserArray[std::size_t(lastPage)];
    scrView->setBackgroundColor(qk::Color::black());
}

void ImagesBrowserViewController::scrollViewDidEndDecelerating(qk::ScrollView& scrollView)
{
    double x = scrollView.contentOffset().x;
    double w = scrollView.frame().width();
    int page = int(std::floor((x - w / 2) / w)) + 1;
    if (page < 0 || page >= int(imagesBrowserArray.size()))
        return;
    lastPage = page;
    imgfenxiang = imagesBrowserArray[std::size_t(page)];
}

void ImagesBrowserViewController::pressBack()
{
    if (auto editor = m_editor.lock())
        editor->HideKeyBoard();
    for (const auto& child : std::vector(scrView->subviews()))
        child->removeFromSuperview();
    view()->removeFromSuperview();
}

void ImagesBrowserViewController::testSNSActionSheet()
{
    std::string path = QKGlobal::GetDemainDocFilePath("share分享.png");
    if (!imgfenxiang || !qk::files::writeAtomically(path, imgfenxiang.encodePNG()))
        return;
    auto shared = qk::Image::fromFile(path);
    qk::Outbox::share(kShareText, shared ? shared.encodePNG() : std::string(),
        [](bool written) { qk::NSLog(written ? "发表成功" : "发布失败!"); });
}
