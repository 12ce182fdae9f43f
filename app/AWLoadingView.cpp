/*
 * Builds the views of a state when it is entered and drops them when it is left, so nothing of an
 * old state lingers. Both show methods first run both remove methods, which also hide the whole
 * view, then add their own parts and unhide the view as the last step. A tap travels from the
 * recognizer through handleTapGesture to the delegate's reloadData.
 */
#include "app/AWLoadingView.h"

#include "app/AWCategories.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/TextLayout.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Label.h"

namespace {

constexpr double fontSize = 16;
constexpr double spinnerSide = 17;

// Uses the same font size as stateLabel, so a frame built from this size fits the text drawn in
// it.
qk::Size measured(const std::string& text)
{
    return qk::TextLayout::measure(text, qk::Font::systemFont(fontSize));
}

} // namespace

std::shared_ptr<AWLoadingView> AWLoadingView::initWithFrame(const qk::Rect& frame)
{
    return std::make_shared<AWLoadingView>(frame);
}

AWLoadingView::AWLoadingView(const qk::Rect& frame)
    : qk::View(frame)
{
    setName("loadingView");
    setBackgroundColor(AWCategories::hexColor("#eaeaea"));
}

std::shared_ptr<qk::Label> AWLoadingView::stateLabel(
    const qk::Rect& frame, const std::string& text, const std::string& name)
{
    auto label = AWCategories::labelWithRect(frame, fontSize, AWCategories::hexColor("#606060"));
    label->setText(text);
    label->setName(name);
    addSubview(label);
    return label;
}

void AWLoadingView::showDataLoading()
{
    removeDataLoading();
    removeNetworkUnreachable();
    std::string text = "加载中...";
    qk::Size size = measured(text);
    qk::Rect bounds = this->bounds();
    // With bounds 320 wide and a text 60 wide, x is (320 - 17 - 60) / 2 = 121.5, and the label
    // starts at 121.5 + 17 + 8 = 146.5.
    double x = (bounds.width() - spinnerSide - size.width) / 2;
    double y = (bounds.height() - spinnerSide) / 2;
    loadingIndicator = std::make_shared<qk::ActivityIndicatorView>(qk::ActivityIndicatorStyle::Gray);
    loadingIndicator->setName("loadingIndicator");
    loadingIndicator->setFrame({ x, y, spinnerSide, spinnerSide });
    loadingIndicator->setHidesWhenStopped(true);
    addSubview(loadingIndicator);
    loadingLabel = stateLabel({ x + spinnerSide + 8, y, size.width, size.height }, text, "loadingLabel");
    loadingIndicator->startAnimating();
    setHidden(false);
}

void AWLoadingView::removeDataLoading()
{
    if (loadingIndicator) {
        loadingIndicator->stopAnimating();
        loadingIndicator->removeFromSuperview();
        loadingIndicator.reset();
    }
    if (loadingLabel) {
        loadingLabel->removeFromSuperview();
        loadingLabel.reset();
    }
    setHidden(true);
}

void AWLoadingView::showNetworkUnreachable()
{
    removeDataLoading();
    removeNetworkUnreachable();
    std::string first = "网络不太好哦～", second = "(点击屏幕重新加载)";
    qk::Size size1 = measured(first), size2 = measured(second);
    qk::Rect bounds = this->bounds();
    qk::Rect frame1 { (bounds.width() - size1.width) / 2, (bounds.height() - 2 * size1.height - 10) / 2, size1.width,
        size1.height };
    unreachableLabel = stateLabel(frame1, first, "unreachableLabel");
    reloadingLabel = stateLabel(
        { (bounds.width() - size2.width) / 2, frame1.maxY(), size2.width, size2.height }, second, "reloadingLabel");
    // Made once and kept across states; a new recognizer for each failure would call the delegate
    // several times for one tap. It stays attached in the loading state, where
    // AWTableViewController ignores the tap while a request is open.
    if (!m_tap) {
        m_tap = std::make_shared<qk::TapGestureRecognizer>(
            qk::Owner(weak_from_this()), [this](qk::GestureRecognizer& gesture) {
                if (gesture.state() == qk::GestureRecognizer::State::Ended)
                    handleTapGesture(gesture);
            });
        addGestureRecognizer(m_tap);
    }
    setHidden(false);
}

void AWLoadingView::removeNetworkUnreachable()
{
    // Goes over the members' addresses, so that reset() empties the members themselves and not
    // copies of them.
    for (auto* label : { &unreachableLabel, &reloadingLabel }) {
        if (*label) {
            (*label)->removeFromSuperview();
            label->reset();
        }
    }
    // Hides the view whichever state is showing, so a state has to be shown after this call, not
    // before it.
    setHidden(true);
}

void AWLoadingView::handleTapGesture(qk::GestureRecognizer&)
{
    // Null before an owner sets it and after the owner clears it; the tap then does nothing.
    if (m_delegate)
        m_delegate->reloadData();
}
