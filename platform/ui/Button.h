#pragma once

#include "platform/graphics/Font.h"
#include "platform/graphics/Text.h"
#include "platform/ui/Control.h"

#include <map>
#include <optional>

namespace qk {

// A custom button: a background picture, a picture and a title, each chosen by state. A state
// without its own value shows the normal one.
class Button : public Control {
public:
    Button();
    explicit Button(const Rect& frame);

    void setTitle(Text title, unsigned state = Normal);
    // The title as written, and with its runs.
    std::string title(unsigned state = Normal) const;
    Text titleRuns(unsigned state = Normal) const;
    std::string currentTitle() const { return title(state()); }
    void setTitleColor(const Color& color, unsigned state = Normal);
    Color titleColor(unsigned state = Normal) const;
    void setImage(Image image, unsigned state = Normal);
    Image image(unsigned state = Normal) const;
    void setBackgroundImage(Image image, unsigned state = Normal);
    Image backgroundImage(unsigned state = Normal) const;
    const Font& titleFont() const { return m_font; }
    void setTitleFont(const Font& font);

    Size sizeThatFits(Size size) const override;
    std::string className() const override { return "Button"; }

protected:
    void drawRect(GraphicsContext& context, const Rect& rect) override;
    std::string dumpDetails() const override;

private:
    template <typename T> static std::optional<T> lookUp(const std::map<unsigned, T>& values, unsigned state);

    std::map<unsigned, Text> m_titles;
    std::map<unsigned, Color> m_titleColors;
    std::map<unsigned, Image> m_images;
    std::map<unsigned, Image> m_backgroundImages;
    Font m_font = Font::systemFont(15);
};

} // namespace qk
