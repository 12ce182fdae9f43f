/*
 * Turns the service's JSON text into an AWWallAnswer or returns the first error met. parse checks
 * the size, the outer shape and the control object, then reads the three lists through items,
 * which takes the fields of an entry through member. The lists are moved into the answer after all
 * three have been read, so the caller gets a whole answer or none.
 */
#include "app/AWWallAnswer.h"

#include "platform/foundation/Json.h"

namespace {

// Answers are a few kilobytes; anything far larger is not a wall answer.
constexpr std::size_t maximumAnswerBytes = 1 << 20;
// Counted for each list apart: 500 entries pass, 501 refuse the whole answer.
constexpr std::size_t maximumItems = 500;

// Joins base and address with a single slash: trailing slashes of the base are cut, and the
// address brings its own. An address without a leading slash, an empty one included, comes back
// unchanged.
std::string resolved(const std::string& address, std::string_view baseURL)
{
    if (!address.starts_with("/"))
        return address;
    std::string base(baseURL);
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    return base + address;
}

// A string member; `required` ones must be there, others may be missing but not of another type.
qk::Result<std::string> member(const qk::Json& object, const char* key, bool required)
{
    auto found = object.find(key);
    if (found == object.end()) {
        if (required)
            return qk::Error { std::string("missing \"") + key + "\"" };
        return std::string();
    }
    // A JSON null is not a string, so it is refused even for an optional member; such a member has
    // to be left out instead.
    if (!found->is_string())
        return qk::Error { std::string("\"") + key + "\" is not a text" };
    return found->get<std::string>();
}

// Decides what must be present. An app needs a title and a logo, a banner needs a picture, and an
// entry of any kind needs an id.
enum class Kind { App, Banner, Extend };

qk::Result<std::vector<AWAdItem>> items(const qk::Json& root, const char* key, Kind kind, std::string_view baseURL)
{
    auto found = root.find(key);
    if (found == root.end()) {
        // The ads are the wall itself, so their list must be there, though it may be empty.
        // Missing banners or extends count as empty lists.
        if (kind == Kind::App)
            return qk::Error { std::string("missing \"") + key + "\"" };
        return std::vector<AWAdItem>();
    }
    if (!found->is_array())
        return qk::Error { std::string("\"") + key + "\" is not a list" };
    if (found->size() > maximumItems)
        return qk::Error { std::string("\"") + key + "\" is too long" };
    std::vector<AWAdItem> list;
    for (const auto& entry : *found) {
        if (!entry.is_object())
            return qk::Error { std::string("an entry of \"") + key + "\" is not an object" };
        auto identifier = member(entry, "id", true);
        auto title = member(entry, "title", kind == Kind::App);
        auto text = member(entry, "text", false);
        auto logo = member(entry, "logo", kind == Kind::App);
        auto picture = member(entry, "picture", kind == Kind::Banner);
        auto link = member(entry, "link", false);
        // Has to come before the dereferences below, which need all six results to hold a value.
        // One bad entry refuses the whole list.
        for (const auto* field : { &identifier, &title, &text, &logo, &picture, &link }) {
            if (!*field)
                return qk::Error { std::string("an entry of \"") + key + "\": " + field->error().message };
        }
        // A missing optional address stays empty here, since resolved leaves empty text alone, and
        // reportClick then opens nothing for it.
        list.push_back(AWAdItem { *identifier, *title, *text, resolved(*logo, baseURL), resolved(*picture, baseURL),
            resolved(*link, baseURL), 0 });
    }
    return list;
}

} // namespace

qk::Result<AWWallAnswer> AWWallAnswer::parse(std::string_view text, std::string_view baseURL)
{
    // Tested before parsing, so that no work is spent on an oversized text. The limit is 1 << 20,
    // or 1048576 bytes.
    if (text.size() > maximumAnswerBytes)
        return qk::Error { "the answer is too large" };
    auto json = qk::parseJson(text, "wall answer");
    if (!json)
        return qk::Error { "the answer is not JSON" };
    if (!json->is_object())
        return qk::Error { "the answer is not an object" };
    auto control = json->find("control");
    // The object is required but may be empty: the defaults then stand, with no banner and a
    // timeout of 0.
    if (control == json->end() || !control->is_object())
        return qk::Error { "missing \"control\"" };
    AWWallAnswer answer;
    auto banner = control->find("showBanner");
    if (banner != control->end()) {
        if (!banner->is_boolean())
            return qk::Error { "\"showBanner\" is not a yes or no" };
        answer.controlInfo.showBanner = banner->get<bool>();
    }
    auto timeout = control->find("timeoutInterval");
    if (timeout != control->end()) {
        // 5000 passes; 5000.5 and the text "5000" do not.
        if (!timeout->is_number_integer())
            return qk::Error { "\"timeoutInterval\" is not a whole number" };
        answer.controlInfo.timeoutInterval = timeout->get<std::int64_t>();
    }
    auto ads = items(*json, "ads", Kind::App, baseURL);
    if (!ads)
        return ads.error();
    auto banners = items(*json, "banners", Kind::Banner, baseURL);
    if (!banners)
        return banners.error();
    auto extends = items(*json, "extends", Kind::Extend, baseURL);
    if (!extends)
        return extends.error();
    answer.ads = std::move(*ads);
    answer.banners = std::move(*banners);
    answer.extends = std::move(*extends);
    return answer;
}
