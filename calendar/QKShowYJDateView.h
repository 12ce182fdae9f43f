#pragma once

#include "platform/ui/View.h"

class QKShowYJViewController;

// The day page's header with the date texts. A touch that ends on its left part, where the day
// number stands, opens the date picker.
class QKShowYJDateView : public qk::View {
public:
    explicit QKShowYJDateView(const qk::Rect& frame);

    // Not owned: the page owns this view.
    void setQkshowYjViewController(QKShowYJViewController* page) { m_page = page; }
    QKShowYJViewController* qkshowYjViewController() const { return m_page; }

    // The small triangle of a drop-down; the header does not draw it.
    static void drawDropDownButton(qk::GraphicsContext& context);
    // The part of the header whose touches open the picker, bounds excluded.
    static bool opensPicker(qk::Point point) { return point.x > 8 && point.x < 100 && point.y > 0 && point.y < 100; }

    std::string className() const override { return "QKShowYJDateView"; }

protected:
    void touchesEnded(const qk::Touches& touches) override;

private:
    QKShowYJViewController* m_page = nullptr;
};
