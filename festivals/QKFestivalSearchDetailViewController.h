/*
 * Declares a search page that is its own table data source, table delegate and search bar
 * delegate, so typing, row filling and tapping meet in one object. They share m_searchedKeys: a
 * search replaces it, and the row count and cells are read from it.
 */
#pragma once

#include "pages/PageFrame.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <string>
#include <vector>

namespace qk {
class Label;
}

// A search over the description keys by caption or key. No page of the program opens it; it is
// registered so that scripts and tests reach it by name.
class QKFestivalSearchDetailViewController : public qk::ViewController,
                                             public qk::TableViewDataSource,
                                             public qk::TableViewDelegate,
                                             public qk::SearchBarDelegate {
public:
    ~QKFestivalSearchDetailViewController() override;

    // Refers to the live list, whose contents the next search replaces.
    const std::vector<std::string>& searchedKeys() const { return m_searchedKeys; }

    // Updates the result list and the hint only; a caller that changes the text must reload the
    // table itself.
    void ResetSearchedKeys(const std::string& text);
    void PressReturn();

    void textDidChange(qk::SearchBar&, const std::string& text) override;
    int numberOfRowsInSection(qk::TableView&, int) override { return int(m_searchedKeys.size()); }
    std::shared_ptr<qk::TableViewCell> cellForRowAtIndexPath(qk::TableView&, qk::IndexPath indexPath) override;
    std::optional<qk::IndexPath> willSelectRowAtIndexPath(qk::TableView&, qk::IndexPath indexPath) override;
    void didSelectRowAtIndexPath(qk::TableView&, qk::IndexPath indexPath) override;

    // These three are null until loadView has run.
    std::shared_ptr<qk::SearchBar> seachBar;
    std::shared_ptr<qk::Label> labelResultHint;
    std::shared_ptr<qk::TableView> table;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(qk::Animated animated) override;

private:
    PageFrame m_frame;
    std::vector<std::string> m_allKeys;
    std::vector<std::string> m_searchedKeys;
    std::vector<std::string> m_keysArray;
    int m_keyIndex = 0;
    // Owns the description pages opened from here; those off the screen are dropped at the next
    // selection.
    std::vector<std::shared_ptr<qk::ViewController>> m_covering;
};
