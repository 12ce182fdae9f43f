#pragma once

#include "almanac/AlmanacScript.h"
#include "platform/ui/ScrollView.h"
#include "userdata/QKGlobalDatabase.h"

#include <memory>
#include <string>
#include <vector>

class QKVaRirShowViewController;

// The twelve double-hour pages of one day side by side, 子 to 亥. One set of labels serves them
// all: after every page change it moves onto the page shown and is filled for that hour. A pager
// lives from one opening of the double-hour page to the next.
class SVRootScrollView : public qk::ScrollView, public qk::ScrollViewDelegate {
public:
    // What the double-hour page hands over, in this order.
    struct ViewNameArray {
        std::vector<std::string> stems; // ten hour stems, the 子 hour's first
        std::vector<std::string> ranges; // twelve time ranges
        std::vector<std::string> names; // twelve hour names of the current script
        std::string dayNumber; // the day's place in the cycle of sixty, as text
        std::vector<std::string> verdicts; // twelve hour verdicts
    };

    // The shared pager; a new one when the double-hour page has asked for it (`shiChenFlag`).
    static std::shared_ptr<SVRootScrollView> shareInstance();

    explicit SVRootScrollView(const qk::Rect& frame);
    ~SVRootScrollView() override;

    const ViewNameArray& viewNameArray() const { return m_viewNameArray; }
    void setViewNameArray(ViewNameArray names) { m_viewNameArray = std::move(names); }
    void setQkjishiyijiviewController(std::weak_ptr<QKVaRirShowViewController> page) { m_page = std::move(page); }
    const QKGlobal::Rows& selectedData() const { return m_selectedData; }
    int back() const { return m_back; }

    void initWithViews();
    void loadData();
    void adjustTopScrollViewButton(qk::ScrollView& scrollView);

    // The hour rules, each in both scripts.
    std::string add_hhd_Label_s(const std::string& dayNumber, int shiChenDZ);
    std::string add_hhd_Label_t(const std::string& dayNumber, int shiChenDZ);
    std::string add_cs_Label_s(const std::string& hour);
    std::string add_cs_Label_t(const std::string& hour);
    std::vector<std::string> godOrientation_s(const std::string& stem);
    std::vector<std::string> godOrientation_t(const std::string& stem);
    std::string add_god_Label_s(const std::string& stem);
    std::string add_god_Label_t(const std::string& stem);

    void scrollViewDidEndDecelerating(qk::ScrollView& scrollView) override;
    void scrollViewDidEndScrollingAnimation(qk::ScrollView& scrollView) override;

    std::string className() const override { return "SVRootScrollView"; }

private:
    // The page the offset shows: floor((x − w/12) / w) + 1, so a whole page k reads k.
    int currentPage() const;
    void fill(int page);
    void placeVerdictTail(int page, qk::Size screen);

    ViewNameArray m_viewNameArray;
    std::weak_ptr<QKVaRirShowViewController> m_page;
    QKGlobal::Rows m_selectedData;
    AlmanacScript m_script = AlmanacScript::Simplified;
    int m_back = 0;
};
