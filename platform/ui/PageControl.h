#pragma once

#include "platform/ui/Control.h"

namespace qk {

// A row of dots, one per page, the current one stronger. A tap right of the current dot goes a
// page on, left of it a page back, and sends ValueChanged.
class PageControl : public Control {
public:
    using Control::Control;

    int numberOfPages() const { return m_pages; }
    void setNumberOfPages(int pages);
    int currentPage() const { return m_current; }
    // Set by code: no ValueChanged.
    void setCurrentPage(int page);
    bool hidesForSinglePage() const { return m_hidesForSinglePage; }
    void setHidesForSinglePage(bool hides);
    const Color& pageIndicatorTintColor() const { return m_tint; }
    void setPageIndicatorTintColor(const Color& color);
    const Color& currentPageIndicatorTintColor() const { return m_currentTint; }
    void setCurrentPageIndicatorTintColor(const Color& color);

    // Where each dot sits, in bounds coordinates: decided here, painted by drawRect.
    std::vector<Rect> dotFrames() const;
    Size sizeForNumberOfPages(int pages) const;

    void touchesEnded(const Touches& touches) override;
    std::string className() const override { return "PageControl"; }

    static constexpr double dotSize = 7;
    static constexpr double dotSpacing = 9;

protected:
    void drawRect(GraphicsContext& context, const Rect& rect) override;
    std::string dumpDetails() const override;

private:
    int m_pages = 0;
    int m_current = 0;
    bool m_hidesForSinglePage = false;
    Color m_tint = Color::rgb255(255, 255, 255, 0.35);
    Color m_currentTint = Color::white();
};

} // namespace qk
