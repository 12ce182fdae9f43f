#pragma once

#include "pages/PageFrame.h"
#include "platform/foundation/PropertyList.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <string>
#include <vector>

namespace qk {
class Button;
class Label;
class View;
} // namespace qk

// One holiday on a page of its own: its period, days off, make-up working days and region, with
// a button to the holiday's description and one to the festival index.
class QKHolidayDetailViewController : public qk::ViewController {
public:
    void setDataAry(qk::Plist entry) { m_dataAry = std::move(entry); }
    void setKeysArray(std::vector<std::string> keys) { m_keysArray = std::move(keys); }
    void setKeyIndex(int index) { m_keyIndex = index; }
    void setStrQYGJ(std::string key) { m_strQYGJ = std::move(key); }

    // The description key the description button opens: the first description key longer than
    // 7 characters that begins with the entry's prefix, else the prefix itself.
    std::string descriptionKey() const;

    void PressDescription();
    void PressButtonInfo();
    void PressReturn();

    std::shared_ptr<qk::Label> lblName;
    std::shared_ptr<qk::Label> lblPeriod;
    std::shared_ptr<qk::Label> lblDays;
    std::shared_ptr<qk::Label> lblMakeUp;
    std::shared_ptr<qk::Label> lblRegion;
    std::shared_ptr<qk::Button> btnDescription;
    std::shared_ptr<qk::Button> btnInfo;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    std::string entryText(int index) const;

    PageFrame m_frame;
    qk::Plist m_dataAry;
    std::vector<std::string> m_keysArray;
    int m_keyIndex = 0;
    std::string m_strQYGJ;
    // The make-up row: its caption, text and separator hide together.
    std::vector<std::shared_ptr<qk::View>> m_makeUpRow;
    std::vector<std::shared_ptr<qk::View>> m_belowMakeUp;
    std::vector<std::shared_ptr<qk::ViewController>> m_covering;
};
