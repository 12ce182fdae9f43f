#pragma once

#include "platform/ui/ViewController.h"

#include <memory>
#include <string>

namespace qk {
class ImageView;
class Label;
class ScrollView;
class TextView;
} // namespace qk

// The text of one pairing ("白羊男和金牛女"): heading, harmony, the two elements, the reading and
// the notes, from table `peidui`. The pairing picker slides it in over itself.
class QKXingxuopeiduineirongViewController : public qk::ViewController {
public:
    QKXingxuopeiduineirongViewController() = default;
    ~QKXingxuopeiduineirongViewController() override;

    // Set before the view loads.
    const std::string& strKey() const { return m_strKey; }
    void setStrKey(std::string key) { m_strKey = std::move(key); }

    // Fills the page from the pairing's row; a key without a row leaves the texts empty.
    void peidui();
    void PressBackk();

    // Outlets.
    std::shared_ptr<qk::Label> labeltaitou, labelpingfen, labelbizhong;
    std::shared_ptr<qk::TextView> txtviewContent, txtviewContentzhuyi;
    std::shared_ptr<qk::Label> linezhuyi, labelzhuyishixiang;
    std::shared_ptr<qk::ImageView> imagezhuyishixiang;
    std::shared_ptr<qk::ScrollView> scrollImageView;
    std::shared_ptr<qk::Label> statusLabel;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    std::string m_strKey;
};
