/*
 * Declares the favourites page, which is its own table's data source and delegate. Section and row
 * counts come straight from m_list, so they are right only between a readStore and the next change
 * to the store. The page points back to the recipe list weakly and calls it when it closes.
 */
#pragma once

#include "info/RecipeDays.h"
#include "pages/PaneFrame.h"
#include "platform/foundation/PropertyList.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <string>
#include <vector>

namespace qk {
class Button;
}

// A forward declaration is enough for the weak pointer; the source file includes the full type to
// call it.
class HaoDouListViewController;

// The recipe favourites by day, opened from the recipe list: a row opens the recipe, its heart
// takes it out. Going back tells the recipe list, whose hearts then follow the store.
class HaoDouShouCangListViewController : public qk::ViewController,
                                         public qk::TableViewDataSource,
                                         public qk::TableViewDelegate {
public:
    HaoDouShouCangListViewController() = default;
    ~HaoDouShouCangListViewController() override;

    // To be set before the page is closed; without it, going back still pops but no list is told.
    void setHaodouListViewController(std::weak_ptr<HaoDouListViewController> page)
    {
        haodouListViewController = std::move(page);
    }

    void openMovie(qk::Button& sender);
    // Works one way: it takes a favourite out and never adds one back.
    void addShouCang(qk::Button& sender);
    void pressButton();

    const qk::Plist& haoDouMutDic() const { return m_store; }
    const std::vector<std::string>& haoDouAllKeysArray() const { return m_list.keys(); }

    int numberOfSectionsInTableView(qk::TableView&) override { return int(m_list.keys().size()); }
    int numberOfRowsInSection(qk::TableView&, int section) override { return m_list.numberOfRows(section); }
    std::shared_ptr<qk::TableViewCell> cellForRowAtIndexPath(qk::TableView&, qk::IndexPath indexPath) override;
    double heightForRowAtIndexPath(qk::TableView&, qk::IndexPath) override;
    double heightForHeaderInSection(qk::TableView&, int) override { return 30; }
    std::shared_ptr<qk::View> viewForHeaderInSection(qk::TableView& table, int section) override;

    // Null until loadView has run, as is titleLabel.
    std::shared_ptr<qk::TableView> HaoDouTableView;
    std::shared_ptr<qk::Label> titleLabel;
    // Weak, so this page does not keep the recipe list alive and going back after the list is gone
    // is harmless.
    std::weak_ptr<HaoDouListViewController> haodouListViewController;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    // Refreshes m_store and m_list together; the table needs a reloadData afterwards, or its rows
    // no longer match the list.
    void readStore();

    PaneFrame m_frame;
    qk::Plist m_store;
    // Built from m_store and used for every section and row lookup, so it must be read anew
    // whenever m_store is replaced.
    RecipeDays::List m_list;
};
