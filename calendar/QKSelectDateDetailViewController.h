#pragma once

#include "calendar/SelectDatePage.h"

#include <memory>
#include <string>

class QKSelectDateViewController;

// The second screen of the auspicious-day search: the almanac items of one activity. A row
// searches the month for days suitable for that item, hands them to the main screen and goes
// back to it.
class QKSelectDateDetailViewController : public SelectDatePage {
public:
    QKSelectDateDetailViewController();

    // One row per character, in string order.
    const std::string& dataKeys() const { return m_dataKeys; }
    void setDataKeys(std::string keys) { m_dataKeys = std::move(keys); }
    // The activity list this screen was opened from.
    const std::weak_ptr<QKSelectDateViewController>& parentController() const { return m_parentController; }
    void setParentController(std::weak_ptr<QKSelectDateViewController> parent)
    {
        m_parentController = std::move(parent);
    }

    void buttonPressedCancel() { goBack(); }
    void buttonPressedSave();

    int numberOfRowsInSection(qk::TableView&, int section) override;
    std::shared_ptr<qk::TableViewCell> cellForRowAtIndexPath(qk::TableView&, qk::IndexPath indexPath) override;
    void didSelectRowAtIndexPath(qk::TableView&, qk::IndexPath indexPath) override;

    // Outlets.
    std::shared_ptr<qk::Button> barButtonCancelItem;
    std::shared_ptr<qk::Label> lableTitle;

protected:
    void loadView() override;
    void backPressed() override { buttonPressedCancel(); }

private:
    std::string m_dataKeys;
    std::weak_ptr<QKSelectDateViewController> m_parentController;
};
