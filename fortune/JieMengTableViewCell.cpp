#include "fortune/JieMengTableViewCell.h"

#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"

JieMengTableViewCell::JieMengTableViewCell()
    : qk::TableViewCell(qk::TableViewCellStyle::Default, kIdentifier)
{
    setBackgroundColor(qk::Color::clear());
    double extra = qk::Screen::main().bounds().width() - 320;
    const double xs[3] = { 10, 112 + extra / 2, 214 + extra };
    for (int i = 0; i < 3; ++i) {
        auto button = std::make_shared<qk::Button>(qk::Rect { xs[i], 5, 96, 34 });
        button->setTag(i + 1);
        button->setTitleColor(qk::Color { 0.72, 0.09, 0.09, 1 });
        button->setTitleColor(qk::Color::white(), qk::Highlighted);
        // Six characters: five of a name and the mark of a longer one.
        button->setTitleFont(qk::Font::systemFont(14));
        button->setBackgroundColor(qk::Color { 1, 1, 1, 0.75 });
        contentView().addSubview(button);
        m_buttons[std::size_t(i)] = button;
    }
}
