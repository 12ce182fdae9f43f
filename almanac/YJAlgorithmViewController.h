#pragma once

#include "almanac/AlmanacLayout.h"
#include "almanac/DayAlmanac.h"
#include "almanac/PengzuTaboos.h"
#include "almanac/SelectdeDateDelegate.h"
#include "platform/foundation/Dates.h"
#include "platform/ui/Animation.h"
#include "platform/ui/ViewController.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qk {
class Button;
class ImageView;
class Label;
class ScrollView;
class SwipeGestureRecognizer;
class TextView;
class View;
} // namespace qk

// The detailed almanac page of one day: its heading, the four pillars and one block for each
// part of the almanac. Everything shown comes from the day's computation (DayAlmanac) and the
// activity row of the reference database; the page only lays it out, anew on every refresh.
class YJAlgorithmViewController : public qk::ViewController, public SelectdeDateDelegate {
public:
    YJAlgorithmViewController() = default;

    const qk::CFGregorianDate& myCurrentDate() const { return m_myCurrentDate; }
    void setMyCurrentDate(const qk::CFGregorianDate& date) { m_myCurrentDate = date; }
    // The main screen; kept without owning it and handed on to the pages opened from here.
    void setRootviewcontroller(std::weak_ptr<qk::ViewController> root) { m_rootviewcontroller = std::move(root); }

    // The refresh: empties the content view, computes the day and runs every block's builder in
    // the script of the settings.
    void intoTheView();

    // The day `days` civil days away (the clock time kept), so a day with a daylight-saving
    // change is neither skipped nor shown twice; the day itself when the result would leave the
    // almanac's range.
    static qk::CFGregorianDate dayMovedBy(const qk::CFGregorianDate& date, int days);

    // Actions.
    void recognizer_action();
    void handleSwipeFrom(qk::SwipeGestureRecognizer& recognizer);
    // The day before (negative) or after, turned like the page of a day calendar.
    void turnDay(int days);
    void handelTap();
    void selectDate(qk::DatePicker& datePicker) override;
    void goBackToday();
    void backLastView();
    void backAction();
    void compassAction();
    void varirAction();
    void ZeJiAction();
    void shareAction();
    void closeAction();
    // Opens the explanation of the block whose button carries `tag` (101-106).
    void detailView(int tag);
    // The shown year followed by the two-digit month: "201507".
    std::string GetCurMonth() const;
    // Whole points a text view needs for its text at its width.
    static int getTextViewContentSizeHeight(const qk::TextView& textView);

    // What the blocks filled during the last refresh; other pages (the detail view, the
    // double-hour pages, the compass) read them.
    const std::optional<DayAlmanac>& day() const { return m_day; }
    const std::map<std::string, std::string>& baziDic() const;
    const std::map<std::string, std::string>& chongshaDic() const;
    const std::map<std::string, std::string>& huangdaoDic() const;
    const std::map<std::string, std::string>& xingxiuDic() const;
    const std::map<std::string, std::string>& fangweiDic() const;
    const std::map<std::string, std::string>& zcDic() const;
    const std::vector<std::string>& luoPanArray() const;
    const std::vector<std::string>& shiChenJiXiongMutArray() const;
    const std::string& YiString() const { return m_YiString; }
    const std::string& JiString() const { return m_JiString; }
    const std::string& nongliStr() const { return m_nongliStr; }

    // Outlets.
    std::shared_ptr<qk::View> writeView;
    std::shared_ptr<qk::Button> backColor;
    std::shared_ptr<qk::View> zeroLine, oneLine, twoLine, threeLine, fourLine, fiveLine, sevenLine;
    std::shared_ptr<qk::View> topLine, dowmLine, leftLine, leftLine2, rightLine, rightLine2;
    std::shared_ptr<qk::ImageView> leftTopImage, rightTopImage, leftDownImage, rightDownImage;
    std::shared_ptr<qk::Button> yiButton, jiButton;
    std::shared_ptr<qk::ImageView> xialaImage;
    std::shared_ptr<qk::View> blackView;
    std::shared_ptr<qk::View> grayView;
    std::shared_ptr<qk::ScrollView> detailScrollView;
    std::shared_ptr<qk::Label> grayTitleLabel;
    std::shared_ptr<qk::View> grayLine;
    std::shared_ptr<qk::Button> grayButton;
    std::shared_ptr<qk::Label> zeJiLabel;
    // The heading's buttons.
    std::shared_ptr<qk::Button> backButton, todayButton, compassButton, shareButton, zeJiButton;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    // The pillar step: the day's computation, its activity row and the heading labels.
    void algorithmDate(AlmanacScript script);

    // The blocks, each a simplified and a traditional twin.
    void add_xx_Label_s(const std::string& day);
    void add_xx_Label_t(const std::string& day);
    void add_god_Label_s(const std::string& stem);
    void add_god_Label_t(const std::string& stem);
    void add_pzbj_Label_s(const std::string& stem, const std::string& dayOfDZ);
    void add_pzbj_Label_t(const std::string& stem, const std::string& dayOfDZ);
    void add_cs_Label_s(const std::string& branch);
    void add_cs_Label_t(const std::string& branch);
    int add_hhd_Label_s(const std::string& monthBranch, const std::string& dayBranch);
    int add_hhd_Label_t(const std::string& monthBranch, const std::string& dayBranch);
    void add_yj_label_s_dayfirst(const std::string& stem, const std::string& daysecond, int xz);
    void add_yj_label_t_dayfirst(const std::string& stem, const std::string& daysecond, int xz);
    void add_js_label_s_day_dz(const std::string& branch);
    void add_js_label_t_day_dz(const std::string& branch);

    // The builders of both scripts share these.
    void addMansionBlock(AlmanacScript script);
    void addGodRows(AlmanacScript script);
    void addPengzuBlock(AlmanacScript script);
    void addClashLine(AlmanacScript script);
    int addOfficerRow(AlmanacScript script);
    void addActivities(AlmanacScript script);
    void addHourCells(AlmanacScript script);

    std::shared_ptr<qk::Label> addLabel(const std::string& name, const qk::Rect& frame, const std::string& text);
    void addDetailButton(int tag, const qk::Rect& frame);
    const PengzuTaboos& taboos(AlmanacScript script);
    // An action that does nothing once the page has gone.
    std::function<void()> action(void (YJAlgorithmViewController::*member)());
    std::shared_ptr<qk::Button> addHeadingButton(const char* name, const qk::Rect& frame, const std::string& title);
    void showMovedDay(const qk::CFGregorianDate& date, qk::TransitionType transition);

    qk::CFGregorianDate m_myCurrentDate {};
    std::weak_ptr<qk::ViewController> m_rootviewcontroller;
    std::optional<AlmanacLayout> m_layout;
    std::optional<DayAlmanac> m_day;
    std::string m_YiString, m_JiString, m_nongliStr;
    // The taboo lists are read from the bundle at most once each.
    std::map<AlmanacScript, PengzuTaboos> m_pzbjDic;
};
