#pragma once

#include "festivals/FestivalIndex.h"
#include "pages/PageFrame.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The festival name search: the festival display names (and, in its second mode, the legacy
// memo records) holding the typed text; a festival name opens its description or web page.
class SectionsViewController : public qk::ViewController,
                               public qk::TableViewDataSource,
                               public qk::TableViewDelegate,
                               public qk::SearchBarDelegate {
public:
    ~SectionsViewController() override;

    unsigned flag() const { return m_flag; }
    void setFlag(unsigned flag) { m_flag = flag; }
    // The title the search shows; empty: its own, 节日查询.
    void setTitleText(std::string title) { m_title = std::move(title); }
    const std::vector<std::string>& keys() const { return m_keys; }

    void PressBack();
    void presswancheng();
    void handleSearchForTerm(const std::string& term);

    void textDidChange(qk::SearchBar&, const std::string& text) override;
    void searchBarSearchButtonClicked(qk::SearchBar&) override;
    void searchBarCancelButtonClicked(qk::SearchBar&) override;
    void searchBarTextDidBeginEditing(qk::SearchBar&) override;

    int numberOfRowsInSection(qk::TableView&, int) override { return int(m_keys.size()); }
    std::shared_ptr<qk::TableViewCell> cellForRowAtIndexPath(qk::TableView&, qk::IndexPath indexPath) override;
    std::optional<qk::IndexPath> willSelectRowAtIndexPath(qk::TableView&, qk::IndexPath indexPath) override;
    void didSelectRowAtIndexPath(qk::TableView&, qk::IndexPath indexPath) override;

    std::shared_ptr<qk::SearchBar> search;
    std::shared_ptr<qk::TableView> table;
    std::shared_ptr<qk::Label> emptyLabel; // says that a search found nothing

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(qk::Animated animated) override;

private:
    void showEmptyNote();

    PageFrame m_frame;
    unsigned m_flag = 0;
    std::string m_title;
    FestivalIndex::NameTables m_allNames;
    std::vector<std::string> m_keys;
    std::string m_term; // what the shown list was searched for; empty: no search yet
};
