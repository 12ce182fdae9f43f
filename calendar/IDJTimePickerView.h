/*
 * Answers the wheel's layout questions from two fixed text lists, so the row counts follow the
 * lists. The choice is held only by the wheel's scroll position: picker()->selectedCellInScroll(0)
 * gives the index into hours(), and scroll 1 the index into minutes().
 */
#pragma once

#include "calendar/IDJPickerView.h"

#include <memory>
#include <string>
#include <vector>

// How long before an event to remind: hours and minutes on two finite wheel columns.
class IDJTimePickerView : public qk::View, private IDJPickerViewDelegate {
public:
    explicit IDJTimePickerView(const qk::Rect& frame);
    static std::shared_ptr<IDJTimePickerView> initWithFrame(const qk::Rect& frame);

    const std::vector<std::string>& hours() const { return m_hours; }
    const std::vector<std::string>& minutes() const { return m_minutes; }
    const std::shared_ptr<IDJPickerView>& picker() const { return m_picker; }

    std::string className() const override { return "IDJTimePickerView"; }

private:
    // Any scroll but 0 means minutes; the two-part width ratio below gives the wheel columns 0 and
    // 1.
    const std::vector<std::string>& list(unsigned scroll) const { return scroll == 0 ? m_hours : m_minutes; }

    unsigned numberOfCellsInScroll(unsigned scroll) override { return unsigned(list(scroll).size()); }
    std::string scrollWidthProportion() override { return "1.8:1"; }
    unsigned numberOfCellsInVisible() override { return 4; }
    // Must stay below numberOfCellsInVisible, or the wheel gets no columns.
    unsigned selectionPosition() override { return 2; }
    void viewForCell(unsigned cell, unsigned scroll, qk::TableViewCell& reusingCell) override;
    void didSelectCell(unsigned cell, unsigned scroll) override;

    std::vector<std::string> m_hours { "0小时", "1小时", "2小时", "3小时" };
    std::vector<std::string> m_minutes { "5分", "10分", "15分", "30分" };
    std::shared_ptr<IDJPickerView> m_picker;
};
