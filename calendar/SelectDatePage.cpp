#include "calendar/SelectDatePage.h"

#include "calendar/SelectDateLayout.h"
#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalDevice.h"
#include "engine/QKGlobalTheme.h"
#include "pages/PageRegistry.h"
#include "pages/ViewKit.h"
#include "platform/graphics/Font.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableViewCell.h"

SelectDatePage::SelectDatePage(Names names)
    : m_names(std::move(names))
{
}

SelectDatePage::~SelectDatePage()
{
    if (tView) {
        tView->setDataSource(nullptr);
        tView->setDelegate(nullptr);
    }
}

void SelectDatePage::loadView()
{
    auto root = std::make_shared<qk::View>(qk::Rect { 0, 0, 320, 480 });
    root->setName(m_names.view);
    root->setClipsToBounds(true);
    qk::Rect whole = root->bounds();
    imageView = ViewKit::picture(*root, "imageView", whole);
    imageView->setContentMode(qk::ContentMode::AspectFill);
    beijing = ViewKit::picture(*root, "beijing", whole);
    imagesxMiddle = ViewKit::picture(*root, "imagesxMiddle", whole);
    imagesxMiddle->setBackgroundColor(qk::Color { 1, 1, 1, 0.12 });
    imagesxTop = ViewKit::picture(*root, "imagesxTop", whole, "sx_top.png");

    const ViewKit::TextStyle white { qk::Font::boldSystemFont(18), qk::Color::white(), qk::TextAlignment::Center };
    m_titleLabel = ViewKit::label(*root, m_names.titleLabel, { 60, 20, 200, 34 }, white);
    qk::Owner owner(weak_from_this());
    m_backButton = ViewKit::button(*root, m_names.backButton, { 4, 20, 44, 34 }, owner, [this] { backPressed(); });
    m_backButton->setImage(qk::Image::named("taitou_left.png"));
    ViewKit::button(*root, "PressButtonInfo", { 272, 20, 44, 34 }, "?", white, owner, [this] { PressButtonInfo(); });

    tView = std::make_shared<qk::TableView>(qk::Rect { 0, 62, 320, 418 });
    tView->setName("tView");
    tView->setDataSource(this);
    tView->setDelegate(this);
    root->addSubview(tView);
    setView(root);
}

void SelectDatePage::viewDidLoad()
{
    auto layout = SelectDateLayout::forDevice(SelectDateLayout::currentDevice(), qk::Screen::main().bounds().size);
    view()->setFrame(layout.view);
    imageView->setFrame({ 0, 0, layout.view.width(), layout.view.height() });
    tView->setFrame(layout.list);
    imagesxTop->setFrame(layout.top);
    imagesxMiddle->setFrame(layout.middle);
    beijing->setFrame(layout.beijing);
    beijing->setHidden(layout.beijingHidden);
    if (auto* info = view()->viewNamed("PressButtonInfo"))
        info->setFrame({ layout.view.width() - 48, 20, 44, 34 });
    m_titleLabel->setFrame({ 60, 20, layout.view.width() - 120, 34 });

    imageView->setImage(QKGlobal::setBackGroundImageView());
    tView->setBackgroundColor(qk::Color::clear());
    m_titleLabel->setText(QKGlobal::GetCaptionByKey(m_names.titleCaption));
}

void SelectDatePage::viewDidUnload()
{
    if (tView) {
        tView->setDataSource(nullptr);
        tView->setDelegate(nullptr);
    }
    m_backButton.reset();
    m_titleLabel.reset();
    tView.reset();
    m_curDate.clear();
    m_rootController.reset();
}

void SelectDatePage::goBack()
{
    auto self = std::static_pointer_cast<SelectDatePage>(shared_from_this());
    auto finish = [self](bool) {
        if (self->tView) {
            self->tView->removeFromSuperview();
            self->tView->setDataSource(nullptr);
            self->tView->setDelegate(nullptr);
        }
        if (self->isViewLoaded())
            self->view()->removeFromSuperview();
    };
    if (qk::View* carrier = view()->superview()) {
        qk::Transition reveal;
        reveal.type = qk::TransitionType::Reveal;
        reveal.subtype = qk::TransitionSubtype::FromLeft;
        reveal.duration = QKGlobal::GetAnimationTime();
        reveal.onStop = finish;
        qk::addTransition(*carrier, std::move(reveal), "slideanimation");
    } else {
        finish(true);
    }
    if (auto* navigation = navigationController())
        navigation->popViewController(qk::Animated::Yes);
}

std::shared_ptr<qk::TableViewCell> SelectDatePage::centredCell(
    qk::TableView& table, const std::string& identifier, const std::string& text)
{
    auto cell = table.dequeueReusableCellWithIdentifier(identifier);
    if (!cell) {
        cell = std::make_shared<qk::TableViewCell>(qk::TableViewCellStyle::Default, identifier);
        cell->setBackgroundColor(qk::Color::clear());
        cell->textLabel()->setTextColor(qk::Color::white());
        cell->textLabel()->setTextAlignment(qk::TextAlignment::Center);
    }
    cell->textLabel()->setText(text);
    return cell;
}

void SelectDatePage::PressButtonInfo()
{
    auto page = PageRegistry::make("QKFestivalSearchViewController", *this);
    if (!page)
        return;
    m_indexPage = page;
    auto& pageView = page->view();
    double width = view()->bounds().width();
    pageView->setFrame(view()->bounds().offsetBy(width, 0));
    view()->addSubview(pageView);
    view()->bringSubviewToFront(pageView.get());
    qk::animate(QKGlobal::GetAnimationTime(), [&] { pageView->setFrame(view()->bounds()); });
}
