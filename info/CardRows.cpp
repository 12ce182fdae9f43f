#include "info/CardRows.h"

#include "engine/QKGlobalDevice.h"
#include "engine/QKGlobalScript.h"
#include "info/MoviesTableViewCell.h"
#include "info/WebImageLoading.h"
#include "pages/ViewKit.h"
#include "platform/foundation/Strings.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Image.h"
#include "platform/net/ServiceURLs.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include <algorithm>
#include <array>
#include <map>

namespace CardRows {

namespace {

constexpr std::array<const char*, 12> kSigns = { "白羊座", "金牛座", "双子座", "巨蟹座", "狮子座", "处女座", "天秤座",
    "天蝎座", "射手座", "摩羯座", "水瓶座", "双鱼座" };

std::shared_ptr<qk::TableViewCell> cell(const std::string& reuseIdentifier, const std::string& name)
{
    auto made = std::make_shared<qk::TableViewCell>(qk::TableViewCellStyle::Default, reuseIdentifier);
    made->setName(name);
    made->setSelectionStyle(qk::TableViewCellSelectionStyle::None);
    made->setBackgroundColor(qk::Color::white());
    made->contentView().setBackgroundColor(qk::Color::white());
    return made;
}

// The cards' labels and buttons are found by their tags, most of them unnamed.
std::shared_ptr<qk::Label> label(qk::View& parent, const qk::Rect& frame, int tag, const qk::Text& text,
    const qk::Font& font, const qk::Color& color)
{
    auto made = ViewKit::label(parent, "", frame, font, color);
    made->setTag(tag);
    made->setText(text);
    return made;
}

std::shared_ptr<qk::Button> button(
    qk::View& parent, const qk::Rect& frame, int tag, const std::string& name, Action action)
{
    auto made = ViewKit::button(parent, name, frame, qk::Owner(), [action = std::move(action)] {
        if (action)
            action();
    });
    made->setTag(tag);
    return made;
}

std::shared_ptr<qk::Button> senderButton(
    qk::View& parent, const qk::Rect& frame, int tag, const std::string& name, SenderAction action)
{
    auto made = ViewKit::button(parent, name, frame);
    made->setTag(tag);
    made->addTarget(qk::ControlEvent::TouchUpInside, qk::Owner(), [action = std::move(action)](qk::Control& sender) {
        if (action)
            action(static_cast<qk::Button&>(sender));
    });
    return made;
}

// A picture from the network through the download cache; the placeholder (if any) until it comes.
// With a canvas the picture is centred on it first, so every picture fills its frame alike.
std::shared_ptr<qk::ImageView> picture(qk::View& parent, const qk::Rect& frame, int tag, const std::string& url,
    const char* placeholder, std::optional<qk::Size> canvas = {})
{
    auto view = ViewKit::picture(parent, "", frame);
    view->setTag(tag);
    view->setContentMode(qk::ContentMode::AspectFill);
    view->setClipsToBounds(true);
    qk::Image shownFirst = placeholder ? qk::Image::named(placeholder) : qk::Image();
    if (canvas)
        sd_setImageWithURLFromFrame(*view, url, shownFirst, *canvas);
    else
        view->setImageWithURL(url, shownFirst);
    return view;
}

void separator(qk::View& parent, const qk::Rect& frame, const std::string& name = {})
{
    auto line = parent.add<qk::Label>(frame);
    line->setName(name);
    line->setBackgroundColor(separatorColor());
}

void moreIcon(qk::View& parent, const Layout& layout)
{
    ViewKit::picture(parent, "", { layout.screenWidth - 35, 13, 21, 18 }, "更多新闻.png");
}

// The header line of a card: its picture and its name.
void header(qk::View& parent, const std::string& icon, const std::string& title, int titleTag = 102)
{
    if (!icon.empty())
        ViewKit::picture(parent, "", { 14, 13, 18, 18 }, icon.c_str());
    label(parent, { icon.empty() ? 16.0 : 38.0, 11, 120, 22 }, titleTag, title, qk::Font::boldSystemFont(15),
        titleColor());
}

std::string text(const qk::Plist& card, std::size_t index)
{
    return card.at(index).string();
}

bool wide()
{
    return QKGlobal::isIPhone6() || QKGlobal::isIPhone6Plus();
}

} // namespace

qk::Color titleColor()
{
    return qk::Color::rgb255(54, 53, 53);
}

qk::Color bodyColor()
{
    return qk::Color::rgb255(112, 111, 111);
}

qk::Color hotTitleColor()
{
    return qk::Color::rgb255(51, 51, 51);
}

qk::Color hotNumberColor()
{
    return qk::Color::rgb255(197, 28, 59);
}

qk::Color separatorColor()
{
    return qk::Color::rgb255(228, 228, 228, 0.5);
}

double hairline()
{
    return QKGlobal::isIPhone6Plus() ? 1.0 / 3 : 0.5;
}

std::string signName(const std::string& index)
{
    for (std::size_t i = 0; i < kSigns.size(); ++i)
        if (index == std::to_string(i))
            return kSigns[i];
    return "";
}

std::string moviePage(const qk::Plist& movie)
{
    return qk::ServiceURLs::url(qk::Service::Partners, "view.shtml?do=info&account=liting&mid=")
        + movie.get("mid").string() + "$*$" + movie.get("pic").string() + "#*#" + movie.get("title").string();
}

std::string recipePage(const qk::Plist& recipe)
{
    return recipe.get("Url").string() + "$*$" + recipe.get("Cover").string() + "#*#" + recipe.get("Title").string();
}

std::shared_ptr<qk::TableViewCell> historyPicture(
    const Layout& layout, const std::string& monthDay, const std::string& imageUrlString, const Actions& actions)
{
    auto row = cell("CityCellTableViewCell", "historyPicture");
    auto& content = row->contentView();
    double W = layout.screenWidth;
    std::string url = imageUrlString.empty()
        ? std::string()
        : qk::ServiceURLs::url(qk::Service::Content, "historys/" + monthDay + "/" + imageUrlString);
    picture(content, { 5, 5, W - 21, W / 320 * 140 }, 0, url, "无图.jpg");
    button(content, { 5, 0, W - 21, W / 320 * 140 }, 0, "PressButtonLishijint", actions.PressButtonLishijint);
    return row;
}

namespace {

// A card of a title and one line of text.
std::shared_ptr<qk::TableViewCell> titleAndLine(
    const Layout& layout, const std::string& id, const std::string& title, const qk::Text& line, double height = 80)
{
    auto row = cell("CellTableIdentifier", "card" + id);
    auto& content = row->contentView();
    double W = layout.screenWidth;
    label(content, { 16, 11, 120, 22 }, 102, title, qk::Font::boldSystemFont(15), titleColor());
    double x = wide() ? 15 : 8;
    double width = wide() ? W - 16 - 22 : W - 16;
    auto body = label(content, { x, 40, std::min(width, layout.rowWidth - x - 8), 30 }, 105, line,
        qk::Font::systemFont(15), titleColor());
    body->setName("text" + id);
    separator(content, { 8, height - 1, W - 30, hairline() }, "lineLabel");
    return row;
}

} // namespace

std::shared_ptr<qk::TableViewCell> textRow(
    const Layout& layout, const std::string& id, const qk::Plist& card, const Actions& actions)
{
    if (card.isNull())
        return titleAndLine(layout, id, "", "");
    std::string line = qk::utf8::substring(text(card, 3), 2);
    // The joke's title is classical Chinese, like the built-in jokes.
    auto row = titleAndLine(
        layout, id, text(card, 2), id == "2" ? qk::inWordsOf(line, QKGlobal::kJokeWords) : qk::Text(line));
    auto& content = row->contentView();
    double W = layout.screenWidth;
    Action tap = id == "1" ? actions.PressButtonLishijint : id == "2" ? actions.PressButtonXiaohua : actions.xianxing;
    const char* tapName = id == "1" ? "PressButtonLishijint" : id == "2" ? "PressButtonXiaohua" : "xianxing";
    button(content, { 0, 0, layout.rowWidth, 80 }, 106, tapName, tap);
    if (id == "1" || id == "3") {
        moreIcon(content, layout);
        button(content, { W - 55, 8, 51, 30 }, 104, id == "1" ? "webViewHistoryToday" : "setCityName",
            id == "1" ? actions.webViewHistoryToday : actions.setCityName);
    }
    return row;
}

std::string title(const std::string& id)
{
    static const std::map<std::string, std::string> titles {
        { "1", "历史" },
        { "2", "幽默" },
        { "3", "限行" },
        { "4", "新闻" },
        { "5", "星座运势" },
        { "7", "热门电影" },
        { "8", "热点新闻" },
        { "10", "美食菜谱" },
    };
    auto found = titles.find(id);
    return found == titles.end() ? "" : found->second;
}

std::shared_ptr<qk::TableViewCell> emptyRow(
    const Layout& layout, const std::string& id, const std::string& why, double height)
{
    auto row = titleAndLine(layout, id, title(id), why, height);
    if (auto* line = row->viewNamed("text" + id))
        line->setName("emptyText" + id);
    return row;
}

std::shared_ptr<qk::TableViewCell> hotNews(
    const Layout& layout, const qk::Plist& card, int hotNum, const Actions& actions)
{
    auto row = cell("InformationTableViewCell", "card8");
    auto& content = row->contentView();
    double W = layout.screenWidth;
    double w = layout.rowWidth;
    label(content, { 16, 12, 65, 22 }, 102, title("8"), qk::Font::boldSystemFont(15), titleColor());
    moreIcon(content, layout);
    button(content, { W - 47, 0, 45, 43 }, 104, "hotNewsList", actions.hotNewsList);
    auto fresh = button(content, { W - 95, 0, 45, 43 }, 0, "freshOne", actions.freshOne);
    fresh->setTitle("换一批");
    fresh->setTitleFont(qk::Font::systemFont(13));
    fresh->setTitleColor(qk::Color::lightGray());
    for (int k = 1; k <= 5; ++k) {
        int n = hotNum + k - 1;
        qk::Plist item = card.at(std::size_t(n));
        if (item.isNull())
            continue;
        double y = 48 + 35 * (k - 1);
        label(content, { 16, y, 45, 30 }, 0, "HOT" + std::to_string(n), qk::Font::systemFont(12), hotNumberColor())
            ->setName("hot" + std::to_string(k));
        auto title = label(content, { 66, y, w - 66 - 16, 30 }, 300 + k, item.get("title").string(),
            qk::Font::systemFont(15), hotTitleColor());
        title->setName("hotTitle" + std::to_string(k));
        senderButton(content, { 16, y, w - 32, 30 }, 200 + k, "hotAction" + std::to_string(k), actions.hotAction);
        separator(content, { 16, y + 30, W - 30, hairline() });
    }
    return row;
}

std::shared_ptr<qk::TableViewCell> news(const Layout& layout, const qk::Plist& card, const Actions& actions)
{
    auto row = cell("CellTableIdentifier", "card4");
    auto& content = row->contentView();
    double W = layout.screenWidth;
    header(content, "新闻.png", text(card, 2));
    button(content, { W - 54, 4, 44, 34 }, 104, "DoNewsList", actions.DoNewsList);
    moreIcon(content, layout);
    std::string pictureURL = text(card, 3);
    if (!pictureURL.empty()) {
        double x = layout.rowWidth - 14 - 100;
        picture(content, { x, 50, 100, 68 }, 105, pictureURL, "photo.png", kWebImageIconSize);
        label(content, { 14, 44, x - 22, 30 }, 106, text(card, 4), qk::Font::systemFont(15), titleColor());
        auto body = label(content, { 14, 72, x - 22, 48 }, 107, text(card, 6), qk::Font::systemFont(14), bodyColor());
        body->setNumberOfLines(0);
    } else {
        double extra = W - 320;
        label(content, { 14, 44, 293 + extra, 30 }, 106, text(card, 4), qk::Font::systemFont(15), titleColor());
        auto body
            = label(content, { 14, 74, 280 + extra, 45 }, 107, text(card, 6), qk::Font::systemFont(14), bodyColor());
        body->setNumberOfLines(0);
    }
    button(content, { 0, 40, layout.rowWidth, 100 }, 108, "newsInfoDescription", actions.newsInfoDescription);
    return row;
}

std::shared_ptr<qk::TableViewCell> xingZuo(const Layout& layout, const qk::Plist& card, const Actions& actions)
{
    auto row = cell("CellTableIdentifier", "card5");
    auto& content = row->contentView();
    double shift = (layout.screenWidth - 320) / 2;
    header(content, "", title("5"), 0);
    label(content, { 100 + shift, 11, 100, 22 }, 113, signName(text(card, 1)), qk::Font::boldSystemFont(15),
        hotNumberColor())
        ->setName("xingzuoName");
    const char* words[4] = { "综合", "爱情", "工作", "理财" };
    for (int i = 0; i < 4; ++i) {
        double x = i % 2 == 0 ? 16 : 166 + shift;
        double y = i < 2 ? 57 : 82;
        auto word = label(content, { x, y, 40, 20 }, 0, words[i], qk::Font::systemFont(14), bodyColor());
        word->setName(i == 1 ? "loveLabel" : i == 3 ? "liCaiLabel" : "");
        int count = std::clamp(int(qk::intValue(text(card, 2 + std::size_t(i)))), 0, 5);
        double startX = i % 2 == 0 ? 60 : 212 + shift;
        for (int s = 0; s < count; ++s) {
            ViewKit::picture(content, "star" + std::to_string(i + 1), { startX + 13 * s, y + 3, 13, 14 }, "红星.png");
        }
    }
    label(content, { 16, 108, 140, 22 }, 110, "幸运颜色：" + text(card, 6), qk::Font::systemFont(14), bodyColor())
        ->setName("lukyNumberLabel");
    label(content, { 166 + shift, 108, 140, 22 }, 111, "幸运数字：" + text(card, 7), qk::Font::systemFont(14),
        bodyColor())
        ->setName("lukyNumLabel");
    button(content, { 0, 0, layout.rowWidth, 140 }, 112, "pressButtonXingZuo", actions.pressButtonXingZuo);
    return row;
}

std::shared_ptr<qk::TableViewCell> nativeAd(const Layout& layout, const qk::Plist& card, const Actions& actions)
{
    auto row = cell("CellTableIdentifier", "card6"); // a NativeAdTableViewCell
    auto& content = row->contentView();
    double W = layout.screenWidth;
    header(content, "新闻.png", text(card, 2), 106);
    double x = wide() ? 16 : 14;
    auto icon = picture(content, { x, 48, 80, 80 }, 101, text(card, 4), "photo.png");
    icon->setName("nativeImageView");
    icon->setCornerRadius(5);
    double labelX = x + 90;
    double width = layout.rowWidth - labelX - 12;
    label(content, { labelX, 46, width, 24 }, 102, text(card, 5), qk::Font::systemFont(15), titleColor())
        ->setName("nativeTitleLabel");
    auto body = label(content, { labelX, 72, width, 56 }, 103, text(card, 6), qk::Font::systemFont(14), bodyColor());
    body->setName("nativeContentLabel");
    body->setNumberOfLines(0);
    body->setLineBreakMode(qk::LineBreak::WordWrap);
    separator(content, { 8, 139, W - 30, hairline() }, "lineLabel");
    button(content, { 0, 0, layout.rowWidth, 140 }, 104, "linkAction", actions.linkAction);
    return row;
}

std::shared_ptr<qk::TableViewCell> movies(const Layout& layout, const qk::Plist& card, const Actions& actions)
{
    auto row = std::make_shared<MoviesTableViewCell>(layout.screenWidth, layout.rowWidth);
    row->moreButton->addTarget(
        qk::ControlEvent::TouchUpInside, qk::Owner(), [action = actions.openMoviesList](qk::Control&) {
            if (action)
                action();
        });
    for (std::size_t k = 0; k < 3; ++k) {
        qk::Plist movie = card.at(k + 1);
        row->filmImageView[k]->setHidden(movie.isNull());
        row->filmNameLabel[k]->setHidden(movie.isNull());
        row->filmButton[k]->setHidden(movie.isNull());
        if (movie.isNull())
            continue;
        row->filmImageView[k]->setImageWithURL(movie.get("pic").string(), qk::Image());
        row->filmNameLabel[k]->setText(movie.get("title").string());
        row->filmButton[k]->setTitle(moviePage(movie));
        row->filmButton[k]->addTarget(
            qk::ControlEvent::TouchUpInside, qk::Owner(), [action = actions.openMovie](qk::Control& sender) {
                if (action)
                    action(static_cast<qk::Button&>(sender));
            });
    }
    return row;
}

std::shared_ptr<qk::TableViewCell> gdtNativeAd(const Layout& layout, const qk::Plist& card, const Actions& actions)
{
    auto row = cell("GDTNativeAdTableViewCell", "card9");
    auto& content = row->contentView();
    double W = layout.screenWidth;
    double height = W / 320 * 180;
    label(content, { 16, 8, 200, 22 }, 0, text(card, 2), qk::Font::boldSystemFont(15), titleColor())
        ->setName("titleLable");
    label(content, { layout.rowWidth - 50, 8, 40, 22 }, 0, text(card, 4), qk::Font::systemFont(12), bodyColor());
    picture(content, { 14, 36, layout.rowWidth - 28, height - 80 }, 0, text(card, 1), nullptr)
        ->setName("nativeImageView");
    auto body = label(content, { 16, height - 40, layout.rowWidth - 32, 34 }, 0, text(card, 3),
        qk::Font::systemFont(14), bodyColor());
    body->setName("contentLabel");
    body->setNumberOfLines(2);
    body->setLineBreakMode(qk::LineBreak::WordWrap);
    button(content, { 0, 0, layout.rowWidth, height }, 0, "touchButton", actions.viewTapped);
    return row;
}

std::shared_ptr<qk::TableViewCell> recipes(const Layout& layout, const qk::Plist& card, const Actions& actions)
{
    auto row = cell("HaoDouCaiPuTableViewCell", "card10");
    auto& content = row->contentView();
    header(content, "", text(card, 1));
    moreIcon(content, layout);
    button(content, { layout.screenWidth - 55, 4, 51, 34 }, 0, "moreButton", actions.openHaoDouList);
    qk::Plist items = card.at(2);
    double slot = (layout.rowWidth - 20) / 3;
    for (std::size_t k = 1; k <= 3; ++k) {
        qk::Plist recipe = items.at(k - 1);
        if (recipe.isNull())
            continue;
        double x = 10 + slot * double(k - 1);
        picture(content, { x + 6, 42, slot - 12, 134 }, 0, recipe.get("Cover").string(), nullptr, kRecipeCoverSize)
            ->setName("HaoDouImageView" + std::to_string(k));
        auto name = label(
            content, { x, 180, slot, 22 }, 0, recipe.get("Title").string(), qk::Font::systemFont(13), titleColor());
        name->setName("HaoDouNameLabel" + std::to_string(k));
        name->setTextAlignment(qk::TextAlignment::Center);
        auto open
            = senderButton(content, { x, 42, slot, 160 }, 0, "HaoDouButton" + std::to_string(k), actions.openMovie);
        open->setTitle(recipePage(recipe));
        open->setTitleColor(qk::Color::clear());
    }
    return row;
}

} // namespace CardRows
