#include "fortune/XingzuoViews.h"

#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalDevice.h"
#include "fortune/XingzuoFortune.h"
#include "pages/Presentations.h"
#include "pages/TextViewHeight.h"
#include "pages/ViewKit.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Toolbar.h"

namespace XingzuoViews {

namespace {

const qk::Color kRed { 0.72, 0.09, 0.09, 1 };

// The chooser's one column of the twelve names; it keeps no state, so every wheel shares it.
class SignWheel final : public qk::PickerViewDataSource, public qk::PickerViewDelegate {
public:
    int numberOfComponentsInPickerView(qk::PickerView&) override { return 1; }
    int numberOfRowsInComponent(qk::PickerView&, int) override { return 12; }
    qk::Text titleForRow(qk::PickerView&, int row, int) override { return XingzuoFortune::nameOf(row); }
};

SignWheel& signWheel()
{
    static SignWheel wheel;
    return wheel;
}

} // namespace

int textHeight(qk::TextView& view)
{
    return textViewContentHeight(view);
}

std::shared_ptr<qk::Label> addLabel(qk::View& parent, const std::string& name, const qk::Rect& frame, double size)
{
    return ViewKit::label(parent, name, frame, qk::Font::systemFont(size), kRed);
}

std::shared_ptr<qk::TextView> addReading(qk::View& parent, const std::string& name, const qk::Rect& frame)
{
    auto text = std::make_shared<qk::TextView>(frame);
    text->setName(name);
    text->setEditable(false);
    text->setScrollEnabled(false);
    text->setFont(qk::Font::systemFont(16));
    text->setTextColor(kRed);
    text->setBackgroundColor(qk::Color::clear());
    parent.addSubview(text);
    return text;
}

double placeReading(qk::TextView& view, const std::string& text, double x, double y, double width)
{
    view.setText(text);
    // The height is measured at the final width.
    view.setFrame({ x, y, width, view.frame().height() });
    view.setFrame({ x, y, width, double(textHeight(view)) });
    return view.frame().maxY();
}

Section Section::add(qk::View& parent, const std::string& lineName, const std::string& captionName,
    const std::string& pictureName, const std::string& textName, const std::string& title)
{
    Section section;
    auto& [line, caption, picture, text] = section;
    line = addLabel(parent, lineName, { 6, 0, 300, 1 });
    line->setBackgroundColor(kRed);
    picture = ViewKit::picture(parent, pictureName, { 6, 0, 54, 20 }, "红色标签.png");
    caption = addLabel(parent, captionName, { 6, 0, 54, 20 }, 12);
    caption->setTextColor(qk::Color::white());
    caption->setTextAlignment(qk::TextAlignment::Center);
    caption->setText(title);
    text = addReading(parent, textName, { 15, 0, 285, 30 });
    return section;
}

double Section::place(double above, const std::string& body, double lineWidth, double screenWidth) const
{
    double y = above + 5;
    line->setFrame({ 6, y, lineWidth, 1 });
    picture->setFrame({ 6, y, 54, 20 });
    caption->setFrame({ 6, y, 54, 20 });
    return placeReading(*text, body, 15, picture->frame().maxY() + 8, screenWidth - 35);
}

void Chooser::show(
    qk::View& host, qk::Owner owner, std::function<void()> cancelPressed, std::function<void()> donePressed)
{
    if (selectdateToolbar && !selectdateToolbar->isHidden() && selectdateToolbar->superview())
        return;
    hide();
    if (selectdateToolbar)
        selectdateToolbar->removeFromSuperview();
    if (selectdatePickerview)
        selectdatePickerview->removeFromSuperview();
    double W = host.bounds().width(), H = host.bounds().height();
    selectdateToolbar = std::make_shared<qk::Toolbar>(qk::Rect { 0, H - 250, W, 44 });
    selectdateToolbar->setName("selectdateToolbar");
    auto cancel = std::make_shared<qk::BarButtonItem>(QKGlobal::GetCaptionByKey("QKApp_Cancel"),
        qk::BarButtonItemStyle::Bordered,
        [owner, cancelPressed = std::move(cancelPressed)](qk::BarButtonItem&) { owner.runIfAlive(cancelPressed); });
    auto space = std::make_shared<qk::BarButtonItem>(qk::BarButtonSystemItem::FlexibleSpace);
    auto ok = std::make_shared<qk::BarButtonItem>(QKGlobal::GetCaptionByKey("QKApp_OK"), qk::BarButtonItemStyle::Done,
        [owner, donePressed = std::move(donePressed)](qk::BarButtonItem&) { owner.runIfAlive(donePressed); });
    selectdateToolbar->setItems({ cancel, space, ok });
    selectdatePickerview = std::make_shared<qk::PickerView>(qk::Rect { 0, H - 210, W, 360 });
    selectdatePickerview->setName("selectdatePickerview");
    selectdatePickerview->setDataSource(&signWheel());
    selectdatePickerview->setDelegate(&signWheel());
    selectdatePickerview->setShowsSelectionIndicator(true);
    selectdatePickerview->setBackgroundColor(qk::Color::white());
    host.addSubview(selectdatePickerview);
    host.addSubview(selectdateToolbar);
}

void Chooser::hide()
{
    if (selectdateToolbar)
        selectdateToolbar->setHidden(true);
    if (selectdatePickerview)
        selectdatePickerview->setHidden(true);
}

long Chooser::selectedSign() const
{
    return selectdatePickerview ? selectdatePickerview->selectedRowInComponent(0) : -1;
}

void slideOut(qk::View& page)
{
    Presentations::revealOut(page, page.superview(), QKGlobal::GetAnimationTime(), nullptr);
}

} // namespace XingzuoViews
