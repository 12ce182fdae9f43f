#include "platform/ui/Button.h"

#include "platform/foundation/Strings.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/TextLayout.h"

#include <algorithm>

namespace qk {

Button::Button()
    : Button(Rect {})
{
}

Button::Button(const Rect& frame)
    : Control(frame)
{
}

template <typename T> std::optional<T> Button::lookUp(const std::map<unsigned, T>& values, unsigned state)
{
    // The exact state first; a highlighted selected button next looks for its selected look.
    for (unsigned candidate : { state, state & ~unsigned(Highlighted), state & ~unsigned(Disabled), unsigned(Normal) })
        if (auto it = values.find(candidate); it != values.end())
            return it->second;
    return std::nullopt;
}

void Button::setTitle(Text title, unsigned state)
{
    m_titles[state] = std::move(title);
    setNeedsDisplay();
}

std::string Button::title(unsigned state) const
{
    return titleRuns(state).string();
}

Text Button::titleRuns(unsigned state) const
{
    return lookUp(m_titles, state).value_or(Text {});
}

void Button::setTitleColor(const Color& color, unsigned state)
{
    m_titleColors[state] = color;
    setNeedsDisplay();
}

Color Button::titleColor(unsigned state) const
{
    return lookUp(m_titleColors, state).value_or(Color::white());
}

void Button::setImage(Image image, unsigned state)
{
    m_images[state] = std::move(image);
    setNeedsDisplay();
}

Image Button::image(unsigned state) const
{
    return lookUp(m_images, state).value_or(Image {});
}

void Button::setBackgroundImage(Image image, unsigned state)
{
    m_backgroundImages[state] = std::move(image);
    setNeedsDisplay();
}

Image Button::backgroundImage(unsigned state) const
{
    return lookUp(m_backgroundImages, state).value_or(Image {});
}

void Button::setTitleFont(const Font& font)
{
    if (font == m_font)
        return;
    m_font = font;
    setNeedsDisplay();
}

Size Button::sizeThatFits(Size) const
{
    unsigned s = state();
    Size imageSize = image(s).size();
    Text text = titleRuns(s);
    Size textSize = text.empty() ? Size {} : TextLayout::measure(text, m_font);
    Size content { imageSize.width + textSize.width, std::max(imageSize.height, textSize.height) };
    Size background = backgroundImage(s).size();
    return { std::max(content.width, background.width), std::max(content.height, background.height) };
}

void Button::drawRect(GraphicsContext& context, const Rect& rect)
{
    unsigned s = state();
    if (Image background = backgroundImage(s))
        context.drawImage(background, rect);
    Image picture = image(s);
    Text text = titleRuns(s);
    // A title far longer than one line is cut before it is measured and laid out, so that a title
    // of megabytes costs what one of a line does.
    TextLayout::Options oneLine;
    oneLine.width = rect.width();
    oneLine.maxLines = 1;
    if (auto showable = TextLayout::showableCharacters(m_font, oneLine)) {
        if (std::size_t length = utf8::length(text.string()); length > *showable) {
            std::string shown = text.shown();
            text = shownAsIs(TextLayout::shownPart(shown, utf8::length(shown), *showable, LineBreak::TruncateMiddle));
        }
    }
    Size imageSize = picture.size();
    if (imageSize.width > rect.width() || imageSize.height > rect.height()) {
        double fit = std::min(rect.width() / imageSize.width, rect.height() / imageSize.height);
        imageSize = { imageSize.width * fit, imageSize.height * fit };
    }
    Size textSize = text.empty() ? Size {} : TextLayout::measure(text, m_font);
    textSize.width = std::min(textSize.width, rect.width() - imageSize.width);
    // Picture and title sit side by side, centred together.
    double x = rect.x() + (rect.width() - imageSize.width - textSize.width) / 2;
    if (picture)
        context.drawImage(
            picture, { x, rect.y() + (rect.height() - imageSize.height) / 2, imageSize.width, imageSize.height });
    if (!text.empty()) {
        context.setFillColor(titleColor(s));
        Rect box { x + imageSize.width, rect.y() + (rect.height() - textSize.height) / 2, textSize.width,
            textSize.height };
        context.drawText(text, box, m_font, LineBreak::TruncateMiddle, TextAlignment::Center);
    }
    if ((s & Highlighted) && !lookUp(m_images, unsigned(Highlighted))
        && !lookUp(m_backgroundImages, unsigned(Highlighted)) && (picture || backgroundImage(s))) {
        // Without pictures of its own for the pressed state, a pressed button darkens.
        context.setFillColor(Color::black().withAlpha(0.3));
        context.fillRect(rect);
    }
}

std::string Button::dumpDetails() const
{
    std::string out;
    if (Text t = titleRuns(state()); !t.empty())
        out = "title=" + quoted(t.shown());
    std::string flags = Control::dumpDetails();
    if (!flags.empty())
        out += out.empty() ? flags : " " + flags;
    return out;
}

} // namespace qk
