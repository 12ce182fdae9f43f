#pragma once

#include "platform/ui/Animation.h"
#include "platform/ui/ViewController.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qk {
class Button;
}

class SVRootScrollView;
class SVTopScrollView;

// The twelve double hours of the day the almanac page shows: a strip of tabs over a pager with
// one page per hour. Opened from the almanac page's lucky-hour row with the day's pillar, its
// number and the hour verdicts; it starts at the tab of the clock's hour.
class QKVaRirShowViewController : public qk::ViewController {
public:
    QKVaRirShowViewController() = default;

    const std::string& riTianGanString() const { return m_riTianGanString; }
    void setRiTianGanString(std::string pillar) { m_riTianGanString = std::move(pillar); }
    const std::string& riTianGanNum() const { return m_riTianGanNum; }
    void setRiTianGanNum(std::string number) { m_riTianGanNum = std::move(number); }
    const std::vector<std::string>& vaRirXiangChongMutArray() const { return m_vaRirXiangChongMutArray; }
    void setVaRirXiangChongMutArray(std::vector<std::string> verdicts)
    {
        m_vaRirXiangChongMutArray = std::move(verdicts);
    }
    const std::vector<std::string>& shiChenArray() const { return m_shiChenArray; }

    // The ten hour stems of the day, the 子 hour's first; none when the pillar starts with no stem.
    std::optional<std::array<std::string_view, 10>> getShiChen() const;
    std::optional<std::array<std::string_view, 10>> getShiChenT() const;

    // Closes the page with a reveal from the left.
    void pressback();
    // The 0.6-s reveal the page comes in with (from the right) and leaves with (from the left),
    // on the navigation controller's view.
    static void addRevealTransition(qk::View& navigationView, qk::TransitionSubtype from);

    std::shared_ptr<qk::Button> backBtn;
    std::shared_ptr<qk::View> blackBar;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    std::string m_riTianGanString;
    std::string m_riTianGanNum;
    std::vector<std::string> m_vaRirXiangChongMutArray;
    std::vector<std::string> m_shiChenArray;
    // The pager of this opening; the next opening replaces the shared one.
    std::shared_ptr<SVRootScrollView> m_pager;
};
