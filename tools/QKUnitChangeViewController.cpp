#include "tools/QKUnitChangeViewController.h"

#include "engine/QKGlobalDevice.h"
#include "engine/QKGlobalTheme.h"
#include "pages/MyAlertView.h"
#include "pages/Presentations.h"
#include "pages/SwipeBack.h"
#include "platform/graphics/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"

#include <algorithm>

namespace {

constexpr double kRowHeight = 44;
constexpr double kFixedRowHeight = 50;
constexpr double kTop = 60;

} // namespace

QKUnitChangeViewController::QKUnitChangeViewController(UnitConversion::Quantity quantity)
    : m_quantity(quantity)
{
}

QKUnitChangeViewController::~QKUnitChangeViewController()
{
    for (auto& [tag, field] : m_fields)
        field->setDelegate(nullptr);
}

qk::TextField* QKUnitChangeViewController::field(int tag) const
{
    auto found = m_fields.find(tag);
    return found == m_fields.end() ? nullptr : found->second.get();
}

qk::ImageView* QKUnitChangeViewController::highlight(int tag) const
{
    auto found = m_highlights.find(tag);
    return found == m_highlights.end() ? nullptr : found->second.get();
}

void QKUnitChangeViewController::loadView()
{
    const auto& page = unitTable();
    m_frame = PageFrame::build({ .viewName = page.pageClass, .background = qk::Image() }, qk::Owner(weak_from_this()));
    m_frame.titleLabel->setText(page.title);
    m_frame.addBackBarButton("backPress", "返回", { 5, 22, 50, 30 }, [this] { backPress(); });
    imageView = m_frame.imageView;
    imagesxTop = m_frame.imagesxTop;
    imagesxMiddle = m_frame.imagesxMiddle;
    imageViewbeijing = std::make_shared<qk::ImageView>(m_frame.view->bounds());
    imageViewbeijing->setName("imageViewbeijing");
    imageViewbeijing->setHidden(true);
    m_frame.view->insertSubview(imageViewbeijing, 0);

    qk::Rect bounds = m_frame.view->bounds();
    double left = (bounds.width() - 320) / 2;
    bool scrolls = page.extraScrollHeight > 0;
    qk::View* rows = m_frame.view.get();
    double rowHeight = kFixedRowHeight, top = kTop + 10;
    if (scrolls) {
        // Down to the frame's bottom strip, so no row is drawn over it.
        scrollview = std::make_shared<qk::ScrollView>(
            qk::Rect { left, kTop, 320, bounds.height() - kTop - PageFrame::kBottomMargin });
        scrollview->setClipsToBounds(true);
        scrollview->setName("scrollview");
        m_frame.view->addSubview(scrollview);
        mainview = std::make_shared<qk::View>(qk::Rect { 0, 0, 320, 8 + kRowHeight * double(page.units.size()) });
        mainview->setName("mainview");
        scrollview->addSubview(mainview);
        rows = mainview.get();
        rowHeight = kRowHeight, top = 8, left = 0;
    }
    for (std::size_t i = 0; i < page.units.size(); ++i) {
        const auto& unit = page.units[i];
        double y = top + rowHeight * double(i);
        auto label = std::make_shared<qk::Label>(qk::Rect { left + 8, y, 88, 36 });
        label->setName(std::string("label") + unit.field);
        label->setText(unit.caption);
        label->setFont(qk::Font::systemFont(16));
        label->setTextColor(qk::Color { 0.2, 0.2, 0.2, 1 });
        label->setTextAlignment(qk::TextAlignment::Right);
        rows->addSubview(label);
        m_labels[unit.tag] = label;
        auto picture = std::make_shared<qk::ImageView>(qk::Rect { left + 104, y, 206, 36 });
        picture->setName(unit.highlight);
        picture->setImage(qk::Image::named("短未选中.png"));
        rows->addSubview(picture);
        m_highlights[unit.tag] = picture;
        auto text = std::make_shared<qk::TextField>(qk::Rect { left + 112, y + 3, 192, 30 });
        text->setName(unit.field);
        text->setTag(unit.tag);
        text->setFont(qk::Font::systemFont(16));
        text->setBorderStyle(qk::TextBorderStyle::None);
        text->setKeyboardType(qk::KeyboardType::DecimalPad);
        text->setDelegate(this);
        rows->addSubview(text);
        m_fields[unit.tag] = text;
    }
    setView(m_frame.view);
}

void QKUnitChangeViewController::viewDidLoad()
{
    for (auto& [tag, text] : m_fields)
        text->setReturnKeyType(qk::ReturnKeyType::Done);
    if (scrollview) {
        scrollview->setScrollEnabled(true);
        scrollview->setShowsVerticalScrollIndicator(false);
        qk::Rect frame = scrollview->frame();
        // Room to scroll a low row above the number pad, and never less than the rows take.
        double rows = mainview->frame().height();
        scrollview->setContentSize({ frame.width(), std::max(frame.height() + unitTable().extraScrollHeight, rows) });
    }
    initBackgroundView();
    addSwipeBack(*view(), qk::Owner(weak_from_this()), [this] { backPress(); });
}

void QKUnitChangeViewController::initBackgroundView()
{
    imageView->setImage(QKGlobal::setBackGroundImageView());
}

UnitConversion::Fields QKUnitChangeViewController::texts() const
{
    UnitConversion::Fields fields;
    for (const auto& [tag, text] : m_fields)
        fields[tag] = text->text();
    return fields;
}

void QKUnitChangeViewController::show(const UnitConversion::Fields& fields)
{
    for (const auto& [tag, text] : fields) {
        if (auto* target = field(tag))
            target->setText(text);
    }
}

void QKUnitChangeViewController::textFieldTouch(qk::TextField& sender)
{
    if (!highlight(sender.tag()))
        return;
    for (auto& [tag, picture] : m_highlights)
        picture->setImage(qk::Image::named(tag == sender.tag() ? "短选中.png" : "短未选中.png"));
}

void QKUnitChangeViewController::unitChange(int tag)
{
    auto fields = texts();
    refuse(UnitConversion::unitChange(m_quantity, tag, fields));
    show(fields);
}

void QKUnitChangeViewController::refuse(UnitConversion::Refusal refusal)
{
    std::string message = UnitConversion::refusalText(refusal);
    auto* window = qk::Window::keyWindow();
    if (message.empty() || !window)
        return;
    if (auto shown = m_refusal.lock())
        shown->removeFromSuperview();
    auto notice = MyAlertView::initBackGroundImage(qk::Image(), nullptr, "无法换算", message,
        std::min(250.0, window->bounds().width() - 40), std::nullopt, qk::Image());
    notice->setName("refusalNotice");
    auto frame = notice->frame();
    notice->setFrame({ (window->bounds().width() - frame.width()) / 2, frame.y(), frame.width(), frame.height() });
    window->addSubview(notice);
    m_refusal = notice;
}

void QKUnitChangeViewController::textFiledReturnEditing(qk::TextField& sender)
{
    if (m_converting)
        return;
    m_converting = true;
    auto fields = texts();
    refuse(UnitConversion::textFiledReturnEditing(m_quantity, sender.tag(), fields));
    show(fields);
    if (sender.isEditing())
        sender.resignFirstResponder();
    m_converting = false;
}

void QKUnitChangeViewController::textFieldDidEndEditing(qk::TextField& field)
{
    // The Done key of the number pad ends editing without a return.
    textFiledReturnEditing(field);
}

bool QKUnitChangeViewController::textFieldShouldReturn(qk::TextField& field)
{
    textFiledReturnEditing(field);
    return true;
}

void QKUnitChangeViewController::HideKeyBoard()
{
    for (auto& [tag, text] : m_fields) {
        if (text->isEditing())
            text->resignFirstResponder();
    }
}

void QKUnitChangeViewController::backgroundTap()
{
    if (auto* first = field(11); first && first->isEditing())
        first->resignFirstResponder();
}

void QKUnitChangeViewController::backPress()
{
    HideKeyBoard();
    Presentations::revealOut(*view(), view()->superview(), QKGlobal::GetAnimationTime(), {});
    if (auto* navigation = navigationController())
        navigation->popViewController(qk::Animated::Yes);
}
