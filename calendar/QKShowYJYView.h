#pragma once

#include "platform/ui/View.h"

#include <string>
#include <vector>

// A transparent view over one activity line. It can flow a list of activity words in lines,
// the pointed-out one in red; the day page gives it no words, so it serves as a tap area.
class QKShowYJYView : public qk::View {
public:
    explicit QKShowYJYView(const qk::Rect& frame);

    const std::vector<std::string>& allItems() const { return m_allItems; }
    void setAllItems(std::vector<std::string> items) { m_allItems = std::move(items); }
    const std::string& zrkey() const { return m_zrkey; }
    void setZrkey(std::string key) { m_zrkey = std::move(key); }
    const std::string& zrText() const { return m_zrText; }
    void setZrText(std::string text) { m_zrText = std::move(text); }
    void ShowView() { setNeedsDisplay(); }

    // Where each word goes: lines of 19 points, a word 16 points per character wide and followed
    // by a gap of 10, a word that would pass the width starting a new line at x = 1, the block
    // centred vertically.
    struct Placed {
        std::string word;
        qk::Point origin;
        bool pointedOut = false;
    };
    static std::vector<Placed> placeItems(
        const std::vector<std::string>& items, const std::string& zrText, qk::Size size);

    std::string className() const override { return "QKShowYJYView"; }

protected:
    void drawRect(qk::GraphicsContext& context, const qk::Rect& rect) override;

private:
    std::vector<std::string> m_allItems;
    std::string m_zrkey;
    std::string m_zrText;
};
