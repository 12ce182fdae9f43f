#pragma once

#include "platform/ui/View.h"

#include <memory>

namespace qk {
class ActivityIndicatorView;
class Label;
class TapGestureRecognizer;
} // namespace qk

class AWLoadingViewDelegate {
public:
    virtual ~AWLoadingViewDelegate() = default;
    virtual void reloadData() = 0;
};

// Covers the wall's content while its list is asked for, and after a failed request asks the
// user to tap for another try. Hidden, loading or failed: only one state shows at a time.
class AWLoadingView : public qk::View {
public:
    static std::shared_ptr<AWLoadingView> initWithFrame(const qk::Rect& frame);
    explicit AWLoadingView(const qk::Rect& frame);

    // Not owned.
    AWLoadingViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(AWLoadingViewDelegate* delegate) { m_delegate = delegate; }

    void showDataLoading();
    void removeDataLoading();
    void showNetworkUnreachable();
    void removeNetworkUnreachable();
    void handleTapGesture(qk::GestureRecognizer& gesture);

    std::string className() const override { return "AWLoadingView"; }

    std::shared_ptr<qk::ActivityIndicatorView> loadingIndicator;
    std::shared_ptr<qk::Label> loadingLabel;
    std::shared_ptr<qk::Label> unreachableLabel;
    std::shared_ptr<qk::Label> reloadingLabel;

private:
    std::shared_ptr<qk::Label> stateLabel(const qk::Rect& frame, const std::string& text, const std::string& name);

    AWLoadingViewDelegate* m_delegate = nullptr;
    std::shared_ptr<qk::TapGestureRecognizer> m_tap;
};
