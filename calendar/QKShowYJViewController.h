#pragma once

#include "calendar/DayPageData.h"
#include "calendar/DayPageLayout.h"
#include "platform/foundation/Dates.h"
#include "platform/graphics/Image.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "userdata/GetHtmlHistroy.h"

#include <memory>
#include <optional>
#include <string>

class QKShowYJDateView;
class QKShowYJYView;
class UIQKLabel;

namespace qk {
class Button;
class DatePicker;
class ImageView;
class Label;
class NavigationController;
class ScrollView;
class Toolbar;
} // namespace qk

// The day page: one solar day's dates in both calendars, its names in the sixty-name cycle, the
// nines and dog days, the suitable and avoided activities, the saying of the day and the list of
// the day's history entry, festivals, memos and imported events. Swipes and drags move by one
// day; a tap on the day number opens the date picker.
class QKShowYJViewController : public qk::ViewController,
                               public GetHtmlHistroyDelegate,
                               public qk::TableViewDataSource,
                               public qk::TableViewDelegate,
                               public qk::ActionSheetDelegate {
public:
    QKShowYJViewController();
    ~QKShowYJViewController() override;

    // Set by the opener before the page shows.
    void setCurrentDate(const qk::CFGregorianDate& date) { currentDate = date; }
    void setZrKey(std::string key) { zrKey = std::move(key); }
    // Not owned: the main screen outlives the pages it opens.
    void setQkrootviewController(std::weak_ptr<qk::ViewController> root) { qkrootviewController = std::move(root); }
    void setBFirstYJ(bool first) { bFirstYJ = first; }

    // The day's model and list.
    void GetYJAllData(bool ignored = false);
    void RefreshListData(long key);
    QKGlobal::Rows getArray(QKGlobal::Rows rows) const;
    static long long daysWithinEraFromDate(qk::CivilDate from, qk::CivilDate to);
    static int yearsWithinEraFromDate(qk::CivilDate from, qk::CivilDate to);
    static int monthsWithinEraFromDate(qk::CivilDate from, qk::CivilDate to);
    static int getZhengYueDiZhi(qk::CivilDate ignored, int years);
    static int getMonthWeekday(const qk::CFGregorianDate& date);
    qk::Date getDateFromCFGregorianDate() const;
    static double heightForDailyWords(const std::string& text, double fontSize, double width);
    static double heightForString(const std::string& text, double fontSize, double width);

    // History of today.
    void getHistoryDateFromDataBase();
    void sendHtmlHistoryValue(const std::vector<HistoryEntry>& entries) override;
    static bool checkHistoryDataBaseExisitORDataIsNew(const std::vector<HistoryEntry>& entries);
    static QKGlobal::Row lishiMonth(int month, int day);

    // Moves and gestures.
    void MovePreDay();
    void MoveNextDay();
    void UpdateViewControls(bool ignored, bool isPrev);
    void panHandle(qk::Point location);
    void SingleTap();

    // The date picker.
    void ShowDatePickerView();
    void toolbarItemDonePressed();
    void toolbarItemCancelPressed();

    // Buttons.
    void PressButtonReturn();
    void PressButtonReturnDown();
    void PressButtonInfo();
    void PressButtonJRSM() { openFestival(0, Presentation::Push); }
    void PressButtonJRSMFL() { openFestival(1, Presentation::SlideIn); }
    void PressButtonJRSMFFL() { openFestival(2, Presentation::Push); }
    void PressButtonLishijint();
    void PressButtonXiaoHuajint();
    void PressButtonSC(UIQKLabel& sender);
    void PressButtonGengduo();
    void PressButtonTJBS();
    void Richeng();
    void Yiji();
    void testSNSActionSheet();
    void getAD();
    qk::ViewController* viewControllerForPresentingModalView() { return this; }
    void RefreshAd() { }
    void onTimer() { RefreshAd(); }
    void animationDidStop(bool) { }
    static std::string FileDictoryPath(const std::string& name);
    void updateFenlei();
    void sortDeliver(long key);

    // The list.
    int numberOfRowsInSection(qk::TableView&, int section) override;
    std::shared_ptr<qk::TableViewCell> cellForRowAtIndexPath(qk::TableView&, qk::IndexPath indexPath) override;
    static constexpr double kListRowHeight = 44;
    double heightForRowAtIndexPath(qk::TableView&, qk::IndexPath) override { return kListRowHeight; }
    std::optional<qk::IndexPath> willSelectRowAtIndexPath(qk::TableView&, qk::IndexPath indexPath) override;
    void didSelectRowAtIndexPath(qk::TableView&, qk::IndexPath indexPath) override;
    void clickedButtonAtIndex(qk::ActionSheet& sheet, int buttonIndex) override;

    // State, for the page's tests.
    qk::CFGregorianDate currentDate {};
    std::string zrKey;
    bool bFirstYJ = false;
    bool bIsAddTag = true;
    int nSelectIndex = 0;
    std::vector<DayRow> yiJiTableDataSourceArray;
    std::vector<BmemoRow> rurEdurMArray;
    const DayPageData& data() const { return m_data; }
    const std::shared_ptr<GetHtmlHistroy>& getHtmlHistoryObj() const { return m_getHtmlHistoryObj; }

    // Outlets.
    std::shared_ptr<qk::ScrollView> transformView;
    std::shared_ptr<QKShowYJDateView> qkShowYJDateView;
    std::shared_ptr<qk::Label> labelGLDate, dayLabel, labelWeek, jujin, labelNLDate, labelJQ, labelTGDate;
    std::shared_ptr<qk::Label> dailyWordsLabel;
    std::shared_ptr<qk::View> yiJiShowView;
    std::shared_ptr<qk::Label> labelYHint, labelJHint, yLabel, jLabel, xiangXiLabel;
    std::shared_ptr<QKShowYJYView> yView, jView;
    std::shared_ptr<qk::ImageView> imageyi, imageji;
    std::shared_ptr<qk::Label> grayLineLabel, grayLineLabel1;
    std::shared_ptr<qk::Label> labelTJBS;
    std::shared_ptr<qk::Button> btnTJBS;
    std::shared_ptr<qk::TableView> riziTableView;
    std::shared_ptr<qk::Button> fenXiangbtn, btnxiaohua, btnxiaohuadatubiao, AddButton, btnReturn;
    std::shared_ptr<qk::ImageView> AddImageView;
    std::shared_ptr<qk::Button> labelGengduo;
    std::shared_ptr<qk::ImageView> imagegengduo, imagelishi;
    std::shared_ptr<qk::Button> labelJR, btnShowJRSM, labelJRFL, btnShowJRSMFL, btnJrFFL, btnShowJRSMFFL;
    std::shared_ptr<qk::Label> labelJieRiDW;
    std::shared_ptr<qk::View> jsView, backWhiteView, bottomBar;
    std::shared_ptr<qk::ImageView> imageView, imagebeijing, imagesxTop, imagesxMiddle;
    std::shared_ptr<qk::Toolbar> selectdateToolbar;
    std::shared_ptr<qk::DatePicker> selectdatePickerview;
    std::shared_ptr<qk::ImageView> viewImageView;
    std::shared_ptr<qk::View> banner;
    std::weak_ptr<qk::ViewController> qkrootviewController;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void touchesBegan(const qk::Touches& touches) override;
    void touchesMoved(const qk::Touches& touches) override;

private:
    enum class Presentation { Push, SlideIn };

    // Building the views, then the device class's frames.
    void buildHeader();
    void buildActivityPanel();
    void buildList();
    void buildBottomBar();
    void applyLayout();

    // Reloading the views of the shown day.
    void reloadTexts();
    void reloadDayMarks();
    void reloadHistory();
    void reloadList();
    void reloadWeekText();
    void reloadInfoButtons();

    qk::CivilDate shownDay() const { return { currentDate.year, currentDate.month, currentDate.day }; }
    DayPageData::SystemEvents systemEvents() const;
    void openFestival(std::size_t index, Presentation presentation);
    void open(std::shared_ptr<qk::ViewController> page, Presentation presentation, double duration);
    qk::NavigationController* navigationOrOpeners() const;
    void openHistoryPage(std::string pageName, std::string dateString);
    void moveTo(qk::CivilDate day, bool isPrev);

    DayPageLayout::Device m_device = DayPageLayout::Device::Four;
    DayPageLayout::Frames m_frames;
    // The page as shown before a move to another day, which slides out.
    std::optional<qk::Image> m_outgoing;
    qk::Rect YiJiShowViewFrame;
    DayPageData m_data;
    std::shared_ptr<GetHtmlHistroy> m_getHtmlHistoryObj;
    std::uint64_t m_historyPageCheck = 0; // the request asking whether a history page exists
    qk::Point gestureStartPoint;
    bool bIsActioned = false;
    // The row tapped since the list was last loaded; its cell keeps the marker when built again.
    std::optional<int> m_markedRow;
    std::vector<std::shared_ptr<qk::ViewController>> m_coveringPages;
};
