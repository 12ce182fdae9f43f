#include "calendar/QKShowYJYView.h"

#include "platform/foundation/Strings.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/GraphicsContext.h"

QKShowYJYView::QKShowYJYView(const qk::Rect& frame)
    : qk::View(frame)
{
    setBackgroundColor(qk::Color::clear());
}

std::vector<QKShowYJYView::Placed> QKShowYJYView::placeItems(
    const std::vector<std::string>& items, const std::string& zrText, qk::Size size)
{
    constexpr double kLine = 19, kCharacter = 16, kGap = 10;
    std::vector<Placed> placed;
    double x = 1;
    int line = 0;
    for (const auto& item : items) {
        double width = kCharacter * double(qk::utf8::length(item));
        if (x > 1 && x + width > size.width) {
            x = 1;
            ++line;
        }
        placed.push_back({ item, { x, line * kLine }, !zrText.empty() && item == zrText });
        x += width + kGap;
    }
    int lines = placed.empty() ? 0 : line + 1;
    double top = (size.height - lines * kLine) / 2 - 4;
    for (auto& item : placed)
        item.origin.y += top;
    return placed;
}

void QKShowYJYView::drawRect(qk::GraphicsContext& context, const qk::Rect&)
{
    for (const auto& item : placeItems(m_allItems, m_zrText, bounds().size)) {
        context.setFillColor(item.pointedOut ? qk::Color::rgb255(255, 0, 0) : qk::Color::black());
        context.drawText(item.word, item.origin, qk::Font::systemFont(16));
    }
}
