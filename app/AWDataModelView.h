#pragma once

#include "app/AWBannerScrollView.h"
#include "app/AWWallAnswer.h"
#include "platform/ui/TableView.h"

#include <memory>
#include <vector>

class AWWallClient;

// The wall's list: a banner row over one row per recommended app. It shows what the page hands
// it and tells the client what it shows and what the user taps.
class AWDataModelView : public qk::View,
                        public qk::TableViewDataSource,
                        public qk::TableViewDelegate,
                        public AWBannerScrollVewDelegate {
public:
    static std::shared_ptr<AWDataModelView> initWithFrame(const qk::Rect& frame);
    explicit AWDataModelView(const qk::Rect& frame);
    ~AWDataModelView() override;

    bool hasBanner() const { return m_hasBanner; }
    void setHasBanner(bool hasBanner) { m_hasBanner = hasBanner; }
    const std::shared_ptr<AWWallClient>& dataModelManager() const { return m_dataModelManager; }
    void setDataModelManager(std::shared_ptr<AWWallClient> client) { m_dataModelManager = std::move(client); }
    const std::vector<AWAdItem>& dataModels() const { return m_dataModels; }
    void setDataModels(std::vector<AWAdItem> items) { m_dataModels = std::move(items); }
    const std::vector<AWAdItem>& bannerDataModels() const { return m_bannerDataModels; }
    void setBannerDataModels(std::vector<AWAdItem> items) { m_bannerDataModels = std::move(items); }

    // Table.
    int numberOfSectionsInTableView(qk::TableView&) override { return 2; }
    int numberOfRowsInSection(qk::TableView&, int section) override;
    std::shared_ptr<qk::TableViewCell> cellForRowAtIndexPath(qk::TableView&, qk::IndexPath indexPath) override;
    double heightForRowAtIndexPath(qk::TableView&, qk::IndexPath indexPath) override;
    void didSelectRowAtIndexPath(qk::TableView&, qk::IndexPath indexPath) override;

    // Banner carousel.
    std::optional<int> numberOfOptionsInScrollView(AWBannerScrollView&) override;
    bool scrollViewCustomizeCell(AWBannerScrollView& carousel, AWBannerCell& page, int index) override;
    void scrollViewDidScrollToIndex(AWBannerScrollView&, int index) override;
    void scrollViewDidSelectAtIndex(AWBannerScrollView&, int index) override;

    std::string className() const override { return "AWDataModelView"; }

    std::shared_ptr<qk::TableView> tableView;

    // The size of a cell before its table places it.
    static constexpr double defaultCellWidth = 320;
    static constexpr double defaultCellHeight = 44;

private:
    std::shared_ptr<qk::TableViewCell> bannerCell();
    std::shared_ptr<qk::TableViewCell> appCell(int row);

    bool m_hasBanner = false;
    std::shared_ptr<AWWallClient> m_dataModelManager;
    std::vector<AWAdItem> m_dataModels;
    std::vector<AWAdItem> m_bannerDataModels;
};
