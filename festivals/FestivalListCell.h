#pragma once

#include "platform/graphics/Color.h"
#include "platform/graphics/TextLayout.h"
#include "platform/ui/TableViewCell.h"

#include <array>
#include <memory>
#include <string>

namespace qk {
class Label;
class View;
} // namespace qk

// A row of the festival and holiday lists: up to four texts on two lines, and a faint band that
// marks the row chosen last. The labels are made once and refilled when the row is reused.
class FestivalListCell : public qk::TableViewCell {
public:
    struct Text {
        std::string text;
        qk::Rect frame;
        double fontSize = 14;
        qk::Color color;
        qk::TextAlignment alignment = qk::TextAlignment::Left;
    };

    explicit FestivalListCell(std::string reuseIdentifier);

    // Label i is named "<reuse identifier>.i" so tests find each text.
    void show(const std::array<Text, 4>& texts);
    void setBandShown(bool shown);
    bool bandShown() const;
    qk::Label& label(int index) { return *m_labels.at(index); }

private:
    std::array<std::shared_ptr<qk::Label>, 4> m_labels;
    std::shared_ptr<qk::View> m_band;
};
