#include "festivals/FestivalListCell.h"

#include "platform/graphics/Font.h"
#include "platform/graphics/TextLayout.h"
#include "platform/ui/Label.h"

FestivalListCell::FestivalListCell(std::string reuseIdentifier)
    : qk::TableViewCell(qk::TableViewCellStyle::Default, reuseIdentifier)
{
    setBackgroundColor(qk::Color::clear());
    setSelectionStyle(qk::TableViewCellSelectionStyle::None);
    m_band = std::make_shared<qk::View>(qk::Rect { 0, 0, 414, 44 });
    m_band->setName("band");
    m_band->setBackgroundColor(qk::Color::rgb255(12, 18, 252, 0.05));
    m_band->setHidden(true);
    contentView().addSubview(m_band);
    for (int index = 0; index < 4; ++index) {
        auto label = std::make_shared<qk::Label>(qk::Rect {});
        label->setName(reuseIdentifier + "." + std::to_string(index));
        label->setBackgroundColor(qk::Color::clear());
        contentView().addSubview(label);
        m_labels[index] = label;
    }
}

void FestivalListCell::show(const std::array<Text, 4>& texts)
{
    m_band->setFrame({ 0, 0, contentView().bounds().width(), contentView().bounds().height() });
    for (int index = 0; index < 4; ++index) {
        auto& label = *m_labels[index];
        label.setFrame(texts[index].frame);
        // Long holiday names would be cut off in their narrow column: they get a smaller font.
        double size = texts[index].fontSize;
        while (size > 9
            && qk::TextLayout::measure(texts[index].text, qk::Font::boldSystemFont(size)).width
                > texts[index].frame.width() - 4)
            size -= 1;
        label.setFont(qk::Font::boldSystemFont(size));
        label.setTextColor(texts[index].color);
        label.setTextAlignment(texts[index].alignment);
        label.setText(texts[index].text);
    }
}

void FestivalListCell::setBandShown(bool shown)
{
    m_band->setHidden(!shown);
}

bool FestivalListCell::bandShown() const
{
    return !m_band->isHidden();
}
