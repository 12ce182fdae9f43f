#pragma once

#include "pages/PageFrame.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <string>
#include <vector>

class QKThemeViewController;
class QKSettingsDetailViewController;

// The pane transparency page: four levels, 不透 to 高透, read from Documents/jmyy.plist for every
// row and tap; a tap on a level not chosen yet chooses it (and clears 全透).
class QKJMYYViewController : public qk::ViewController, public qk::TableViewDataSource, public qk::TableViewDelegate {
public:
    ~QKJMYYViewController() override;

    // The pages told when this one closes; neither is owned.
    void setQkthemeViewController(std::weak_ptr<QKThemeViewController> page)
    {
        qkthemeViewController = std::move(page);
    }
    void setQksettingsdetailViewController(std::weak_ptr<QKSettingsDetailViewController> page)
    {
        qksettingsdetailViewController = std::move(page);
    }

    void PressBack();

    std::shared_ptr<qk::ImageView> imageView;
    std::shared_ptr<qk::ImageView> imageViewbeijing;
    std::shared_ptr<qk::ImageView> imagesxTop;
    std::shared_ptr<qk::ImageView> imagesxMiddle;
    std::shared_ptr<qk::TableView> listView;
    std::vector<std::string> numArray;
    std::weak_ptr<QKThemeViewController> qkthemeViewController;
    std::weak_ptr<QKSettingsDetailViewController> qksettingsdetailViewController;

    int numberOfRowsInSection(qk::TableView&, int) override { return 4; }
    std::shared_ptr<qk::TableViewCell> cellForRowAtIndexPath(qk::TableView& table, qk::IndexPath indexPath) override;
    void didSelectRowAtIndexPath(qk::TableView& table, qk::IndexPath indexPath) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void animationDidStop();

    PageFrame m_frame;
    bool m_closing = false;
};
