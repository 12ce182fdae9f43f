#include "fortune/ZodiacAnimalPage.h"

#include "fortune/FortuneViews.h"

#include "engine/QKGlobalDevice.h"
#include "engine/QKGlobalFiles.h"
#include "engine/QKGlobalTheme.h"
#include "pages/PageFrame.h"
#include "pages/Presentations.h"
#include "pages/SwipeBack.h"
#include "platform/foundation/Log.h"
#include "platform/graphics/AttributedString.h"
#include "platform/graphics/TextLayout.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"

#include <limits>

namespace {

// The body's look: the display font, and the line spacing both the display and the measurement use.
qk::ParagraphStyle bodyParagraph()
{
    qk::ParagraphStyle style;
    style.lineSpacing = 10;
    style.lineHeightMultiple = 0.8;
    return style;
}

qk::AttributedString bodyText(const std::string& text)
{
    qk::AttributedString body(text, { qk::Color { 227 / 255.0, 27 / 255.0, 27 / 255.0, 1 }, qk::Font::systemFont(17) });
    body.setParagraphStyle(bodyParagraph());
    return body;
}

} // namespace

ZodiacAnimalPage::ZodiacAnimalPage(std::string className, std::string picture)
    : m_className(std::move(className))
    , m_picture(std::move(picture))
{
}

ZodiacAnimalPage::~ZodiacAnimalPage()
{
    if (m_timer)
        m_timer->invalidate();
}

void ZodiacAnimalPage::loadView()
{
    // The layout drawn for a 320 x 480 screen; viewDidLoad fits it to the device.
    auto root = std::make_shared<qk::View>(qk::Rect { 0, 0, 320, 480 });
    root->setName(m_className);
    root->setBackgroundColor(qk::Color::white());
    imageView = FortuneViews::background();
    root->addSubview(imageView);

    auto bar = PageFrame::redBar("backBtn", qk::Owner(weak_from_this()), [this] { PressBack(); });
    headView = bar.view;
    backBtn = bar.back;
    root->addSubview(headView);
    ShengXiaoImageView = std::make_shared<qk::ImageView>(qk::Image::named(m_picture));
    ShengXiaoImageView->setName("ShengXiaoImageView");
    ShengXiaoImageView->setFrame({ 58, 22, 34, 34 });
    headView->addSubview(ShengXiaoImageView);
    m_labelduanxin = std::make_shared<qk::Label>(qk::Rect { 90, 26, 160, 28 });
    m_labelduanxin->setName("labelduanxin");
    m_labelduanxin->setTextColor(qk::Color::white());
    m_labelduanxin->setFont(qk::Font::boldSystemFont(16));
    m_labelduanxin->setTextAlignment(qk::TextAlignment::Center);
    headView->addSubview(m_labelduanxin);

    scrollview = std::make_shared<qk::ScrollView>(qk::Rect { 8, 72, 304, 400 });
    scrollview->setName("scrollview");
    root->addSubview(scrollview);
    m_txtviewContent = std::make_shared<qk::TextView>(qk::Rect { 0, 0, 304, 400 });
    m_txtviewContent->setName("txtviewContent");
    scrollview->addSubview(m_txtviewContent);
    setView(root);
}

void ZodiacAnimalPage::viewDidLoad()
{
    qk::Rect screen = qk::Screen::main().bounds();
    double W = screen.width(), H = screen.height();
    auto grow = [](qk::View& view, double dw, double dh) {
        qk::Rect f = view.frame();
        view.setFrame({ f.x(), f.y(), f.width() + dw, f.height() + dh });
    };
    bool modern = QKGlobal::isDeviceVersion() >= 7.0;
    if (QKGlobal::isIPhone6() || QKGlobal::isIPhone6Plus()) {
        view()->setFrame(screen);
        qk::Rect heading = m_labelduanxin->frame();
        m_labelduanxin->setFrame({ headingX(W), heading.y(), heading.width(), heading.height() });
        grow(*m_txtviewContent, W - 320, 88 + (H - 568));
        grow(*scrollview, W - 320, 88 + (H - 568));
        headView->setFrame({ 0, 0, W, 64 });
        backBtn->setHidden(false);
    } else if (QKGlobal::isIPhone5()) {
        view()->setFrame({ 0, 0, 320, 548 });
        imageView->setFrame({ 0, 0, 320, 548 });
        grow(*m_txtviewContent, 0, 88);
        grow(*scrollview, 0, 88);
        if (modern) {
            headView->setFrame({ 0, 0, 320, 64 });
            view()->setFrame({ 0, 0, 320, 568 });
            backBtn->setHidden(false);
        }
    } else {
        view()->setFrame({ 0, 0, 320, 460 });
        if (modern) {
            headView->setFrame({ 0, 0, 320, 64 });
            view()->setFrame({ 0, 0, 320, 480 });
            backBtn->setHidden(false);
        }
    }
    imageView->setFrame(view()->bounds());
    m_labelduanxin->setText(m_dataAry.empty() ? std::string() : m_dataAry[0]);

    m_txtviewContent->setBackgroundColor(qk::Color::clear());
    m_txtviewContent->setScrollEnabled(false);
    m_txtviewContent->setEditable(false);
    m_txtviewContent->setDelegate(this);
    m_txtviewContent->setAttributedText(bodyText(m_txtviewContent->text()));
    LoadData();
    qk::Rect text = m_txtviewContent->frame();
    m_txtviewContent->setFrame(
        { text.x(), text.y(), text.width(), heightForTextView(*m_txtviewContent, m_txtviewContent->text()) });
    scrollview->setContentSize(
        { scrollview->frame().width(), scrollContentHeight(m_txtviewContent->frame().height()) });
    scrollview->setScrollEnabled(true);
    scrollview->setShowsVerticalScrollIndicator(false);

    if (!QKGlobal::IsGouNeiUsers()) {
        m_timer = qk::Timer::scheduledTimer(
            qk::Seconds(QKGlobal::GetiAdRefreshTime()), qk::Owner(weak_from_this()), [this](qk::Timer&) { onTimer(); },
            qk::Repeats::Yes);
    }
    addSwipeBack(*view(), qk::Owner(weak_from_this()), [this] { PressBack(); });
}

void ZodiacAnimalPage::LoadData()
{
    // An entry without a body shows none; the text keeps the page's look.
    m_txtviewContent->setAttributedText(bodyText(m_dataAry.size() > 1 ? m_dataAry[1] : std::string()));
}

double ZodiacAnimalPage::heightForTextView(qk::TextView& textView, const std::string& text) const
{
    double width = textView.contentSize().width - 16;
    qk::AttributedString measured(text, { std::nullopt, qk::Font::systemFont(20) });
    measured.setParagraphStyle(bodyParagraph());
    double height = textViewHeight(qk::TextLayout::measure(measured, qk::Font::systemFont(20), width).height);
    qk::NSLog("高度是--》》" + std::to_string(height));
    return height;
}

void ZodiacAnimalPage::PressBack()
{
    if (!isViewLoaded() || view()->isHidden())
        return;
    // The banner timer goes with the page, so nothing keeps a closed page alive.
    if (m_timer)
        m_timer->invalidate();
    ShengXiaoImageView->setImage({});
    m_txtviewContent.reset();
    scrollview.reset();
    m_dataAry.clear();
    auto pageView = view();
    auto* carrier = pageView->superview();
    Presentations::revealOut(
        *pageView, carrier, QKGlobal::GetAnimationTime(), [pageView, closed = std::move(m_closed)] {
            pageView->removeFromSuperview();
            if (closed)
                closed();
        });
    m_closed = nullptr;
}
