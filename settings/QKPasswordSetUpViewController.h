#pragma once

#include "pages/PageFrame.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <string>

namespace qk {
class Button;
class ImageView;
class Label;
} // namespace qk

// The passcode pad: four boxes filled as the code is typed, in six modes (new code and its
// confirmation, old code, new code and its confirmation when changing, and the unlock at
// launch). Each step turns like a page.
class QKPasswordSetUpViewController : public qk::ViewController, public qk::TextViewDelegate {
public:
    enum Mode { NewCode = 0, ConfirmNew = 1, OldCode = 2, ChangedCode = 3, ConfirmChanged = 4, Unlock = 5 };

    ~QKPasswordSetUpViewController() override;

    // The settings page that opened the pad (not owned); none for the unlock overlay.
    void setQksettingsViewController(std::weak_ptr<qk::ViewController> page) { m_settings = std::move(page); }
    void setNPageType(int mode) { nPageType = mode; }
    void setStrOldPwd(std::string code) { strOldPwd = std::move(code); }
    qk::Button* fanhui() const { return m_fanhui.get(); }
    // The unlock overlay hides the back button: nothing lies behind it.
    void setFanhuiHidden(bool hidden);

    void SetHintText(int mode);
    void UpdateViewControls();
    // The code is four digits: a change that would make it longer is refused (a paste of more is
    // refused with a word).
    bool shouldChangeTextInRange(qk::TextView& textView, qk::TextRange range, const std::string& replacement) override;
    void textViewDidChange(qk::TextView& textView) override;
    // Each digit fills a box, and the fourth is checked: the keys come one at a time.
    bool answersEachKey(const qk::TextView&) const override { return true; }
    void textViewDidEndEditing(qk::TextView& textView) override;
    void PressCanel();
    void PressSave() { }
    void CloseView();

    int nPageType = NewCode;
    std::string strPwd1;
    std::string strPwd2;
    std::string strOldPwd;

    std::shared_ptr<qk::ImageView> imageView, imagesxTop, imagesxMiddle, imageViewbeijing, viewImageView;
    std::shared_ptr<qk::TextView> textViewMain;
    std::shared_ptr<qk::Label> textViewPwdNum1, textViewPwdNum2, textViewPwdNum3, textViewPwdNum4;
    std::shared_ptr<qk::Label> labelHint, labelTitleHint;
    std::shared_ptr<qk::View> toolbarTop;
    std::shared_ptr<qk::Button> bbitemCancel;
    std::shared_ptr<qk::View> scrollViewBottom, scrollViewParent;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void fourthCharacter(const std::string& entry);
    void alert(const char* messageKey);
    void succeed();
    void unlock();
    qk::Label* box(int number) const;

    PageFrame m_frame;
    std::shared_ptr<qk::Button> m_fanhui;
    std::weak_ptr<qk::ViewController> m_settings;
    bool m_fanhuiHidden = false;
};
