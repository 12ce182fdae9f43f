#pragma once

#include "platform/ui/PickerView.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <string>

namespace qk {
class Button;
class Label;
} // namespace qk

class QKXingxuopeiduineirongViewController;

// The pairing picker: a man's sign and a woman's sign on two wheels; 速配 slides in the text of
// that pairing.
class QKXingzuosupeiViewController : public qk::ViewController,
                                     private qk::PickerViewDataSource,
                                     private qk::PickerViewDelegate {
public:
    QKXingzuosupeiViewController() = default;
    ~QKXingzuosupeiViewController() override;

    // Actions.
    void presssupei();
    void PressBackk();

    // Read the man's (column 0) and the woman's (column 1) sign.
    void xingzuonan();
    void xingzuonv();

    // 白羊座 → 白羊男 / 白羊女.
    static std::string manForm(const std::string& sign);
    static std::string womanForm(const std::string& sign);

    int yearnan = 5, yearnv = 5;
    std::string strKeynan, strKeynv;
    std::shared_ptr<qk::PickerView> selectdatePickerview;
    // The pairing text shown last; a new pairing replaces it.
    std::shared_ptr<QKXingxuopeiduineirongViewController> pairing;

    // Outlets.
    std::shared_ptr<qk::Label> statusLabel;
    std::shared_ptr<qk::Button> supeiButton;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    int numberOfComponentsInPickerView(qk::PickerView&) override { return 2; }
    int numberOfRowsInComponent(qk::PickerView&, int) override { return 12; }
    qk::Text titleForRow(qk::PickerView&, int row, int component) override;
    std::shared_ptr<qk::View> viewForRow(
        qk::PickerView&, int row, int component, std::shared_ptr<qk::View> reusing) override;
};
