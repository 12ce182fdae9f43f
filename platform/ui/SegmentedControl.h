#pragma once

#include "platform/graphics/Font.h"
#include "platform/graphics/Text.h"
#include "platform/ui/Control.h"

#include <string>
#include <vector>

namespace qk {

// A row of titled segments, at most one selected. A tap selects its segment and sends
// ValueChanged; a selection set by code sends nothing. -1 selects no segment.
class SegmentedControl : public Control {
public:
    explicit SegmentedControl(std::vector<Text> titles = {});
    SegmentedControl(const Rect& frame, std::vector<Text> titles);

    int numberOfSegments() const { return int(m_titles.size()); }
    // As written, whoever's words it holds.
    std::string titleForSegmentAtIndex(int index) const;
    void setTitle(Text title, int index);
    void insertSegmentWithTitle(Text title, int index);
    void removeAllSegments();

    // A fixed width for one segment; 0 shares the width left among the segments without one.
    void setWidth(double width, int segment);
    double widthForSegmentAtIndex(int segment) const;

    int selectedSegmentIndex() const { return m_selected; }
    void setSelectedSegmentIndex(int index);
    // A momentary control shows the tap only while the finger is down.
    bool isMomentary() const { return m_momentary; }
    void setMomentary(bool momentary) { m_momentary = momentary; }
    const Color& tintColor() const { return m_tint; }
    void setTintColor(const Color& color);

    void touchesEnded(const Touches& touches) override;
    std::string className() const override { return "SegmentedControl"; }

protected:
    void drawRect(GraphicsContext& context, const Rect& rect) override;
    std::string dumpDetails() const override;

private:
    int segmentAt(Point point) const;
    std::vector<Rect> segmentRects(const Rect& rect) const;

    std::vector<Text> m_titles;
    std::vector<double> m_widths; // by segment; 0 or missing: shared
    int m_selected = -1;
    bool m_momentary = false;
    Color m_tint = Color::rgb255(0, 122, 255);
    Font m_font = Font::systemFont(13);
};

} // namespace qk
