#include "festivals/AddSMSViewController.h"

#include "festivals/SMSBlessingStore.h"
#include "festivals/SMSMethod.h"
#include "platform/graphics/Font.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextView.h"

namespace {
constexpr double kInset = 11;
constexpr double kTextHeight = 180;
constexpr const char* kLeaveQuestion = "祝福尚未保存，放弃输入的内容？";
} // namespace

void AddSMSViewController::loadView()
{
    m_frame = PageFrame::build({ .viewName = "AddSMSView" }, qk::Owner(weak_from_this()));
    double width = m_frame.view->bounds().width();
    m_frame.addBackBarButton("BackSMSBlessingView", "返回", { 5, 22, 50, 30 }, [this] { BackSMSBlessingView(); });
    m_frame.addBarButton("DoneSave", "完成", { width - 55, 22, 50, 30 }, [this] { DoneSave(); });
    qk::Rect content = m_frame.content();
    smsTextView
        = std::make_shared<qk::TextView>(qk::Rect { kInset, content.y() + kInset, width - 2 * kInset, kTextHeight });
    smsTextView->setName("smsTextView");
    smsTextView->setFont(qk::Font::systemFont(16));
    m_frame.view->addSubview(smsTextView);
    m_draft.follow({ smsTextView });
    setView(m_frame.view);
}

void AddSMSViewController::viewDidLoad()
{
    m_frame.titleLabel->setText("自编");
}

void AddSMSViewController::viewDidAppear(qk::Animated)
{
    smsTextView->becomeFirstResponder();
}

void AddSMSViewController::BackSMSBlessingView()
{
    // 返回 (or Escape at a desktop) would drop the typed greeting without a word: it asks first, as
    // the program's end does.
    if (m_draft.changed()) {
        m_leaveQuestion.ask(*view(), kLeaveQuestion, [this] { dismissViewController(qk::Animated::Yes); });
        return;
    }
    dismissViewController(qk::Animated::Yes);
}

bool AddSMSViewController::askBeforeEnding(std::function<void()> end)
{
    return m_leaveQuestion.askBeforeEnding(m_draft.changed(), *view(), kLeaveQuestion, std::move(end));
}

void AddSMSViewController::DoneSave()
{
    std::string text = smsTextView->text();
    // A greeting that could not be stored stays on the page with a word why.
    if (!text.empty() && !SMSMethod::insertDesignData(SMSBlessingStore::workingPath(), text)) {
        std::make_shared<qk::AlertView>("", "保存失败", nullptr, "确定")->show();
        return;
    }
    m_draft.keep();
    smsTextView->resignFirstResponder();
    dismissViewController(qk::Animated::Yes);
}
