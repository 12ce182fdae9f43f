#pragma once

#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Geometry.h"

#include <functional>
#include <memory>
#include <string>

namespace qk {
class ImageView;
class Label;
class PickerView;
class TextView;
class Toolbar;
class View;
} // namespace qk

// What the star-sign pages share: their text height, their red labels and reading texts, the
// sign chooser and the way a slid-in page goes again.
namespace XingzuoViews {

// The height a reading text view is given: what its text needs wrapped at its width − 16, + 30
// (30 without text).
int textHeight(qk::TextView& view);

// A red label of the star-sign pages, named for tests.
std::shared_ptr<qk::Label> addLabel(qk::View& parent, const std::string& name, const qk::Rect& frame, double size = 15);
// A read-only, unscrolled red reading text on a clear background.
std::shared_ptr<qk::TextView> addReading(qk::View& parent, const std::string& name, const qk::Rect& frame);
// Sets `view`'s text and gives it the frame (x, y, width, text height); its bottom edge.
double placeReading(qk::TextView& view, const std::string& text, double x, double y, double width);

// A section under a reading: a thin line, a caption on a red tag, and the section's text.
struct Section {
    // Adds the views to `parent`, named `line`, `caption`, `picture` and `text`; `title` on the tag.
    static Section add(qk::View& parent, const std::string& line, const std::string& caption,
        const std::string& picture, const std::string& text, const std::string& title);
    // Lays the section out below `above` (the bottom edge of what precedes it) with `text`; the
    // line is `lineWidth` wide. Gives the section's bottom edge.
    double place(double above, const std::string& text, double lineWidth, double screenWidth) const;

    std::shared_ptr<qk::Label> line, caption;
    std::shared_ptr<qk::ImageView> picture;
    std::shared_ptr<qk::TextView> text;
};

// The sign chooser: a toolbar (Cancel, OK) above a wheel of the twelve signs, added to `host`
// unless its toolbar is showing there already. The buttons act only while `owner` lives.
struct Chooser {
    void show(qk::View& host, qk::Owner owner, std::function<void()> cancelPressed, std::function<void()> donePressed);
    void hide();
    // The wheel's row.
    long selectedSign() const;

    std::shared_ptr<qk::Toolbar> selectdateToolbar;
    std::shared_ptr<qk::PickerView> selectdatePickerview;
};

// Hides a slid-in page at once and reveals what lies under it from the left on its superview;
// the view stays where it is, to be slid in again.
void slideOut(qk::View& page);

} // namespace XingzuoViews
