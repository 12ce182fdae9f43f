#pragma once

#include "info/DayListWeeks.h"
#include "info/QKWeekView.h"
#include "pages/PageFrame.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qk {
class ImageView;
class Label;
class ScrollView;
} // namespace qk

// A list of days, one section a day, under a week strip: three week views side by side in a
// paging scroll view (previous, shown, next week) that rests on the middle one, with a circle over
// the day being read. Tapping a day scrolls the list there; moving the list turns the strip or
// moves the circle; paging the strip shows other weeks. The today-in-history list and the recipe
// list are such pages; they say what their days are and how the strip follows the list.
class DayListPager : public qk::ViewController,
                     public qk::TableViewDataSource,
                     public qk::TableViewDelegate,
                     public QKWeekViewOwner {
public:
    ~DayListPager() override;

    // Sent by the week views when the user taps a day (column 1 Sunday … 7 Saturday).
    void touchAtWeekView(qk::Date date, int index) final;
    virtual void touchAtWeekView(qk::CivilDate date, int index) = 0;
    // Rebuilds the page around the date and acts as if the date had been tapped.
    void refrshToAnthoerDay(qk::CivilDate date);
    // The back action, also a right swipe on the view.
    void pressButton();

    // State the pages and their tests read.
    const DayListWeeks::Cycle& cycleDateMutArray() const { return m_cycle; }
    const DayListWeeks::Week& weeksDateArray() const { return m_weeksDateArray; }
    const std::vector<std::shared_ptr<qk::View>>& cycleWeeksViewMutArray() const { return m_weekViews; }
    // The column (1-7) the circle stands on, 0 when it is out of sight or hidden.
    int circleColumn() const;

    std::shared_ptr<qk::ScrollView> topScrollView;
    std::shared_ptr<qk::TableView> historyTableView;
    std::shared_ptr<qk::Label> titleLabel;
    std::shared_ptr<qk::ImageView> cicleImageView;
    std::shared_ptr<qk::View> lineLabel;
    std::shared_ptr<qk::ImageView> backGroudImageView;
    std::shared_ptr<qk::ImageView> topImageView;
    std::shared_ptr<qk::ImageView> middleImageView;

    int curPage = 1;
    double begainScrollFloat = 0;
    bool scrollUpORDown = false;
    int nowDateSection = 0;
    int dateChangeCountFlag = 0;
    bool FirstShowView = false;
    bool WeekScrollBool = false;
    std::optional<qk::CivilDate> touchAtDate;

    static constexpr double kStripHeight = 55;
    static constexpr double kHeaderHeight = 30;

protected:
    DayListPager() = default;

    // What a page says about itself.
    virtual std::string pageName() const = 0;
    // 1: the strips carry the recipe dots.
    virtual int weekViewFlag() const { return 0; }
    // The list's days, read afresh each time the strip is built (or never, for a page whose days
    // do not change while it is open).
    virtual void readList() { }
    // Each section's day as a number of the page's own kind (MMdd or yyyyMMdd), in list order.
    virtual std::vector<long long> sectionValues() const = 0;
    virtual long long valueOfDate(qk::CivilDate date) const = 0;
    // The section's day on the strip, none when the section names no day.
    virtual std::optional<qk::CivilDate> dateOfSection(int section) const = 0;
    // Whether the strip may turn to a week; a page that holds only some days keeps the strip on them.
    virtual bool mayShowWeek(const DayListWeeks::Week&) const { return true; }
    // The list moved towards earlier days and the section's header came into view, or towards
    // later days and the section's header left it (the pager has checked the direction).
    virtual void headerCameIntoView(int section) = 0;
    virtual void headerLeft(int section) = 0;
    // The bar's buttons beside the back button.
    virtual void addBarButtons(PageFrame&) { }

    void loadView() override;
    void viewDidLoad() override;

    // The strip around a date (initWeekView:), the title from its shown week, the list scrolled to
    // a day, the circle on a column, the strip turned after it came to rest on curPage.
    void initWeekView(qk::CivilDate date);
    void setTitleLabel();
    void tableViewScrollIndexPath(long long dayValue);
    void setCicleImageViewFrame(int column);
    void setCycleFuction();
    void showCircle(bool shown);
    // The column of a section's day in the shown week, else the column of its weekday.
    int columnOfSection(int section) const;
    bool sectionInShownWeek(int section) const;
    // Builds the strip around the section's day when the shown week does not hold it (a day
    // weeks away, 29 February in a common year); the list stays where it is.
    void keepOnStrip(int section);
    // The day "today" is on the page's clock.
    static qk::CivilDate today();

    // Table: the header every day list shows; rows are the page's.
    double heightForHeaderInSection(qk::TableView&, int) override { return kHeaderHeight; }
    std::shared_ptr<qk::View> viewForHeaderInSection(qk::TableView& table, int section) override;
    // The header's text and whether it carries the web button (history only).
    virtual std::string headerText(int section) const = 0;
    virtual void decorateHeader(qk::View&, int) { }

    // Scrolling.
    void scrollViewDidScroll(qk::ScrollView& scrollView) override;
    void scrollViewWillBeginDragging(qk::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(qk::ScrollView& scrollView, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(qk::ScrollView& scrollView) override;
    void willDisplayHeaderView(qk::TableView&, qk::View&, int section) override;
    void didEndDisplayingHeaderView(qk::TableView&, qk::View&, int section) override;

    // Reloads the list without its header events reaching the page.
    void reloadList();

    PageFrame m_frame;

private:
    void stripCameToRest();
    std::shared_ptr<qk::View> makeWeekView(const qk::Rect& frame, qk::CivilDate date);
    void layOutWeekViews();

    DayListWeeks::Cycle m_cycle;
    DayListWeeks::Week m_weeksDateArray {};
    std::vector<std::shared_ptr<qk::View>> m_weekViews;
    bool m_quiet = false; // the page itself is changing the list: its header events are not the user's
};
