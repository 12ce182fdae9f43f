#pragma once

#include "festivals/FestivalIndex.h"
#include "pages/PageFrame.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <string>
#include <vector>

namespace qk {
class ImageView;
class Label;
class ScrollView;
class SegmentedControl;
} // namespace qk

// The festival and term index: five tabs of festival regions, holiday regions, solar terms, the
// glossary of description keys grouped by first letter, and a zoomable picture of the terms; its
// search field opens the festival name search.
class QKFestivalSearchViewController : public qk::ViewController,
                                       public qk::TableViewDataSource,
                                       public qk::TableViewDelegate,
                                       public qk::SearchBarDelegate {
public:
    ~QKFestivalSearchViewController() override;

    unsigned tableFlag() const { return m_tableFlag; }
    const std::vector<std::string>& countryFestivalArray() const { return m_countryFestivalArray; }
    const std::vector<std::string>& jieqiKeys() const { return m_jieqiKeys; }
    const FestivalIndex::Glossary& huangli() const { return m_huangli; }

    void PressSegmentControl();
    void SearchAllView();
    void PressReturn();

    int numberOfSectionsInTableView(qk::TableView&) override;
    qk::Text titleForHeaderInSection(qk::TableView&, int section) override;
    int numberOfRowsInSection(qk::TableView&, int section) override;
    std::vector<qk::Text> sectionIndexTitlesForTableView(qk::TableView&) override;
    std::shared_ptr<qk::TableViewCell> cellForRowAtIndexPath(qk::TableView&, qk::IndexPath indexPath) override;
    void didSelectRowAtIndexPath(qk::TableView&, qk::IndexPath indexPath) override;
    qk::View* viewForZoomingInScrollView(qk::ScrollView&) override;
    void scrollViewDidZoom(qk::ScrollView&) override;
    bool searchBarShouldBeginEditing(qk::SearchBar&) override;

    std::shared_ptr<qk::SegmentedControl> segmentedControl;
    std::shared_ptr<qk::Label> labelBarTitle;
    std::shared_ptr<qk::TableView> tView;
    std::shared_ptr<qk::SearchBar> searchBar;
    std::shared_ptr<qk::ScrollView> scrollViewPic;
    std::shared_ptr<qk::ImageView> imageVieww;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    int tab() const;
    // The key of a row on the term and glossary tabs; "" elsewhere.
    std::string keyAt(qk::IndexPath indexPath) const;
    void showTable();

    PageFrame m_frame;
    unsigned m_tableFlag = 0;
    std::vector<std::string> m_countryFestivalArray;
    std::vector<std::string> m_jieqiKeys;
    FestivalIndex::Glossary m_huangli;
    std::vector<std::shared_ptr<qk::ViewController>> m_covering;
};
