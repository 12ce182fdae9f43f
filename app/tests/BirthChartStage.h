#pragma once

// The birth-chart pages' stage: the main screen with the real tools, calendar and birth-chart
// pages; the chart page may be a stand-in that keeps what it was given.
#include "MainScreenStage.h"
#include "pages/Subsystems.h"
#include "pages/arguments/QkSetSCBZvViewControllerArguments.h"
#include "platform/ui/Button.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Toolbar.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace birthstage {

using namespace mainscreen;

inline std::string sizeName()
{
    auto bounds = qk::Screen::main().bounds();
    return std::to_string(int(bounds.width())) + "x" + std::to_string(int(bounds.height()));
}

inline bool logged(MainScreenStage& stage, const std::string& text)
{
    auto log = stage.m_sandbox.logLines();
    return std::any_of(
        log.begin(), log.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

// The wheels of the lunar picker a page embeds.
inline qk::PickerView& lunarWheels(qk::View& picker)
{
    auto* wheels = dynamic_cast<qk::PickerView*>(picker.viewNamed("chineseDatePicker"));
    EXPECT_TRUE(wheels);
    return *wheels;
}

struct BirthChartRun {
    enum class Chart { StandIn, Real };

    explicit BirthChartRun(MainScreenStage::Options options, Chart chart = Chart::StandIn)
        : stage(std::move(options))
    {
        registerToolsPages();
        registerCalendarPages();
        registerBirthChartPages();
        if (chart == Chart::Real)
            return;
        // The chart page is a stand-in that keeps what it was given.
        PageRegistry::registerPage<QkSetSCBZvViewControllerArguments>("QkSetSCBZvViewController",
            [this](qk::ViewController&, const QkSetSCBZvViewControllerArguments& arguments) {
                auto made = std::make_shared<LeavableStandIn>("QkSetSCBZvViewController", arguments);
                stage.opened.push_back({ "QkSetSCBZvViewController", arguments, made });
                return made;
            });
    }
    // Launch (with the content server up or down) and 设置: the tools page.
    bool launch(bool serverDown = false)
    {
        if (serverDown)
            stage.server.server().stop();
        return stage.launch() && tap("btnshezhi");
    }
    bool tap(const std::string& name)
    {
        bool tapped = stage.harness->tap(name);
        stage.harness->advance(1);
        return tapped;
    }
    qk::ViewController* top() { return stage.app->navigation->topViewController(); }
    template <typename Page> Page* open(const std::string& entry)
    {
        EXPECT_TRUE(tap(entry));
        return dynamic_cast<Page*>(top());
    }
    // Turns a wheel of a picker by `rows` (positive: to later rows), as a mouse wheel would: one
    // row a step.
    void turn(qk::PickerView& picker, int component, int rows)
    {
        auto* shown = picker.viewForRow(picker.selectedRowInComponent(component), component);
        ASSERT_TRUE(shown);
        qk::Rect row = shown->bounds();
        qk::Point centre = shown->convertPointTo({ row.midX(), row.midY() }, nullptr);
        stage.harness->wheel(centre, rows);
        stage.harness->advance(1);
    }
    // Taps the item of a toolbar by its title: the pages' toolbars share their titles.
    bool tapItem(qk::Toolbar& toolbar, const std::string& title)
    {
        for (const auto& item : toolbar.items()) {
            if (item->title() != title || !item->button())
                continue;
            qk::Rect frame = item->button()->bounds();
            stage.harness->tap(item->button()->convertPointTo({ frame.midX(), frame.midY() }, nullptr));
            stage.harness->advance(1);
            return true;
        }
        return false;
    }
    const Opened* lastChart()
    {
        for (auto it = stage.opened.rbegin(); it != stage.opened.rend(); ++it) {
            if (it->page == "QkSetSCBZvViewController")
                return &*it;
        }
        return nullptr;
    }

    MainScreenStage stage;
};

} // namespace birthstage
