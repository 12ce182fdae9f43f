#pragma once

#include "pages/Draft.h"
#include "pages/PageFrame.h"
#include "platform/ui/ViewController.h"

#include <memory>

namespace qk {
class TextView;
}

// The page for writing an own greeting; the keyboard comes up at once. Done stores a text that
// is not empty in the greeting library's working copy and closes; a text that could not be
// stored stays with an alert.
class AddSMSViewController : public qk::ViewController {
public:
    void BackSMSBlessingView();
    void DoneSave();
    // A greeting typed and not stored asks before the program ends.
    bool askBeforeEnding(std::function<void()> end) override;

    std::shared_ptr<qk::TextView> smsTextView;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(qk::Animated animated) override;

private:
    PageFrame m_frame;
    Draft m_draft;
    DraftQuestion m_leaveQuestion;
};
