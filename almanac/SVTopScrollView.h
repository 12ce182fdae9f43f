#pragma once

#include "platform/ui/ScrollView.h"

#include <memory>
#include <string>
#include <vector>

namespace qk {
class Button;
class ImageView;
} // namespace qk

// The row of twelve double-hour tabs above the double-hour pager. One strip serves the whole
// life of the application; each opening of the double-hour page gives it the names of the
// current script and builds its tabs again. A tab tap turns the pager; a pager rest moves the
// mark.
class SVTopScrollView : public qk::ScrollView, public qk::ScrollViewDelegate {
public:
    static std::shared_ptr<SVTopScrollView> shareInstance();

    explicit SVTopScrollView(const qk::Rect& frame);
    ~SVTopScrollView() override;

    const std::vector<std::string>& nameArray() const { return m_nameArray; }
    void setNameArray(std::vector<std::string> names) { m_nameArray = std::move(names); }
    int scrollViewSelectedChannelID() const { return m_scrollViewSelectedChannelID; }
    void setScrollViewSelectedChannelID(int tag) { m_scrollViewSelectedChannelID = tag; }
    int userSelectedChannelID() const { return m_userSelectedChannelID; }
    int widthInt() const { return m_widthInt; }
    const std::vector<double>& buttonOriginXArray() const { return m_buttonOriginXArray; }
    const std::vector<double>& buttonWithArray() const { return m_buttonWithArray; }

    // Replaces whatever an earlier build left with one tab per name, their dividers and the mark.
    void initWithNameButtons();
    void selectNameButton(qk::Button& button);
    // Scrolls just enough to show the tab.
    void adjustScrollViewContentX(const qk::Button& button);
    // The tab of scrollViewSelectedChannelID: unselect, mark and select, show.
    void setButtonUnSelect();
    void setButtonSelect();
    void setScrollViewContentOffset();

    std::string className() const override { return "SVTopScrollView"; }

private:
    qk::Button* tab(int tag);
    void moveMarkerUnder(const qk::View& tab);
    void showTab(int index);

    std::vector<std::string> m_nameArray;
    int m_userSelectedChannelID = 100;
    int m_scrollViewSelectedChannelID = 100;
    int m_widthInt = 0;
    std::vector<double> m_buttonOriginXArray;
    std::vector<double> m_buttonWithArray;
    std::shared_ptr<qk::ImageView> m_marker;
};
