#pragma once

#include "platform/foundation/PropertyList.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/ui/Forward.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qk {
class Button;
class ImageView;
class Label;
class TableViewCell;
} // namespace qk

// The rows of the information page, one cell per card kind, each built from its card row.
// The page passes what a row's controls call; a control that passes data carries it in its
// title (packed page strings) or its tag (hot-news lines 201-205).
namespace CardRows {

// Colours of the rows.
qk::Color titleColor(); // (54, 53, 53)
qk::Color bodyColor(); // (112, 111, 111)
qk::Color hotTitleColor(); // (51, 51, 51)
qk::Color hotNumberColor(); // (197, 28, 59)
qk::Color separatorColor(); // (228, 228, 228) at half alpha
// A hairline: 1/3 point on the 414-point phone, else 0.5.
double hairline();

using Action = std::function<void()>;
using SenderAction = std::function<void(qk::Button&)>;

// What the row controls call.
struct Actions {
    Action PressButtonLishijint, webViewHistoryToday, PressButtonXiaohua, xianxing, setCityName;
    Action DoNewsList, newsInfoDescription, pressButtonXingZuo, linkAction, openMoviesList;
    Action hotNewsList, freshOne, viewTapped, openHaoDouList;
    SenderAction openMovie, hotAction;
};

// W: the screen width; the rows are as wide as the table.
struct Layout {
    double screenWidth = 320;
    double rowWidth = 310;
};

// History picture: the day's picture from the content server's historys/<MMdd>/ folder.
std::shared_ptr<qk::TableViewCell> historyPicture(
    const Layout& layout, const std::string& monthDay, const std::string& imageUrlString, const Actions& actions);
// "1" history text, "2" joke, "3" restriction.
std::shared_ptr<qk::TableViewCell> textRow(
    const Layout& layout, const std::string& id, const qk::Plist& card, const Actions& actions);
// The title card `id` shows once it has come ("历史", "新闻", "星座运势" …), which its slot shows
// before; "" for the ad slots.
std::string title(const std::string& id);
// A slot whose card has not arrived, `height` points high: the card's title and, in its body line,
// why it is empty.
std::shared_ptr<qk::TableViewCell> emptyRow(
    const Layout& layout, const std::string& id, const std::string& why, double height);
// "8": five item lines from item `hotNum` on.
std::shared_ptr<qk::TableViewCell> hotNews(
    const Layout& layout, const qk::Plist& card, int hotNum, const Actions& actions);
// "4".
std::shared_ptr<qk::TableViewCell> news(const Layout& layout, const qk::Plist& card, const Actions& actions);
// "5".
std::shared_ptr<qk::TableViewCell> xingZuo(const Layout& layout, const qk::Plist& card, const Actions& actions);
// "6": the first ad network's ad.
std::shared_ptr<qk::TableViewCell> nativeAd(const Layout& layout, const qk::Plist& card, const Actions& actions);
// "7".
std::shared_ptr<qk::TableViewCell> movies(const Layout& layout, const qk::Plist& card, const Actions& actions);
// "9": the second ad network's ad.
std::shared_ptr<qk::TableViewCell> gdtNativeAd(const Layout& layout, const qk::Plist& card, const Actions& actions);
// "10".
std::shared_ptr<qk::TableViewCell> recipes(const Layout& layout, const qk::Plist& card, const Actions& actions);

// The sign's name of a star-sign index text ("0" 白羊座 … "11" 双鱼座); "" for anything else.
std::string signName(const std::string& index);
// The packed page string of a movie and of a recipe.
std::string moviePage(const qk::Plist& movie);
std::string recipePage(const qk::Plist& recipe);

} // namespace CardRows
