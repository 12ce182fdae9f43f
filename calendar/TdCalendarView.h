#pragma once

#include "calendar/MonthGridLayout.h"
#include "calendar/MonthGridModel.h"
#include "calendar/MonthTexts.h"
#include "engine/CalendarYears.h"
#include "engine/QKGlobalDateHelpers.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/View.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class TdCalendarViewRoot;

// The month calendar of the main screen: draws one Gregorian month with every day's lunar date,
// terms, festivals, badges and marks, turns months by swipes and header taps, opens the day page
// of a tapped day, and offers a year/month picker.
class TdCalendarView : public qk::View, public qk::PickerViewDataSource, public qk::PickerViewDelegate {
public:
    static std::shared_ptr<TdCalendarView> initWithFrame(const qk::Rect& frame);
    explicit TdCalendarView(const qk::Rect& frame);
    ~TdCalendarView() override;

    // State.
    const CFGregorianDate& currentMonthDate() const { return m_currentMonthDate; }
    void setCurrentMonthDate(const CFGregorianDate& date);
    const CFGregorianDate& currentSelectDate() const { return m_currentSelectDate; }
    void setCurrentSelectDate(const CFGregorianDate& date) { m_currentSelectDate = date; }
    double currentTime() const { return m_currentTime; }
    void setCurrentTime(double seconds) { m_currentTime = seconds; }
    int firstdayWeekIndex() const { return m_firstdayWeekIndex; }
    const std::optional<std::vector<std::string>>& zrDates() const { return m_zrDates; }
    const std::optional<std::string>& zrText() const { return m_zrText; }
    double tabHeight() const { return m_model.tabHeight(); }
    const std::vector<int>& rowHeights() const { return m_model.rowHeights(); }
    int colorNum() const { return m_colorNum; }
    void setRootController(std::weak_ptr<TdCalendarViewRoot> root) { m_rootController = std::move(root); }
    const std::shared_ptr<qk::ImageView>& viewImageView() const { return m_viewImageView; }
    const std::vector<std::shared_ptr<qk::ImageView>>& pointArray() const { return m_pointArray; }
    const std::vector<std::shared_ptr<qk::ImageView>>& pointArray1() const { return m_pointArray1; }
    const std::vector<std::shared_ptr<qk::ImageView>>& pointArray2() const { return m_pointArray2; }
    const std::shared_ptr<qk::Toolbar>& selectdateToolbar() const { return m_selectdateToolbar; }
    const std::shared_ptr<qk::PickerView>& selectdatePickerview() const { return m_selectdatePickerview; }

    // Calendar arithmetic of the shown month.
    int getMonthWeekday(const CFGregorianDate& date) const; // 1 Monday … 7 Sunday
    int getDayCountOfaMonth(const CFGregorianDate& date) const;
    void RefreshFirstDayWeekIndex();
    CFGregorianDate GetFirstShowDate() const;
    std::string GetCurMonth() const;

    // The year line.
    std::string getTGDZYear() const;
    int yearsWithinEraFromDate(const CFGregorianDate& from, const CFGregorianDate& to) const;

    // Month steps, jumps and the search result.
    void movePrevMonth();
    void moveNextMonth();
    void movePrevNext(int direction);
    void viewHiddenNO();
    void MoveToToday();
    void ReSetToday();
    void ReSetToday1();
    void SetZrResult(std::vector<std::string> dates, std::string item);
    void touchAtDate(qk::Point point);

    // The year/month picker: a wheel of the years 1901-2069 beside one of the twelve months. Turning
    // the wheels changes nothing until Done.
    void ShowDatePickerView();
    int numberOfComponentsInPickerView(qk::PickerView&) override { return 2; }
    int numberOfRowsInComponent(qk::PickerView&, int component) override { return component == 0 ? kPickerYears : 12; }
    qk::Text titleForRow(qk::PickerView&, int row, int component) override;
    double widthForComponent(qk::PickerView&, int component) override { return component == 0 ? 169 : 220; }
    void toolbarItemDonePressed();
    void toolbarItemCancelPressed();

    // Decides the shown month afresh from the month, the settings, the month's texts and marks,
    // today and the search, and shows or hides the badge views to match. Every change ends here;
    // drawing only paints what the model says.
    void reload();
    const MonthGrid::MonthGridModel& model() const { return m_model; }
    // The month text array and the memo days of the shown month.
    const MonthGrid::MonthData& monthData() const { return m_model.data(); }

    // The years the grid can show: stepping stops at their ends; the picker offers fewer.
    static constexpr int kFirstYear = QKGlobal::kFirstCalendarYear;
    static constexpr int kLastYear = QKGlobal::kLastCalendarYear;
    static constexpr bool showsYear(int year) { return year >= kFirstYear && year <= kLastYear; }

    // After midnight: today's mark moves to the new day; a grid that showed the old today's month
    // follows today into the next month.
    void DayChanged();

    // Actions a layout may bind: the day page of the shown month and the memo list, slid in over
    // the main screen; a swipe recogniser that opens the tools page once.
    void buttonPressedYJ();
    void buttonPressedBW();
    void handleSwipeFrom(qk::GestureRecognizer& recognizer);

    void touchesBegan(const qk::Touches& touches) override;
    void touchesMoved(const qk::Touches& touches) override;
    void touchesEnded(const qk::Touches& touches) override;
    // On a desktop: the wheel turns the month (down: the next), as do Page Up and Page Down.
    bool scrollWheel(qk::Point delta) override;
    bool keyDown(qk::Key key) override;
    std::string className() const override { return "TdCalendarView"; }
    // The month shown and, after a search, its label and the days it marks: what a view-tree dump
    // needs to tell a searched grid from a plain one.
    std::string dumpDetails() const override;

protected:
    void drawRect(qk::GraphicsContext& context, const qk::Rect& rect) override;

private:
    static constexpr int kPickerYears = 169; // 1901-2069

    void initCalView();
    MonthGrid::Layout layout() const;
    bool mondayFirst() const;
    bool bigFont() const;
    int layoutFlag() const;

    void drawTopGradientBar(qk::GraphicsContext& context, const MonthGrid::HeaderDecision& header);
    void drawDropDownButton(qk::GraphicsContext& context, const MonthGrid::HeaderDecision& header);
    void drawYearAndMonth(qk::GraphicsContext& context, const MonthGrid::HeaderDecision& header);
    void drawWeeks(qk::GraphicsContext& context, const MonthGrid::HeaderDecision& header);
    void drawDateWords(qk::GraphicsContext& context);
    void drawGridLines(qk::GraphicsContext& context, const MonthGrid::Layout& layout);
    void drawTGDZ(qk::GraphicsContext& context, const MonthGrid::HeaderDecision& header);
    void showBadgeViews();

    void requerySearch(int year, int month);
    void hidePicker();
    bool pickerCovers(qk::Point point) const;

    CFGregorianDate m_currentMonthDate;
    double m_wheelTravel = 0; // wheel points not yet turned into a month
    CFGregorianDate m_currentSelectDate;
    double m_currentTime = 0;
    std::shared_ptr<qk::ImageView> m_viewImageView;
    std::shared_ptr<qk::Toolbar> m_selectdateToolbar;
    std::shared_ptr<qk::PickerView> m_selectdatePickerview;
    int m_firstdayWeekIndex = 0;
    std::optional<std::vector<std::string>> m_zrDates;
    std::optional<std::string> m_zrText;
    std::weak_ptr<TdCalendarViewRoot> m_rootController;
    qk::Point m_gestureStartPoint;
    bool m_bIsActioned = false;
    std::vector<std::shared_ptr<qk::ImageView>> m_pointArray;
    std::vector<std::shared_ptr<qk::ImageView>> m_pointArray1;
    std::vector<std::shared_ptr<qk::ImageView>> m_pointArray2;
    qk::Image m_pointPtImage;
    qk::Image m_pointZyImage;
    qk::Image m_pointJqImage;
    qk::Image m_pointTxImage;
    int m_colorNum = 1;
    MonthGrid::MonthGridModel m_model;
};
