#pragma once

#include "platform/foundation/Dates.h"
#include "platform/graphics/Geometry.h"
#include "platform/ui/View.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// What the page that owns a week strip hears of its taps: the today-in-history list page and
// the recipe list page.
class QKWeekViewOwner {
public:
    virtual ~QKWeekViewOwner() = default;
    // The tapped day and its column, 1 (Sunday) to 7 (Saturday).
    virtual void touchAtWeekView(qk::Date date, int index) = 0;
};

// One week as a strip of seven columns, Sunday first: the short weekday names above the day
// numbers, the weekend in red; on the recipe page a grey dot under each day with stored recipes.
// A tap on a column tells the owner which day was chosen. The dots sit under the numbers, so a
// strip with dots wants 55 points of height or more.
class QKWeekView : public qk::View {
public:
    // Without dots or highlight; `flag` 1 draws the recipe dots.
    static std::shared_ptr<QKWeekView> initWithFrame(const qk::Rect& frame, qk::Date initDate);
    static std::shared_ptr<QKWeekView> initWithFrame(const qk::Rect& frame, qk::Date initDate, int flag);
    explicit QKWeekView(const qk::Rect& frame);

    qk::Date initDate() const { return _initDate; }
    void setInitDate(qk::Date date);
    // The owner, non-owning: the page owns its strips. A strip has one of the two.
    void setHaoDouListViewController(std::weak_ptr<QKWeekViewOwner> owner) { haoDouListViewController = owner; }
    void setTodayOfHistoryViewController(std::weak_ptr<QKWeekViewOwner> owner) { todayOfHistoryViewController = owner; }
    // The seven shown days, Sunday first, at the time of day of the initial date.
    const std::array<qk::Date, 7>& weekDateArray() const { return m_weekDateArray; }
    // Reads the recipe store again and redraws: how a strip shows dots for a new download.
    void reload();

    // The Sunday-first week that holds `day`, by civil days (a daylight-saving week too).
    static std::array<qk::CivilDate, 7> weekOf(qk::CivilDate day);
    // The column 1-7 that x falls in on a strip `width` wide; 0 on a border between two columns.
    static int columnAt(double x, double width);

    // What the strip draws, decided before painting.
    struct Mark {
        enum class Kind { WeekdayName, DayNumber, Dot };
        Kind kind;
        std::string text;
        qk::Point at;
        bool weekend = false;
    };
    struct Picture {
        std::optional<qk::Point> circle; // centre of the highlight
        std::vector<Mark> marks;
    };
    static Picture picture(const std::array<qk::CivilDate, 7>& days, double width, int flag, int cycleOfIndex,
        const std::vector<std::string>& recipeDays);
    const Picture& currentPicture() const { return m_picture; }

    void touchesBegan(const qk::Touches& touches) override;
    void touchesEnded(const qk::Touches& touches) override;

    std::string className() const override { return "QKWeekView"; }

    // 1: the recipe dots. 0: no highlight; 1-7: the column whose day gets a filled circle.
    int _flag = 0;
    int _cycleOfIndex = 0;
    // The day keys ("yyyyMMdd") of the recipe store, read at each reload.
    std::vector<std::string> haoDouArray;
    std::weak_ptr<QKWeekViewOwner> todayOfHistoryViewController;
    std::weak_ptr<QKWeekViewOwner> haoDouListViewController;
    qk::Point gestureStartPoint;

protected:
    void drawRect(qk::GraphicsContext& context, const qk::Rect& rect) override;
    void boundsSizeDidChange() override;

private:
    qk::Date _initDate;
    std::array<qk::CivilDate, 7> m_days {};
    std::array<qk::Date, 7> m_weekDateArray {};
    Picture m_picture;
};
