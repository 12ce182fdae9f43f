#pragma once

#include "platform/foundation/Json.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/Text.h"
#include "platform/ui/ScrollView.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace qk {
class ImageView;
class Label;
class TextView;
} // namespace qk

// The picture-and-text block of the festival description page: the entry's picture (shipped, or
// downloaded through the image cache), a title and a bold heading, a rule, the start-date line
// with its years text, and the body.
class ImageTextScrollView : public qk::ScrollView, public qk::ScrollViewDelegate {
public:
    explicit ImageTextScrollView(const qk::Rect& frame);

    static std::shared_ptr<ImageTextScrollView> initWithFrame(const qk::Rect& frame);
    // Builds the whole block (picture name, title, heading, body, start-date text; all may be
    // empty) and sets the content height.
    static std::shared_ptr<ImageTextScrollView> initWithFrame(const qk::Rect& frame, const std::string& pictureName,
        const std::string& title, const qk::Text& heading, const qk::Text& body, const std::string& startDate);

    // The height of `text` in the system font of `fontSize`, wrapped by words at `width`; 0 for none.
    static double heightForString(const std::string& text, double fontSize, double width);

    const std::shared_ptr<qk::TextView>& contestTextView() const { return m_contestTextView; }
    void setContestTextView(std::shared_ptr<qk::TextView> view) { m_contestTextView = std::move(view); }
    const std::shared_ptr<qk::ImageView>& titleImageView() const { return m_titleImageView; }
    void setTitleImageView(std::shared_ptr<qk::ImageView> view) { m_titleImageView = std::move(view); }

    // Picture bookkeeping no page calls: writes `image` as PNG to `path` (empty: the bundle's
    // folder plus `name`) and records name → path in the JSON dictionary file at filePath().
    bool savePicturefromimage(const qk::Image& image, const std::string& path, const std::string& name);
    void addObjectbykey(const std::string& key, const std::string& value);
    // The JSON dictionary in `data`; none when it holds no dictionary.
    static std::optional<qk::Json> transformDatatodic(std::string_view data);
    const std::string& filePath() const { return m_filePath; }
    void setFilePath(std::string path) { m_filePath = std::move(path); }

    // Called with the change of the content height when the room kept for a picture that was
    // on its way goes because none came.
    void setHeightChanged(std::function<void(double)> changed);
    // A picture room kept while a picture is on its way; 0 when none is kept.
    double pictureRoom() const { return m_pictureRoom; }

    // The remote address of a picture name.
    static std::string pictureURL(const std::string& pictureName);

    std::string className() const override { return "ImageTextScrollView"; }

    std::shared_ptr<qk::Label> titleNameLable;
    std::shared_ptr<qk::Label> EnglishiNameLabe;
    std::shared_ptr<qk::ImageView> topBarImage;
    std::shared_ptr<qk::Label> startHistoryLabel;
    std::shared_ptr<qk::Label> juJinYearsLabel;

private:
    double placePicture(const std::string& pictureName);
    void dropPictureRoom();
    void build(const std::string& pictureName, const std::string& title, const qk::Text& heading, const qk::Text& body,
        const std::string& startDate);

    std::shared_ptr<qk::ImageView> m_titleImageView;
    std::shared_ptr<qk::TextView> m_contestTextView;
    std::string m_filePath;
    double m_pictureRoom = 0;
    bool m_pictureMissing = false; // the picture's load ended without one
    std::function<void(double)> m_heightChanged;
};
