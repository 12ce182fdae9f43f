#pragma once

#include "platform/foundation/Dates.h"
#include "platform/graphics/AttributedString.h"
#include "platform/net/RequestQueue.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/WidgetProviding.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The today widget: the day of the month, year and month, weekday, double hour and lunar date,
// one weather line for the user's weather city, and one line with the festivals and memos of
// today (or tomorrow, or the day after, or else the day's saying). Two buttons open the
// application: one to write a new memo, one at its main screen. Everything comes from what the
// application hands over in the app group, read through AppExtensionPublic, and from the content
// server's weather file. The view is drawn for a 320-point-wide widget and adjusted to the
// screen's width when it loads; it is filled once.
class TodayViewController final : public qk::ViewController, public qk::NCWidgetProviding {
public:
    // An item of a day: a festival's caption key alone, or a memo row of bmemo.
    using Item = std::vector<std::string>;
    using Items = std::vector<Item>;

    static constexpr const char* kNewMemoURL = "QKCalendarRurEdurExtension://ExtensionRurEdur";
    static constexpr const char* kOpenURL = "QKCalendarRurEdurExtension://ExtensionTouch";
    static constexpr const char* kDefaultWeatherCity = "101010100";

    TodayViewController();
    ~TodayViewController() override;

    // The script the application handed over: "0" simplified, anything else traditional.
    const std::string& JTType() const { return m_JTType; }
    // Also sets the script the program's words on the widget are shown in.
    void setJTType(std::string type);

    void widgetPerformUpdateWithCompletionHandler(std::function<void(qk::NCUpdateResult)> completionHandler) override;
    qk::EdgeInsets widgetMarginInsetsForProposedMarginInsets(qk::EdgeInsets defaultMarginInsets) override;

    // The two buttons' actions.
    void openURLContainingAPP();
    void openURLContainingAPPWithTouch();

    // The content line of the date: its items, else tomorrow's after "明天：", else the day
    // after's after "后天：", else the day's saying. The festivals' captions are white.
    qk::AttributedString loadDataForJieRiAndRurEdurAndShengRi(qk::Date date) const;
    // The day's festival keys, each as a one-element item, then its memo rows.
    Items getDataArrayWithDate(qk::Date date) const;
    // Removes the daily memos whose series has ended by the day; returns the same list.
    Items& getArray(Items& items, int year, int month, int day) const;
    // Fetches the weather file of the city on a worker and shows its line when it comes.
    void updateWeather(const std::string& weatherId);

    // The line of a weather file: "北京  12℃/25℃  晴"; none when the text is no weather file or
    // lacks its first city or forecast day.
    static std::optional<std::string> weatherLineOf(const std::string& text);

    // Outlets.
    std::shared_ptr<qk::Label> dayLabel;
    std::shared_ptr<qk::Label> monthLable;
    std::shared_ptr<qk::Label> nongLiLabel;
    std::shared_ptr<qk::Label> weekLabel;
    std::shared_ptr<qk::Label> weatherLabel;
    std::shared_ptr<qk::Label> timeLabel;
    std::shared_ptr<qk::Label> contentLabel;
    std::shared_ptr<qk::Button> AddButton;
    std::shared_ptr<qk::Label> LineLabel;
    std::shared_ptr<qk::Button> touchAction;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    // The frames of a 320-point widget moved and sized for the screen's width.
    void layoutForScreenWidth(double width);
    void loadWeather(int dayOfMonth);
    // Shows the line; when it is wider than its label, the weather takes the weekday's place
    // and the weekday moves up beside the double hour.
    void showWeatherLine(const std::string& line);
    void openURL(const std::string& url);

    std::string m_JTType { "0" };
    std::shared_ptr<int> m_life { std::make_shared<int>(0) };
    // The weather line's request.
    std::shared_ptr<qk::RequestQueue> m_weatherQueue;
};
